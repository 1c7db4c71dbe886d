#pragma once

#include "engine/render/MeshData.h"
#include "game/world/WorldAsset.h"

namespace game {

// Adds the look of one prop or building; glowing parts (lamp heads) go to `glow`, and a
// building's faces only a few centimetres wide (the edges of its window bands) to `detail`.
void appendProp(engine::MeshData& solid, engine::MeshData& glow, const Prop& prop);
void appendBuilding(engine::MeshData& solid, engine::MeshData& detail, const Building& building);
void appendLightPost(engine::MeshData& solid, const LightPost& light);

// A parked car placed by `at` (see shapes::frame) in the paint of its prop: as appendProp draws
// it, or, `far`, its plainer look for copies seen from kParkedCarFarFromM and more (wheels of
// fewer faces, the lights' faces without their 4 cm sides, no bottoms): the same shape to within
// a pixel there.
inline constexpr float kParkedCarFarFromM = 45.0f;
glm::vec4 parkedCarPaint(const Prop& prop);
void appendParkedCar(engine::MeshData& mesh, const glm::mat4& at, const glm::vec4& paint, bool far);

// Where a light post's lamps sit in its own coordinates (facing +Z), from the top: red, amber,
// green.
glm::vec3 lampCentre(int index);

}  // namespace game
