#include <gtest/gtest.h>

#include <cmath>

#include "game/world/WorldColliders.h"
#include "game/world/WorldMesh.h"
#include "game/world/WorldShapes.h"

namespace game {
namespace {

// Where the land ends at the sea the edge wall is drawn: a wall 1 m over the ground along that
// edge, as deep as the collider that stops the cars, and nowhere else.
TEST(QuayWall, IsDrawnAlongTheGroundsEdgeWhereItMeetsTheWaterAndNowhereElse) {
    struct Case {
        const char* what;
        float headingDegrees;
        bool water;
    };
    const Case cases[] = {{"the sea beyond the south edge", 0.0f, true},
                          {"the same turned by 90 degrees", 90.0f, true},
                          {"no sea", 0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldAsset world;
        world.ground = {{0.0f, 0.0f}, {200.0f, 200.0f}, c.headingDegrees};
        const glm::vec3 sea = rectPoint(world.ground, 0.0f, -150.0f);
        if (c.water) world.water.push_back({{sea.x, sea.z}, {200.0f, 100.0f}, c.headingDegrees});
        const glm::mat4 toGround = glm::inverse(shapes::frame({0.0f, 0.0f, 0.0f}, c.headingDegrees));
        const WorldMeshes meshes = buildWorldMeshes(world);
        const float top = layer::kGroundY + 1.0f;
        int atTop = 0;
        float lowAlong = 1e9f, highAlong = -1e9f, lowIn = 1e9f, highIn = -1e9f;
        for (const engine::Vertex& v : meshes.solid.vertices) {
            if (std::fabs(v.position.y - top) > 1e-3f) continue;
            ++atTop;
            // In the ground's own frame: x along the south edge, z towards the north.
            const glm::vec4 local = toGround * glm::vec4(v.position, 1.0f);
            const float x = local.x, z = local.z;
            lowAlong = std::min(lowAlong, x);
            highAlong = std::max(highAlong, x);
            lowIn = std::min(lowIn, z);
            highIn = std::max(highIn, z);
        }
        if (!c.water) {
            EXPECT_EQ(atTop, 0);
            continue;
        }
        ASSERT_GT(atTop, 0);
        EXPECT_NEAR(lowAlong, -100.0f, 0.01f);
        EXPECT_NEAR(highAlong, 100.0f, 0.01f);
        EXPECT_NEAR(lowIn, -100.0f, 0.01f);
        EXPECT_NEAR(highIn, -100.0f + kEdgeWallThicknessM, 0.01f);
    }
}

}  // namespace
}  // namespace game
