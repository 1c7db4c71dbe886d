#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "game/world/WorldAsset.h"

namespace contentcheck {

// Which road areas of a world a car can reach from a point without leaving the road: a flood
// fill over the areas, two areas joined when their rectangles touch or overlap.
class RoadGraph {
public:
    explicit RoadGraph(const game::WorldAsset& world, float touchSlackM = 0.05f);

    // Every area reachable from the areas holding `from`; empty when `from` is off the road.
    std::vector<bool> reachableFrom(glm::vec3 from) const;
    // Whether `to` lies in one of the areas marked in `reached`.
    bool reaches(const std::vector<bool>& reached, glm::vec3 to) const;

private:
    const game::WorldAsset& world_;
    std::vector<std::vector<int>> neighbours_;
};

}  // namespace contentcheck
