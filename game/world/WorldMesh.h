#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"
#include "game/world/WorldAsset.h"

namespace game {

// Heights of the layers of a world, so nothing lies in the same plane as something else.
namespace layer {
inline constexpr float kGroundY = -0.1f;
inline constexpr float kWaterY = -1.2f;
inline constexpr float kRoadY = 0.0f;
inline constexpr float kMarkingY = 0.03f;
}  // namespace layer

// The static look of a world, merged by material: everything lit and vertex-coloured in one
// mesh, and the lamps that glow in another. Two meshes, two draw calls, however big the city.
// The faces of `solid` only a few centimetres wide are a third mesh, drawn in the same
// material up to kDetailDistanceM: past it they cover less than a pixel of a 720-line picture,
// yet each costs a software renderer as much as a large one.
//
// Parked cars are not in these meshes: a town holds a hundred of them, and each is drawn with a
// plainer look from afar (see appendParkedCar), which the builder does per group of neighbours.
struct ParkedCarPlace {
    glm::mat4 frame{1.0f};  // where the car stands, on the ground under it
    glm::vec4 paint{1.0f};
};

struct WorldMeshes {
    static constexpr float kDetailDistanceM = 60.0f;
    engine::MeshData solid;
    engine::MeshData glow;
    engine::MeshData detail;
    std::vector<ParkedCarPlace> parkedCars;
};

WorldMeshes buildWorldMeshes(const WorldAsset& world);

enum class LampColour { Red = 0, Amber = 1, Green = 2 };

// The lit lamp of one colour in a light post's own coordinates: the post's colour objects
// carry it, so only the colour shown glows.
engine::MeshData litLampMesh(LampColour colour);

}  // namespace game
