/*
 * Builds wheel meshes from a rim and a tyre size out of turned rings, flat discs, boxes and
 * polygons, all written through a MeshWriter into one MeshData. The near wheel is laid down as
 * tyre, lip and barrel, then spokes by style, then hub. The far wheel repeats the outline with
 * fewer segments and no spokes. Both work out rimR, lipR and face by the same formulas, so these
 * must change together or the wheel alters its shape when the far mesh takes over.
 */
#include "game/assets/WheelGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "game/assets/MeshWriter.h"

namespace game {

namespace {

constexpr int kTyreSegments = 18;
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
constexpr glm::vec4 kRubber{0.07f, 0.07f, 0.075f, 1.0f};
constexpr glm::vec4 kWell{0.12f, 0.12f, 0.13f, 1.0f};

// Angle 0 points along +Y and a quarter turn along +Z. The 2D points handed to bar() follow the
// same order: x is Y, y is Z.
glm::vec3 radial(float angle) { return {0.0f, std::cos(angle), std::sin(angle)}; }

// One ring of the turned profile: from (r0, x0) to (r1, x1), facing (outR, outX).
void lathe(MeshWriter& w, float r0, float x0, float r1, float x1, float outR, float outX, glm::vec4 colour,
           int segments = kTyreSegments) {
    for (int i = 0; i < segments; ++i) {
        float a0 = kTau * float(i) / float(segments), a1 = kTau * float(i + 1) / float(segments);
        glm::vec3 mid = radial((a0 + a1) * 0.5f);
        // One direction, taken at the segment's middle angle, serves the whole quad. outR tilts it
        // away from the axle, or towards it when negative, and outX tilts it along the axle.
        glm::vec3 outward = glm::vec3(outX, 0.0f, 0.0f) + mid * outR;
        glm::vec3 p00 = glm::vec3(x0, 0, 0) + radial(a0) * r0, p01 = glm::vec3(x0, 0, 0) + radial(a1) * r0;
        glm::vec3 p10 = glm::vec3(x1, 0, 0) + radial(a0) * r1, p11 = glm::vec3(x1, 0, 0) + radial(a1) * r1;
        w.quad(p00, p01, p11, p10, outward, colour);
    }
}

// A fan round the axle point; `facing` is 1 for the outer side and -1 for the inner.
void disc(MeshWriter& w, float radius, float x, float facing, glm::vec4 colour, int segments = kTyreSegments) {
    for (int i = 0; i < segments; ++i) {
        float a0 = kTau * float(i) / float(segments), a1 = kTau * float(i + 1) / float(segments);
        w.triangle({x, 0, 0}, glm::vec3(x, 0, 0) + radial(a0) * radius, glm::vec3(x, 0, 0) + radial(a1) * radius,
                   {facing, 0, 0}, colour);
    }
}

// A bar in the rim's plane from radius `from` to `to` at `angle`, turned about its own length
// by `twist` (turbine blades).
void spoke(MeshWriter& w, float x, float angle, float from, float to, float width, float thickness, float twist,
           glm::vec4 colour) {
    glm::vec3 r = radial(angle), t{0.0f, -std::sin(angle), std::cos(angle)}, a{1.0f, 0.0f, 0.0f};
    // Twist turns the width and thickness axes together about the spoke's length, so the box keeps
    // its square corners. At twist 0 the thickness lies along the axle and the width along the
    // rim.
    glm::vec3 tt = t * std::cos(twist) + a * std::sin(twist), at = a * std::cos(twist) - t * std::sin(twist);
    glm::mat3 rotation(at, r, tt);
    w.box(glm::vec3(x, 0, 0) + r * ((from + to) * 0.5f), {thickness, to - from, width}, colour, rotation);
}

// A bar between two points of the rim's plane (the branches of a split spoke).
void bar(MeshWriter& w, float x, glm::vec2 from, glm::vec2 to, float width, float thickness, glm::vec4 colour) {
    glm::vec2 d = to - from;
    float length = glm::length(d);
    // Points this close give no usable direction, and dividing by the length would blow up.
    if (length < 1e-4f) return;
    glm::vec3 along{0.0f, d.x / length, d.y / length};
    // A quarter turn from `along` about the axle, which keeps the three axes a true rotation
    // rather than a mirror image.
    glm::vec3 across{0.0f, -along.z, along.y};
    glm::vec2 mid = (from + to) * 0.5f;
    w.box({x, mid.x, mid.y}, {thickness, length, width}, colour, glm::mat3(glm::vec3(1, 0, 0), along, across));
}

}  // namespace

engine::MeshData generateWheel(const RimShape& rim, const WheelSize& size) {
    engine::MeshData mesh;
    MeshWriter w(mesh);
    const float R = size.radiusM, hw = size.widthM * 0.5f;
    // The half-width limit keeps a tread on narrow tyres: at least 55 % of the width stays flat.
    // The default 0.31 by 0.2 tyre gets min(0.0372, 0.045) = 0.0372.
    const float bevel = std::min(R * 0.12f, hw * 0.45f);
    const float rimR = R * rim.rimShare;
    const float lipR = rimR * 0.88f;
    // The rim's face sits 5 mm inside the tyre's side. With the default size and dish, face is
    // 0.095, spokeX 0.065 and backX 0.03.
    const float face = hw - 0.005f;
    const float spokeX = face - rim.dishM;
    const float backX = spokeX - 0.035f;
    const glm::vec4 rimColour(rim.colour, 1.0f);
    const glm::vec4 barrel(rim.colour * 0.55f, 1.0f);
    const glm::vec4 hub(rim.hubColour, 1.0f);

    // Tyre, inner face round the tread to the outer face.
    lathe(w, rimR, -hw, R - bevel, -hw, 0.0f, -1.0f, kRubber);
    lathe(w, R - bevel, -hw, R, -hw + bevel, 0.7f, -0.7f, kRubber);
    lathe(w, R, -hw + bevel, R, hw - bevel, 1.0f, 0.0f, kRubber);
    lathe(w, R, hw - bevel, R - bevel, hw, 0.7f, 0.7f, kRubber);
    lathe(w, R - bevel, hw, rimR, face, 0.0f, 1.0f, kRubber);
    // Rim lip, the barrel down to the dish, the dark well behind the spokes.
    lathe(w, rimR, face, lipR, face, 0.0f, 1.0f, rimColour);
    // Seen from the axle side, hence the negative outR.
    lathe(w, lipR, face, lipR, backX, -1.0f, 0.0f, barrel);
    disc(w, lipR, backX, 1.0f, kWell);
    disc(w, rimR, -hw, -1.0f, kWell);

    const int n = rim.spokes;
    const float hubR = rimR * 0.24f;
    const float width = rim.spokeWidthShare * rimR;
    const float thickness = 0.022f;
    // Boxes are placed by their centre, so half the thickness back puts the front of an untwisted
    // spoke exactly at spokeX.
    const float sx = spokeX - thickness * 0.5f;
    switch (rim.style) {
        case SpokeStyle::Straight:
            // Starting at 0.8 of the hub radius buries the inner end in the hub, so no gap shows.
            for (int i = 0; i < n; ++i) spoke(w, sx, kTau * float(i) / float(n), hubR * 0.8f, lipR, width, thickness, 0.0f, rimColour);
            break;
        case SpokeStyle::Split:
            for (int i = 0; i < n; ++i) {
                float a = kTau * float(i) / float(n);
                float forkR = hubR + (lipR - hubR) * 0.45f;
                // Runs a little past the fork to cover the joint where the two branches start.
                spoke(w, sx, a, hubR * 0.8f, forkR + width * 0.3f, width, thickness, 0.0f, rimColour);
                // Each branch leans 22 % of the spoke spacing: with 5 spokes, 15.8 of 72 degrees
                // to either side.
                float spread = kTau / float(n) * 0.22f;
                glm::vec2 fork{forkR * std::cos(a), forkR * std::sin(a)};
                for (float side : {-1.0f, 1.0f}) {
                    glm::vec2 end{lipR * std::cos(a + side * spread), lipR * std::sin(a + side * spread)};
                    bar(w, sx, fork, end, width * 0.55f, thickness, rimColour);
                }
            }
            break;
        case SpokeStyle::Disc: {
            disc(w, lipR, spokeX, 1.0f, rimColour);
            // Round vents as dark octagons laid just over the dish.
            const float ventR = std::min(width * 0.9f, (lipR - hubR) * 0.3f);
            for (int i = 0; i < n; ++i) {
                float a = kTau * (float(i) + 0.5f) / float(n);
                // Lifted 2 mm off the dish so the two surfaces do not flicker. In units of rimR
                // the centre lies at 0.616 and the vent radius is at most 0.192, so a vent reaches
                // from 0.424 to 0.808 and stays between hub (0.24) and lip (0.88).
                glm::vec3 centre = glm::vec3(spokeX + 0.002f, 0, 0) + radial(a) * ((hubR + lipR) * 0.55f);
                std::array<glm::vec3, 8> corners;
                for (int k = 0; k < 8; ++k) corners[k] = centre + radial(kTau * float(k) / 8.0f) * ventR;
                w.convex(corners, {1, 0, 0}, kWell);
            }
            break;
        }
        case SpokeStyle::Mesh:
            for (int i = 0; i < n * 2; ++i) {
                float a = kTau * float(i) / float(n * 2);
                glm::vec2 from{hubR * std::cos(a), hubR * std::sin(a)};
                for (float side : {-1.0f, 1.0f}) {
                    // Leaning 1.2 steps carries a bar past its neighbour's start, which makes the
                    // bars cross. With 5 spokes there are 10 starts 36 degrees apart, 20 bars,
                    // each leaning 43.2 degrees.
                    float b = a + side * kTau / float(n * 2) * 1.2f;
                    // One direction lies 4 mm further back, so crossing bars do not share a front
                    // face.
                    bar(w, sx + (side > 0 ? 0.0f : -0.004f), from, {lipR * std::cos(b), lipR * std::sin(b)},
                        width * 0.35f, thickness * 0.7f, rimColour);
                }
            }
            break;
        case SpokeStyle::Turbine:
            // Blades are wider and thinner than plain spokes and twisted 0.6 radians, about 34
            // degrees.
            for (int i = 0; i < n; ++i)
                spoke(w, sx, kTau * float(i) / float(n), hubR * 0.8f, lipR, width * 1.6f, thickness * 0.6f, 0.6f, rimColour);
            break;
    }
    // Hub with a centre cap.
    lathe(w, hubR, backX, hubR, face - rim.dishM * 0.3f, 1.0f, 0.0f, hub);
    // The hub comes forward over 70 % of the dish depth: with the defaults it ends at 0.086, ahead
    // of the spokes at 0.065.
    disc(w, hubR, face - rim.dishM * 0.3f, 1.0f, hub, 10);
    // The cap is the hub colour lightened by 0.25 and held at 1, set 4 mm proud of the hub.
    disc(w, hubR * 0.45f, face - rim.dishM * 0.3f + 0.004f, 1.0f, glm::vec4(glm::min(rim.hubColour + 0.25f, glm::vec3(1)), 1), 8);
    return mesh;
}

engine::MeshData generateFarWheel(const RimShape& rim, const WheelSize& size) {
    engine::MeshData mesh;
    MeshWriter w(mesh);
    // Twelve, so that the outline reaches as far along and across as the round tyre does.
    constexpr int kSegments = 12;
    const float R = size.radiusM, hw = size.widthM * 0.5f;
    const float rimR = R * rim.rimShare;
    const float lipR = rimR * 0.88f;
    const float face = hw - 0.005f;
    // The lip stays a bright ring; inside it the spokes and the dark well between them blend
    // into one tone a few pixels wide.
    const glm::vec4 rimColour(rim.colour, 1.0f);
    // Halfway between rim and well: the default red of 0.78 and the well's 0.12 give 0.45.
    const glm::vec4 spokeTone(glm::mix(rim.colour, glm::vec3(kWell), 0.5f), 1.0f);
    lathe(w, rimR, -hw, R, -hw, 0.0f, -1.0f, kRubber, kSegments);
    lathe(w, R, -hw, R, hw, 1.0f, 0.0f, kRubber, kSegments);
    lathe(w, R, hw, rimR, face, 0.0f, 1.0f, kRubber, kSegments);
    lathe(w, rimR, face, lipR, face, 0.0f, 1.0f, rimColour, kSegments);
    // Stands at the depth of the spokes' front; no barrel wall joins it to the lip.
    disc(w, lipR, face - rim.dishM, 1.0f, spokeTone, kSegments);
    disc(w, rimR, -hw, -1.0f, kWell, kSegments);
    return mesh;
}

}  // namespace game
