#include <gtest/gtest.h>

#include <cmath>

#include "game/world/PropMeshes.h"
#include "game/world/WorldMesh.h"
#include "game/world/WorldShapes.h"

namespace game {
namespace {

struct Bounds {
    glm::vec3 low{INFINITY}, high{-INFINITY};
};

Bounds boundsOf(const engine::MeshData& mesh) {
    Bounds b;
    for (const engine::Vertex& v : mesh.vertices) {
        b.low = glm::min(b.low, v.position);
        b.high = glm::max(b.high, v.position);
    }
    return b;
}

// Seen from afar a parked car is drawn plainer, for far fewer triangles, yet it must not grow,
// shrink or move: its outline is what a player sees of it there.
TEST(ParkedCarLook, TheFarLookIsPlainerWithinTheSameOutline) {
    const glm::mat4 at = shapes::frame({12.0f, 0.0f, -30.0f}, 30.0f);
    const glm::vec4 paint{0.1f, 0.4f, 0.8f, 1.0f};
    engine::MeshData nearLook, farLook;
    appendParkedCar(nearLook, at, paint, false);
    appendParkedCar(farLook, at, paint, true);
    ASSERT_TRUE(nearLook.valid() && farLook.valid());
    EXPECT_LT(farLook.triangleCount() * 10, nearLook.triangleCount() * 7);

    const Bounds nearBox = boundsOf(nearLook), farBox = boundsOf(farLook);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(farBox.low[axis], nearBox.low[axis], 0.02f) << "axis " << axis;
        EXPECT_NEAR(farBox.high[axis], nearBox.high[axis], 0.02f) << "axis " << axis;
    }
    // Cars stand on the ground; nothing of either look is below it.
    EXPECT_NEAR(nearBox.low.y, 0.0f, 1e-4f);
    EXPECT_NEAR(farBox.low.y, 0.0f, 0.01f);
    // The far look keeps the paint: the body is most of what shows.
    int painted = 0;
    for (const engine::Vertex& v : farLook.vertices) painted += v.colour == paint;
    EXPECT_GT(painted, 0);
}

// The parked cars leave the merged scenery, each to be drawn in its own place and paint by the
// builder; the other props stay merged.
TEST(ParkedCarLook, ParkedCarsAreGivenApartFromTheScenery) {
    WorldAsset world;
    world.ground = {{0.0f, 0.0f}, {200.0f, 200.0f}, 0.0f};
    world.props.push_back({PropKind::ParkedCar, {10.0f, 0.0f, 5.0f}, 90.0f, 1.0f, engine::Color{0.2f, 0.6f, 0.3f, 1.0f}});
    world.props.push_back({PropKind::ParkedCar, {-20.0f, 0.0f, 8.0f}, 0.0f, 1.0f, engine::Color{}});
    world.props.push_back({PropKind::Bench, {0.0f, 0.0f, 0.0f}, 0.0f, 1.0f, engine::Color{}});
    const WorldMeshes withCars = buildWorldMeshes(world);
    world.props = {world.props.back()};
    const WorldMeshes withoutCars = buildWorldMeshes(world);

    EXPECT_EQ(withCars.solid.triangleCount(), withoutCars.solid.triangleCount());
    ASSERT_EQ(withCars.parkedCars.size(), 2u);
    EXPECT_TRUE(withoutCars.parkedCars.empty());
    EXPECT_NEAR(withCars.parkedCars[0].frame[3].x, 10.0f, 1e-4f);
    EXPECT_NEAR(withCars.parkedCars[0].frame[3].z, 5.0f, 1e-4f);
    EXPECT_EQ(withCars.parkedCars[0].paint, (glm::vec4{0.2f, 0.6f, 0.3f, 1.0f}));
    // A car given no colour gets the stock red, as before.
    EXPECT_EQ(withCars.parkedCars[1].paint, (glm::vec4{0.7f, 0.1f, 0.1f, 1.0f}));
}

}  // namespace
}  // namespace game
