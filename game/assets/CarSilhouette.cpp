#include "game/assets/CarSilhouette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/assets/Polygon.h"

namespace game::detail {

namespace {

constexpr int kArchSegments = 8;

// The arch over one wheel, walked from the rear (lower z) to the front over the top.
void addArch(std::vector<glm::vec2>& points, float axleZ, const CarShape& s, float radius) {
    const float centreY = s.wheelRadiusM;
    float sine = std::clamp((s.rideHeightM - centreY) / radius, -0.95f, 0.95f);
    float start = std::asin(sine);  // the front foot of the arch
    float from = std::numbers::pi_v<float> - start, to = start;
    for (int k = 0; k <= kArchSegments; ++k) {
        float a = from + (to - from) * float(k) / float(kArchSegments);
        points.push_back({axleZ + radius * std::cos(a), centreY + radius * std::sin(a)});
    }
}

}  // namespace

float CarSilhouette::topAt(float z) const {
    // The top of the lower outline is the part between the front and rear faces; walk it.
    float best = 0.0f;
    bool found = false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        glm::vec2 a = lower[i], b = lower[(i + 1) % lower.size()];
        if (std::min(a.x, b.x) > z || std::max(a.x, b.x) < z || std::abs(b.x - a.x) < 1e-6f) continue;
        float y = a.y + (b.y - a.y) * (z - a.x) / (b.x - a.x);
        if (!found || y > best) best = y;
        found = true;
    }
    return best;
}

float CarSilhouette::cabinHalfWidthAt(float y, const CarShape& s) const {
    float t = std::clamp((y - s.beltHeightM) / (s.roofHeightM - s.beltHeightM), 0.0f, 1.0f);
    return cabinBaseHalfWidthM + (cabinTopHalfWidthM - cabinBaseHalfWidthM) * t;
}

CarSilhouette silhouette(const CarShape& s) {
    CarSilhouette out;
    out.frontZ = s.lengthM * 0.5f;
    out.tailZ = -s.lengthM * 0.5f;
    out.windscreenZ = out.frontZ - s.bonnetLengthM;
    out.roofFrontZ = out.windscreenZ - s.windscreenLengthM;
    out.roofRearZ = out.roofFrontZ - s.roofLengthM;
    out.deckZ = std::max(out.roofRearZ - s.rearWindowLengthM, out.tailZ + 0.05f);
    out.roofRearZ = std::max(out.roofRearZ, out.deckZ + 0.02f);
    out.halfWidthM = s.widthM * 0.5f;
    out.cabinBaseHalfWidthM = out.halfWidthM - s.bevelM * 1.2f - 0.02f;
    out.cabinTopHalfWidthM = out.cabinBaseHalfWidthM * s.cabinTaper;
    out.archRadiusM = s.wheelRadiusM + s.archClearanceM;

    const float noseSpan = s.noseHeightM - s.rideHeightM;
    out.noseRoundM = std::min(0.12f, noseSpan * 0.3f);
    const float tail = std::min(s.tailHeightM, s.roofHeightM);
    out.tailRoundM = std::min(0.1f, (tail - s.rideHeightM) * 0.3f);
    const float ride = s.rideHeightM;
    const float belt = s.beltHeightM;

    std::vector<glm::vec2> p;
    // Front face, slightly raked, bumper lip at the bottom.
    p.push_back({out.frontZ - 0.04f, ride + 0.05f});
    p.push_back({out.frontZ, ride + noseSpan * 0.35f});
    p.push_back({out.frontZ, s.noseHeightM - out.noseRoundM});
    p.push_back({out.frontZ - out.noseRoundM * 1.5f, s.noseHeightM});
    // Bonnet, a gentle curve up to the windscreen.
    const float bonnetRun = out.frontZ - out.noseRoundM * 1.5f - out.windscreenZ;
    if (bonnetRun > 0.3f) {
        float z = out.windscreenZ + bonnetRun * 0.45f;
        p.push_back({z, s.noseHeightM + (belt - s.noseHeightM) * 0.75f});
    }
    p.push_back({out.windscreenZ, belt});
    out.lowerCabinEdge = int(p.size()) - 1;
    p.push_back({out.deckZ, belt});
    // Boot deck down (or up) to the tail. A short tail gets no rounded corner, so the outline
    // never doubles back on itself.
    const float roundZ = std::min(out.tailZ + out.tailRoundM * 1.5f, out.deckZ - 0.03f);
    if (roundZ > out.tailZ + 0.02f) {
        p.push_back({roundZ, tail});
        p.push_back({out.tailZ, tail - out.tailRoundM});
    } else {
        p.push_back({out.tailZ, tail});
    }
    p.push_back({out.tailZ, ride + (tail - ride) * 0.3f});
    p.push_back({out.tailZ + 0.05f, ride + 0.04f});
    // Underside, rear to front, with the two arches.
    const float rearAxle = s.rearAxleZ(), frontAxle = s.frontAxleZ();
    int firstDark = int(p.size()) - 1;
    addArch(p, rearAxle, s, out.archRadiusM);
    addArch(p, frontAxle, s, out.archRadiusM);
    int lastDark = int(p.size()) - 1;  // the edge back to the first point is underside too
    for (int i = firstDark; i <= lastDark; ++i) out.lowerDarkEdges.push_back(i);

    // The polygon helpers want counter-clockwise points; renumber the marked edges if the
    // outline has to be turned round.
    if (polygon::signedArea(p) < 0.0f) {
        const int n = int(p.size());
        std::reverse(p.begin(), p.end());
        auto flip = [n](int edge) { return edge == n - 1 ? n - 1 : n - 2 - edge; };
        out.lowerCabinEdge = flip(out.lowerCabinEdge);
        for (int& e : out.lowerDarkEdges) e = flip(e);
    }
    out.lower = std::move(p);

    if (!s.openTop) {
        out.cabin = polygon::normalised({{out.windscreenZ, belt},
                                         {out.roofFrontZ, s.roofHeightM},
                                         {out.roofRearZ, s.roofHeightM},
                                         {out.deckZ, belt}});
    }
    return out;
}

}  // namespace game::detail
