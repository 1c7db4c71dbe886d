#include <gtest/gtest.h>

#include <cmath>

#include "game/world/WorldMesh.h"
#include "game/world/WorldShapes.h"

namespace game {
namespace {

// A building's walls are the box the renderer hides what lies behind, and its window bands are
// split: the faces a player sees stay in the scenery, the edges as wide as the band stands proud
// go to the detail mesh, which is left out from afar.
TEST(BuildingMesh, ItsWallsShutOffTheViewAndOnlyItsBandsEdgesAreDetail) {
    WorldAsset world;
    world.ground = {{0.0f, 0.0f}, {200.0f, 200.0f}, 0.0f};
    Building building;
    building.footprint = {{30.0f, -40.0f}, {20.0f, 12.0f}, 30.0f};
    building.heightM = 10.0f;
    building.floorHeightM = 3.2f;  // two floors of bands
    world.buildings.push_back(building);
    const WorldMeshes meshes = buildWorldMeshes(world);
    const glm::mat4 toLocal = glm::inverse(shapes::frame({30.0f, 0.0f, -40.0f}, 30.0f));
    const auto local = [&](const glm::vec3& p) { return glm::vec3(toLocal * glm::vec4(p, 1.0f)); };

    ASSERT_EQ(meshes.solid.occluders.size(), 1u);
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 cube{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f, 1.0f};
        const glm::vec3 corner = local(glm::vec3(meshes.solid.occluders[0].frame * cube));
        EXPECT_NEAR(std::fabs(corner.x), 10.0f, 1e-3f) << "corner " << i;
        EXPECT_NEAR(corner.y, i & 2 ? 10.0f : 0.0f, 1e-3f) << "corner " << i;
        EXPECT_NEAR(std::fabs(corner.z), 6.0f, 1e-3f) << "corner " << i;
    }
    EXPECT_TRUE(meshes.glow.occluders.empty());
    EXPECT_TRUE(meshes.detail.occluders.empty());

    EXPECT_FALSE(std::isfinite(meshes.solid.drawDistanceM));
    EXPECT_EQ(meshes.detail.drawDistanceM, WorldMeshes::kDetailDistanceM);

    // A band's seen faces lie 6 cm out from a wall, across it; a triangle wholly in such a plane
    // is one of them.
    const auto inFront = [&](const engine::MeshData& mesh, std::size_t t) {
        const glm::vec3 first = local(mesh.vertices[mesh.indices[t]].position);
        bool onX = std::fabs(std::fabs(first.x) - 10.06f) < 1e-3f, onZ = std::fabs(std::fabs(first.z) - 6.06f) < 1e-3f;
        for (std::size_t k = 1; k < 3; ++k) {
            const glm::vec3 p = local(mesh.vertices[mesh.indices[t + k]].position);
            onX = onX && std::fabs(p.x - first.x) < 1e-3f;
            onZ = onZ && std::fabs(p.z - first.z) < 1e-3f;
        }
        return onX || onZ;
    };
    ASSERT_EQ(meshes.detail.triangleCount(), 2u * 2u * 8u) << "two bands a floor, four edges of two triangles each";
    for (std::size_t t = 0; t < meshes.detail.indices.size(); t += 3) {
        EXPECT_FALSE(inFront(meshes.detail, t)) << "a band's face went to the detail: triangle " << t / 3;
        for (std::size_t k = 0; k < 3; ++k) {
            const glm::vec3 p = local(meshes.detail.vertices[meshes.detail.indices[t + k]].position);
            EXPECT_LE(std::fabs(p.x), 10.06f + 1e-3f);
            EXPECT_LE(std::fabs(p.z), 6.06f + 1e-3f);
        }
    }
    int fronts = 0;
    for (std::size_t t = 0; t < meshes.solid.indices.size(); t += 3) fronts += inFront(meshes.solid, t) ? 1 : 0;
    EXPECT_EQ(fronts, 2 * 2 * 2 * 2) << "two floors, two bands, two faces of two triangles each";
}

}  // namespace
}  // namespace game
