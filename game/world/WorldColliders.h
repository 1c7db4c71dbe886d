#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "game/world/WorldAsset.h"

namespace game {

// A solid box that ends a career level when hit: a building, a parked car, a pole, a trunk.
struct ObstacleBox {
    glm::vec3 centreM{0.0f};
    glm::vec3 sizeM{1.0f};
    float headingDegrees = 0.0f;
};

// The physical world: the ground as one triangle mesh (ground, roads, pavements and kerbs,
// the water's bed) and the obstacles as boxes.
struct WorldColliders {
    std::vector<glm::vec3> groundVertices;
    std::vector<std::uint32_t> groundIndices;
    std::vector<ObstacleBox> obstacles;
};

// The walls along the ground's four edges stand this deep inside it.
inline constexpr float kEdgeWallThicknessM = 2.0f;

WorldColliders buildWorldColliders(const WorldAsset& world);

}  // namespace game
