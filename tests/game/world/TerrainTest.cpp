/*
 * Checks the heights a Terrain gives against the quads it hands out and the colliders built for
 * the same world. Each test fills a small WorldAsset in code and measures the result, so no
 * content file or running scene is needed. Ground under and near anything built must be exactly
 * flat, while the open land rises into hills a car can climb. The later tests hold trees, ground
 * vertices and edge walls to those same heights, so that what is seen and what is driven on agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/world/Terrain.h"
#include "game/world/WorldColliders.h"
#include "game/world/WorldMesh.h"

namespace {

using game::Terrain;

// A 1 km ground with a 200 m town of one road and one building in the middle, and a tree out
// on the open land.
game::WorldAsset smallTown() {
    game::WorldAsset world;
    // Rectangles here are given as centre, then size, so this ground runs from -500 to 500 on both
    // axes.
    world.ground = {{0.0f, 0.0f}, {1000.0f, 1000.0f}, 0.0f};
    world.roads.push_back({{{0.0f, 0.0f}, {200.0f, 12.0f}, 0.0f}});
    game::Building building;
    // The centre (0, 60) and size (40, 80) put the building at x -20..20, z 20..100. Together with
    // the road at x -100..100, z -6..6 this gives the built area that the flatness test samples.
    building.footprint = {{0.0f, 60.0f}, {40.0f, 80.0f}, 0.0f};
    world.buildings.push_back(building);
    game::Prop tree;
    tree.kind = game::PropKind::Tree;
    tree.positionM = {420.0f, 0.0f, 420.0f};
    world.props.push_back(tree);
    return world;
}

struct Quad {
    glm::vec3 corner[4];
};

// The quads are copied out of the callback so that a test can go over them several times and
// compare them with one another.
std::vector<Quad> quadsOf(const Terrain& terrain) {
    std::vector<Quad> quads;
    terrain.forEachQuad(game::layer::kGroundY,
                        [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
                            quads.push_back({{a, b, c, d}});
                        });
    return quads;
}

TEST(Terrain, FlatWhereverSomethingIsBuiltAndClimbableHillsTowardsTheEdge) {
    const game::WorldAsset world = smallTown();
    const Terrain terrain(world);
    // The built area runs x -100..100, z -6..100.
    for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(-100, -6), glm::vec2(100, 100), glm::vec2(20, 100),
                        glm::vec2(100 + Terrain::kFlatMarginM - 1.0f, 0)})
        EXPECT_EQ(terrain.heightAt(p), 0.0f) << p.x << ", " << p.y;
    // These points lie within 10 m of at least one edge of the ground, far outside the flat
    // margin, so the hills must have reached nearly their full height there.
    for (glm::vec2 p : {glm::vec2(-490, -490), glm::vec2(490, 490), glm::vec2(0, -490), glm::vec2(490, 0)}) {
        const float h = terrain.heightAt(p);
        EXPECT_GE(h, Terrain::kLowestHillM * 0.99f) << p.x << ", " << p.y;
        EXPECT_LE(h, Terrain::kHighestHillM) << p.x << ", " << p.y;
    }
    // Nowhere steeper than a car can climb: under 24 degrees between points 2 m apart.
    float steepest = 0.0f;
    // The grid stops at 498 because each sample also looks 2 m further along x and z, which lands
    // exactly on the edge at 500.
    for (float x = -498.0f; x <= 498.0f; x += 2.0f)
        for (float z = -498.0f; z <= 498.0f; z += 2.0f) {
            const float h = terrain.heightAt({x, z});
            // Height difference over the 2 m step gives the slope as a tangent, measured along x
            // and z separately. The limit of 0.45 is about 24 degrees.
            steepest = std::max({steepest, std::fabs(terrain.heightAt({x + 2.0f, z}) - h) / 2.0f,
                                 std::fabs(terrain.heightAt({x, z + 2.0f}) - h) / 2.0f});
        }
    EXPECT_LT(steepest, 0.45f);
}

TEST(Terrain, AWorldWithNothingBuiltStaysAPlain) {
    game::WorldAsset world;
    world.ground = {{0.0f, 0.0f}, {600.0f, 600.0f}, 0.0f};
    const Terrain terrain(world);
    for (const Quad& q : quadsOf(terrain))
        for (const glm::vec3& c : q.corner) EXPECT_EQ(c.y, game::layer::kGroundY);
}

TEST(Terrain, QuadsCoverTheGroundOnceFaceUpAndMeetWithoutCracks) {
    const game::WorldAsset world = smallTown();
    const Terrain terrain(world);
    const std::vector<Quad> quads = quadsOf(terrain);
    double area = 0.0;
    std::vector<const Quad*> flatTiles;
    for (const Quad& q : quads) {
        // Corners run (x0, z1), (x1, z1), (x1, z0), (x0, z0). For a level quad of width w and
        // depth d the cross product's y is w * d, so it is positive in this order and would turn
        // negative if the winding were reversed.
        const glm::vec3 up = glm::cross(q.corner[1] - q.corner[0], q.corner[2] - q.corner[0]);
        ASSERT_GT(up.y, 0.0f) << "faces up";
        const glm::vec2 size{q.corner[1].x - q.corner[0].x, q.corner[0].z - q.corner[3].z};
        // Summed in double, since adding many small areas up to a million in float would lose more
        // than the tolerance allows.
        area += double(size.x) * double(size.y);
        // Hill facets are about one cell wide and flat ground is merged into larger tiles, so
        // width alone tells the two apart.
        if (size.x > Terrain::kCellM * 1.5f) flatTiles.push_back(&q);
    }
    EXPECT_NEAR(area, 1000.0 * 1000.0, 1.0);
    ASSERT_FALSE(flatTiles.empty());
    ASSERT_GT(quads.size(), flatTiles.size()) << "some of it is hills";
    // A flat tile's edge is one straight run; any facet corner lying on it must lie at its
    // height too, or a crack opens there.
    int onEdges = 0;
    for (const Quad& q : quads) {
        for (const glm::vec3& c : q.corner) {
            for (const Quad* tile : flatTiles) {
                const float x0 = tile->corner[0].x, x1 = tile->corner[1].x;
                const float z0 = tile->corner[3].z, z1 = tile->corner[0].z;
                const bool onX = (std::fabs(c.x - x0) < 1e-3f || std::fabs(c.x - x1) < 1e-3f) && c.z >= z0 - 1e-3f &&
                                 c.z <= z1 + 1e-3f;
                const bool onZ = (std::fabs(c.z - z0) < 1e-3f || std::fabs(c.z - z1) < 1e-3f) && c.x >= x0 - 1e-3f &&
                                 c.x <= x1 + 1e-3f;
                if (!onX && !onZ) continue;
                ++onEdges;
                EXPECT_EQ(c.y, game::layer::kGroundY) << "crack at " << c.x << ", " << c.z;
            }
        }
    }
    EXPECT_GT(onEdges, 0);
}

TEST(Terrain, TreesStandOnTheHillsInTheLookAndTheCollider) {
    const game::WorldAsset world = smallTown();
    const Terrain terrain(world);
    const float hill = terrain.heightAt({420.0f, 420.0f});
    // The tree is a prop, not something built, so the ground under it must keep its hill. Without
    // a real height here the checks below would prove nothing.
    ASSERT_GT(hill, 1.0f) << "a tree out on the land does not flatten it";
    EXPECT_FLOAT_EQ(terrain.standing(world.props[0]).positionM.y, hill);

    const game::WorldColliders colliders = game::buildWorldColliders(world);
    bool trunkOnTheHill = false;
    // The trunk is found by its x position. Its box centre must be above the hill's surface, which
    // a trunk left standing at height 0 would fail.
    for (const game::ObstacleBox& box : colliders.obstacles)
        if (std::fabs(box.centreM.x - 420.0f) < 0.01f && box.centreM.y > hill) trunkOnTheHill = true;
    EXPECT_TRUE(trunkOnTheHill);
    float highestGround = -1.0f;
    for (const glm::vec3& v : colliders.groundVertices) highestGround = std::max(highestGround, v.y);
    EXPECT_GT(highestGround, Terrain::kLowestHillM) << "cars meet the hills they see";
}

TEST(Terrain, TheGroundsEdgesAreWalledAboveTheHills) {
    game::WorldAsset world = smallTown();
    // An off-centre, oblong ground gives four different edges: 50 - 500 = -450, 50 + 500 = 550,
    // -20 - 400 = -420 and -20 + 400 = 380. A wall placed as if the ground were square or centred
    // on the origin would miss them.
    world.ground = {{50.0f, -20.0f}, {1000.0f, 800.0f}, 0.0f};
    const game::WorldColliders colliders = game::buildWorldColliders(world);
    // Which of the four edges x = -450, 550 and z = -420, 380 a wall stands on, and how high.
    int walled = 0;
    for (const game::ObstacleBox& box : colliders.obstacles) {
        const glm::vec3 low = box.centreM - box.sizeM * 0.5f, high = box.centreM + box.sizeM * 0.5f;
        // Boxes whose top is less than 2 m above the highest possible hill cannot be edge walls,
        // which leaves out the building and the tree.
        if (high.y < Terrain::kHighestHillM + 2.0f) continue;
        const bool spansZ = low.z <= -420.0f + 0.01f && high.z >= 380.0f - 0.01f;
        const bool spansX = low.x <= -450.0f + 0.01f && high.x >= 550.0f - 0.01f;
        // Each side sets its own bit, so two walls on one side cannot stand in for a missing one.
        // The wall's outer face must be flush with the edge and its length must span the whole
        // side; 1 + 2 + 4 + 8 = 15 means that all four were found.
        if (spansZ && std::fabs(low.x + 450.0f) < 0.01f) walled |= 1;
        if (spansZ && std::fabs(high.x - 550.0f) < 0.01f) walled |= 2;
        if (spansX && std::fabs(low.z + 420.0f) < 0.01f) walled |= 4;
        if (spansX && std::fabs(high.z - 380.0f) < 0.01f) walled |= 8;
    }
    EXPECT_EQ(walled, 15);
}

}  // namespace
