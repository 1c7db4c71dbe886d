#pragma once

#include "game/world/WorldAsset.h"
#include "game/world/WorldColliders.h"
#include "game/world/WorldMesh.h"

namespace game {

// What of a world is kept in memory between its builds: the colliders, which the physics reads
// on every build, and the three small lamp meshes. The world's own meshes are not among them:
// once uploaded they live in the renderer, and a copy here would only double the largest
// thing in memory; a build makes them again (buildWorldMeshes).
struct WorldGeometry {
    WorldColliders colliders;
    engine::MeshData litLamps[3];  // by LampColour
};

// The world's kept geometry, built on the first call and kept with the asset. The asset must
// have been prepared.
const WorldGeometry& worldGeometry(const WorldAsset& world);

}  // namespace game
