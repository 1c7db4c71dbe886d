/*
 * Answers ground-plane questions by turning a point into a rectangle's own axes. The road tests
 * scan the world's areas in order: roadAreaAt stops at the first that holds the point, while
 * isAlongRoad goes on until one also fits the heading.
 */
#include "game/world/RoadQuery.h"

#include <cmath>

namespace game {

namespace {
// Widens each half size by 1 mm, so rounding in the turn cannot push a point on an edge outside.
constexpr float kEdgeSlackM = 1e-3f;

// Headings 350 and 10 differ by 340, which folds to 20.
float headingDifference(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}
}  // namespace

bool rectContains(const GroundRect& rect, glm::vec3 point) {
    const float radians = glm::radians(rect.headingDegrees);
    const float c = std::cos(radians), s = std::sin(radians);
    const glm::vec2 d{point.x - rect.centreM.x, point.z - rect.centreM.y};
    // Into the rectangle's own axes: its x runs along (cos h, -sin h), its z along (sin h, cos h),
    // as a heading turns an object's +Z towards +X.
    const float localX = d.x * c - d.y * s;
    const float localZ = d.x * s + d.y * c;
    return std::fabs(localX) <= rect.sizeM.x * 0.5f + kEdgeSlackM && std::fabs(localZ) <= rect.sizeM.y * 0.5f + kEdgeSlackM;
}

const RoadArea* roadAreaAt(const WorldAsset& world, glm::vec3 point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.z)) return nullptr;
    for (const RoadArea& area : world.roadAreas)
        if (rectContains(area.rect, point)) return &area;
    return nullptr;
}

bool isOnRoad(const WorldAsset& world, glm::vec3 point) { return roadAreaAt(world, point) != nullptr; }

bool isAlongRoad(const WorldAsset& world, glm::vec3 point, float headingDegrees, float toleranceDegrees) {
    // Checked first, because an area without a direction would accept even a NaN heading.
    if (!std::isfinite(headingDegrees)) return false;
    for (const RoadArea& area : world.roadAreas) {
        if (!rectContains(area.rect, point)) continue;
        if (area.alongHeadingDegrees < 0.0f) return true;
        const float d = headingDifference(headingDegrees, area.alongHeadingDegrees);
        // Either way along counts: 265 against 90 differs by 175, and 180 - 175 = 5.
        if (d <= toleranceDegrees || 180.0f - d <= toleranceDegrees) return true;
    }
    return false;
}

}  // namespace game
