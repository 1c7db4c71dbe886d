#pragma once

#include "game/world/WorldAsset.h"
#include "game/world/WorldColliders.h"
#include "game/world/WorldMesh.h"

namespace game {

struct WorldGeometry {
    WorldMeshes meshes;
    WorldColliders colliders;
    engine::MeshData litLamps[3];  // by LampColour
};

// The world's geometry, built on the first call and kept with the asset. The asset must have
// been prepared.
const WorldGeometry& worldGeometry(const WorldAsset& world);

}  // namespace game
