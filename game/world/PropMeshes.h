#pragma once

#include "engine/render/MeshData.h"
#include "game/world/WorldAsset.h"

namespace game {

// Adds the look of one prop or building; glowing parts (lamp heads) go to `glow`, and a
// building's faces only a few centimetres wide (the edges of its window bands) to `detail`.
void appendProp(engine::MeshData& solid, engine::MeshData& glow, const Prop& prop);
void appendBuilding(engine::MeshData& solid, engine::MeshData& detail, const Building& building);
void appendLightPost(engine::MeshData& solid, const LightPost& light);

// Where a light post's lamps sit in its own coordinates (facing +Z), from the top: red, amber,
// green.
glm::vec3 lampCentre(int index);

}  // namespace game
