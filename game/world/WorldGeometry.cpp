/*
 * Returns the asset's cached geometry, building colliders and lamp meshes only while the cache is
 * empty, so editing the world does not itself refresh them.
 */
#include "game/world/WorldGeometry.h"

namespace game {

const WorldGeometry& worldGeometry(const WorldAsset& world) {
    if (!world.geometryCache) {
        auto geometry = std::make_shared<WorldGeometry>();
        geometry->colliders = buildWorldColliders(world);
        for (int i = 0; i < 3; ++i) geometry->litLamps[i] = litLampMesh(static_cast<LampColour>(i));
        world.geometryCache = std::move(geometry);
    }
    return *world.geometryCache;
}

}  // namespace game
