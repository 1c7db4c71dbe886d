#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "tools/levelgen/Route.h"

namespace levelgen {

// A car standing in a level (one of LevelData.levelCars), on the ground.
struct PlacedCar {
    int templateIndex = 0;
    glm::vec3 positionM{0.0f};
    float headingDegrees = 0.0f;
    glm::vec2 sizeM{1.8f, 4.4f};  // width, length
};

// One generated level before it is written: what the level files hold, and the route it was
// made from.
struct LevelPlan {
    bool career = true;
    int number = 1;  // from 1
    std::string name;
    int bonus = 100;
    float levelTimeSeconds = 0.0f;  // checkpoint levels
    glm::vec3 start{0.0f};
    float startHeadingDegrees = 0.0f;
    glm::vec3 bay{0.0f};  // career: the finish's centre
    float bayHeadingDegrees = 0.0f;
    std::vector<glm::vec3> checkpoints;
    std::vector<glm::vec3> route;
    std::vector<PlacedCar> cars;
    nlohmann::ordered_json prefab;  // the level template
    Route detail;
};

// The finish bay as the finish template paints it.
inline constexpr float kBayWidthM = 2.6f;
inline constexpr float kBayLengthM = 5.4f;
// The widest car of the garage, with a little room for the driver's line.
inline constexpr float kCarHalfWidthM = 1.0f;
inline constexpr float kMinTurnRadiusM = 6.0f;

}  // namespace levelgen
