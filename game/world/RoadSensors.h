#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/world/WorldAsset.h"

namespace engine {
class LaneNetwork;
}

namespace game {

// A trigger box standing on the ground, turned `headingDegrees` about the vertical axis (its
// size.x across, size.z along the heading).
struct SensorBox {
    glm::vec3 centreM{0.0f};
    glm::vec3 sizeM{1.0f};
    float headingDegrees = 0.0f;
};

// Where a car has left the road: a box over every raised slab (pavements, lawns, yards,
// drives), kept 0.3 m inside its edges so that a wheel brushing the kerb does not count, and a
// strip beyond every stretch of road edge that has no slab behind it (a street's open end, the
// sea, the rim of the world), starting 0.3 m past the edge.
std::vector<SensorBox> offRoadSensorBoxes(const WorldAsset& world);

// A thin box across the lane just past a stop line: a car waiting at the line is not inside,
// one that crosses it passes through. `light` is the governing post's id.
struct StopLineSensor {
    SensorBox box;
    std::string light;
};
std::vector<StopLineSensor> stopLineSensors(const engine::LaneNetwork& lanes);

// Whether (x, z) of `point` lies inside the box seen from above.
bool sensorBoxContains(const SensorBox& box, glm::vec3 point, float growM = 0.0f);

inline constexpr float kKerbInsetM = 0.3f;
inline constexpr float kOffRoadSensorTopM = 2.0f;
inline constexpr float kRimStripDepthM = 3.0f;

}  // namespace game
