#include "game/assets/CarGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshBuilder.h"
#include "game/assets/CarParts.h"
#include "game/assets/CarSilhouette.h"
#include "game/assets/MeshWriter.h"
#include "game/assets/Polygon.h"

namespace game {

namespace {

using detail::CarSilhouette;

constexpr float kUndersideShade = 0.13f;
constexpr float kCabinFloorShade = 0.22f;
constexpr float kGlassLiftM = 0.008f;  // glass sits this far outside the body: no z-fighting

glm::vec3 at(float x, glm::vec2 zy) { return {x, zy.y, zy.x}; }
glm::vec3 outwardOf(glm::vec2 n2, float x = 0.0f) { return glm::normalize(glm::vec3(x, n2.y, n2.x)); }

// The side silhouette pushed out to the body's width, every edge chamfered.
void lowerBody(MeshWriter& w, const CarSilhouette& sil, const CarShape& s) {
    const std::vector<glm::vec2>& outline = sil.lower;
    const std::vector<glm::vec2> inner = polygon::inset(outline, s.bevelM);
    const float hw = sil.halfWidthM, core = hw - s.bevelM;
    const glm::vec4 paint(1.0f);
    // The outline is triangulated, not its inset copy: the inset of a tight corner can cross
    // itself, while the outline never does, and both have the same corners in the same order.
    for (const auto& t : polygon::triangulate(outline)) {
        for (float side : {-1.0f, 1.0f}) {
            w.triangle(at(hw * side, inner[t[0]]), at(hw * side, inner[t[1]]), at(hw * side, inner[t[2]]),
                       {side, 0.0f, 0.0f}, paint);
        }
    }
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const glm::vec2 normal = polygon::edgeNormal(outline, i);
        const bool dark = std::find(sil.lowerDarkEdges.begin(), sil.lowerDarkEdges.end(), int(i)) != sil.lowerDarkEdges.end();
        glm::vec4 colour = paint;
        if (dark) colour = glm::vec4(glm::vec3(kUndersideShade), 1.0f);
        if (int(i) == sil.lowerCabinEdge) colour = glm::vec4(glm::vec3(kCabinFloorShade), 1.0f);
        w.quad(at(core, outline[i]), at(core, outline[j]), at(-core, outline[j]), at(-core, outline[i]),
               outwardOf(normal), colour);
        const glm::vec4 bevelColour = dark ? colour : paint;
        for (float side : {-1.0f, 1.0f}) {
            w.quad(at(hw * side, inner[i]), at(hw * side, inner[j]), at(core * side, outline[j]),
                   at(core * side, outline[i]), outwardOf(normal, side), bevelColour);
        }
    }
}

// The greenhouse: windows and roof as one narrowing prism on the waist.
void cabin(MeshWriter& w, const CarSilhouette& sil, const CarShape& s) {
    const std::vector<glm::vec2>& c = sil.cabin;
    if (c.empty()) return;
    const glm::vec4 paint(1.0f);
    for (float side : {-1.0f, 1.0f}) {
        std::vector<glm::vec3> corners;
        for (glm::vec2 p : c) corners.push_back(at(side * sil.cabinHalfWidthAt(p.y, s), p));
        w.convex(corners, {side, 0.0f, 0.0f}, paint);
    }
    for (std::size_t i = 0; i < c.size(); ++i) {
        const std::size_t j = (i + 1) % c.size();
        // The face on the waist is hidden inside the body from every side; it keeps the part
        // closed.
        float hi = sil.cabinHalfWidthAt(c[i].y, s), hj = sil.cabinHalfWidthAt(c[j].y, s);
        w.quad(at(hi, c[i]), at(hj, c[j]), at(-hj, c[j]), at(-hi, c[i]), outwardOf(polygon::edgeNormal(c, i)), paint);
    }
}

// A glass pane on a cabin face given by its four corners (bottom left, bottom right, top
// right, top left as seen from outside, so that they turn counter-clockwise), inset by the
// pillars.
void pane(MeshWriter& w, glm::vec3 bl, glm::vec3 br, glm::vec3 tr, glm::vec3 tl, float sideInset, float bottomInset,
          float topInset, const CarShape& s) {
    const glm::vec3 outward = glm::normalize(glm::cross(br - bl, tl - bl));
    auto point = [&](float u, float v) {
        glm::vec3 bottom = bl + (br - bl) * u, top = tl + (tr - tl) * u;
        return bottom + (top - bottom) * v + outward * kGlassLiftM;
    };
    const float width = std::max(glm::distance(bl, br), 1e-3f), height = std::max(glm::distance(bl, tl), 1e-3f);
    const float u0 = std::min(sideInset / width, 0.45f), v0 = std::min(bottomInset / height, 0.45f),
                v1 = 1.0f - std::min(topInset / height, 0.45f);
    const glm::vec4 low(s.glassColour, 1.0f), high(glm::min(s.glassColour + glm::vec3(0.12f), glm::vec3(1.0f)), 1.0f);
    glm::vec3 a = point(u0, v0), b = point(1.0f - u0, v0), c = point(1.0f - u0, v1), d = point(u0, v1);
    w.triangle(a, b, c, outward, low);
    w.triangle(a, c, d, outward, high);
}

// Clips a convex (z, y) polygon to lo <= z <= hi.
std::vector<glm::vec2> clipZ(const std::vector<glm::vec2>& poly, float lo, float hi) {
    auto clip = [](const std::vector<glm::vec2>& in, float limit, float sign) {
        std::vector<glm::vec2> out;
        for (std::size_t i = 0; i < in.size(); ++i) {
            glm::vec2 a = in[i], b = in[(i + 1) % in.size()];
            float da = (a.x - limit) * sign, db = (b.x - limit) * sign;
            if (da >= 0.0f) out.push_back(a);
            if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(a + (b - a) * (da / (da - db)));
        }
        return out;
    };
    return clip(clip(poly, lo, 1.0f), hi, -1.0f);
}

void windows(MeshWriter& w, const CarSilhouette& sil, const CarShape& s) {
    const float belt = s.beltHeightM, roof = s.roofHeightM;
    const float pillar = std::clamp(s.widthM * 0.045f, 0.05f, 0.1f);
    if (sil.cabin.empty()) {
        // Open top: a short raked screen in a body-coloured frame.
        const float topY = belt + (roof - belt) * 0.6f;
        const float topZ = sil.windscreenZ - s.windscreenLengthM * 0.5f;
        const float hwB = sil.cabinBaseHalfWidthM, hwT = hwB * 0.95f;
        glm::vec3 bl{-hwB, belt, sil.windscreenZ}, br{hwB, belt, sil.windscreenZ}, tr{hwT, topY, topZ},
            tl{-hwT, topY, topZ};  // left to right as seen from the front
        pane(w, bl, br, tr, tl, pillar * 0.6f, 0.03f, pillar * 0.5f, s);
        return;
    }
    const float hwB = sil.cabinBaseHalfWidthM, hwT = sil.cabinTopHalfWidthM;
    // Windscreen and rear window; the corners are given left to right as seen from outside.
    pane(w, {-hwB, belt, sil.windscreenZ}, {hwB, belt, sil.windscreenZ}, {hwT, roof, sil.roofFrontZ},
         {-hwT, roof, sil.roofFrontZ}, pillar, 0.03f, pillar * 0.8f, s);
    pane(w, {hwB, belt, sil.deckZ}, {-hwB, belt, sil.deckZ}, {-hwT, roof, sil.roofRearZ}, {hwT, roof, sil.roofRearZ},
         pillar * 1.3f, 0.05f, pillar * 0.8f, s);
    // Side windows: the cabin's side outline shrunk by the pillars, cut into panes.
    std::vector<glm::vec2> side = polygon::inset(sil.cabin, pillar);
    side = polygon::normalised(side);
    float lo = 1e9f, hi = -1e9f;
    for (glm::vec2 p : side) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    const int panes = s.windowsPerSide;
    const float gap = pillar * 1.1f;
    for (int k = 0; k < panes; ++k) {
        // Panes split the roof's length, so pillars stand under the roof rather than in a slope.
        auto cut = [&](int index) {
            if (index <= 0) return lo;
            if (index >= panes) return hi;
            return sil.roofFrontZ - (sil.roofFrontZ - sil.roofRearZ) * float(panes - index) / float(panes);
        };
        float from = cut(k) + (k > 0 ? gap * 0.5f : 0.0f), to = cut(k + 1) - (k + 1 < panes ? gap * 0.5f : 0.0f);
        std::vector<glm::vec2> piece = clipZ(side, from, to);
        if (piece.size() < 3) continue;
        for (float sign : {-1.0f, 1.0f}) {
            std::vector<glm::vec3> corners;
            for (glm::vec2 p : piece) corners.push_back(at(sign * (sil.cabinHalfWidthAt(p.y, s) + kGlassLiftM), p));
            w.convex(corners, {sign, 0.0f, 0.0f}, glm::vec4(s.glassColour + glm::vec3(0.04f), 1.0f));
        }
    }
}

}  // namespace

CarLayout carLayout(const CarShape& s) {
    const CarSilhouette sil = detail::silhouette(s);
    CarLayout out;
    const float halfTrack = s.trackM * 0.5f;
    out.wheelCentresM = {glm::vec3{-halfTrack, s.wheelRadiusM, s.frontAxleZ()},
                         glm::vec3{halfTrack, s.wheelRadiusM, s.frontAxleZ()},
                         glm::vec3{-halfTrack, s.wheelRadiusM, s.rearAxleZ()},
                         glm::vec3{halfTrack, s.wheelRadiusM, s.rearAxleZ()}};
    const detail::CabinPlan plan = detail::cabinPlan(s, sil);
    out.interiorCameraM = plan.eyeM;
    out.steeringWheelM = plan.steeringWheelM;
    out.steeringWheelTiltDegrees = plan.steeringTiltDegrees;
    out.needleTiltDegrees = plan.dialTiltDegrees;
    out.revNeedleM = detail::needlePivot(plan, plan.revDialM);
    out.speedNeedleM = detail::needlePivot(plan, plan.speedDialM);
    const float bonnetZ = std::min(sil.windscreenZ + 0.35f, sil.frontZ - 0.2f);
    out.bonnetCameraM = {0.0f, sil.topAt(bonnetZ) + 0.22f, bonnetZ};
    out.centreOfMassHeightM = s.rideHeightM + (s.beltHeightM - s.rideHeightM) * 0.35f;
    out.bodyHalfExtentsM = {sil.halfWidthM, (s.beltHeightM - s.rideHeightM) * 0.5f, s.lengthM * 0.5f};
    out.bodyCentreM = {0.0f, (s.beltHeightM + s.rideHeightM) * 0.5f, 0.0f};
    const float cabinTop = s.openTop ? s.beltHeightM + 0.3f : s.roofHeightM;
    const float cabinFront = sil.windscreenZ, cabinBack = s.openTop ? plan.seatBackZ - 0.2f : sil.deckZ;
    out.cabinHalfExtentsM = {sil.cabinBaseHalfWidthM * 0.95f, (cabinTop - s.beltHeightM) * 0.5f,
                             std::max(0.2f, (cabinFront - cabinBack) * 0.45f)};
    out.cabinCentreM = {0.0f, (cabinTop + s.beltHeightM) * 0.5f, (cabinFront + cabinBack) * 0.5f};
    return out;
}

CarMeshes generateCar(const CarShape& s) {
    const CarSilhouette sil = detail::silhouette(s);
    CarMeshes out;
    MeshWriter body(out.body), glass(out.glass);
    lowerBody(body, sil, s);
    cabin(body, sil, s);
    windows(glass, sil, s);
    detail::addDetails(out, s, sil);
    detail::addInterior(out, s, sil);
    engine::mesh::bakeGroundOcclusion(out.body, {.groundYM = 0.0f, .fadeHeightM = 0.55f, .strength = 0.45f});
    engine::mesh::bakeGroundOcclusion(out.trim, {.groundYM = 0.0f, .fadeHeightM = 0.5f, .strength = 0.3f});
    // The windows are opaque from outside: the cabin is seen only by a camera in it, and every
    // car in view would otherwise send its dashboard and seats for nothing.
    for (engine::MeshData* inside : {&out.interior, &out.steeringWheel, &out.needle}) inside->drawDistanceM = kCabinSeenWithinM;
    return out;
}

}  // namespace game
