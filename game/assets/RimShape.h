#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace game {

enum class SpokeStyle {
    Straight = 0,  // plain bars from hub to lip
    Split = 1,     // each spoke forks into two near the lip
    Disc = 2,      // a closed dish with round vents
    Mesh = 3,      // many thin crossing spokes
    Turbine = 4,   // blades swept round like a fan
};

// One rim model of the showroom; every car's wheels are built from one of these and the car's
// own tyre size.
struct RimShape {
    std::string name = "Classic";
    int spokes = 5;  // 3..12
    SpokeStyle style = SpokeStyle::Straight;
    float rimShare = 0.68f;   // rim radius over tyre radius
    float dishM = 0.03f;      // how deep the spokes sit behind the lip
    float spokeWidthShare = 0.18f;  // of the rim radius
    glm::vec3 colour{0.78f, 0.79f, 0.8f};
    glm::vec3 hubColour{0.35f, 0.35f, 0.37f};
};

RimShape sanitizeRim(const RimShape& rim, std::vector<std::string>& problems);

}  // namespace game
