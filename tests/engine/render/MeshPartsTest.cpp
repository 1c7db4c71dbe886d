/*
 * Checks how a mesh is cut into parts with bounds, and how such bounds are tested against the
 * view. A partition holds new indices and a new vertex order, so the large-mesh test first applies
 * that order to the vertices and then walks the parts in sequence. Triangles are recognised by
 * their corner positions, because their vertex numbers change in the reordering. The frustum test
 * feeds boxes and model matrices to mayShow and expects a matrix it cannot judge to count as
 * visible.
 */
#include "engine/render/MeshParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Frustum.h"
#include "engine/render/MeshBuilder.h"

using namespace engine;

namespace {

// A triangle as its three corners, to find it again after reordering.
using Corners = std::tuple<float, float, float, float, float, float, float, float, float>;

// The corners keep their order, so a triangle whose winding was turned or flipped gives another
// key and counts as lost. Exact floats work as keys because a reordered vertex is a copy, not a
// new calculation.
Corners cornersOf(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices, std::size_t triangle) {
    const glm::vec3& a = vertices[indices[triangle * 3]].position;
    const glm::vec3& b = vertices[indices[triangle * 3 + 1]].position;
    const glm::vec3& c = vertices[indices[triangle * 3 + 2]].position;
    return {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
}

// The mesh's vertices in the partition's order.
std::vector<Vertex> reordered(const MeshData& mesh, const MeshPartition& partition) {
    std::vector<Vertex> out;
    // Entry n of vertexOrder names the old vertex that becomes vertex n. at() throws on a number
    // outside the mesh instead of reading past its end.
    for (std::uint32_t from : partition.vertexOrder) out.push_back(mesh.vertices.at(from));
    return out;
}

bool inside(const glm::vec3& p, const MeshPart& part) {
    // Per axis this is the distance beyond the part's face, zero or less when inside. The small
    // allowance below covers rounding in the centre and half extent.
    const glm::vec3 d = glm::abs(p - part.centre) - part.halfExtent;
    return d.x <= 1e-4f && d.y <= 1e-4f && d.z <= 1e-4f;
}

}  // namespace

TEST(MeshParts, ASmallMeshIsOnePartAsItStands) {
    MeshData box = mesh::box({.sizeM = {2, 4, 6}, .centreM = {1, 2, 3}});
    MeshPartition partition = partitionMesh(box, 100);
    ASSERT_EQ(partition.parts.size(), 1u);
    // Empty lists mean the mesh's own indices and vertices are to be used unchanged, so a caller
    // must not read them as a mesh without triangles.
    EXPECT_TRUE(partition.indices.empty());
    EXPECT_TRUE(partition.vertexOrder.empty());
    const MeshPart& part = partition.parts[0];
    EXPECT_EQ(part.firstIndex, 0u);
    EXPECT_EQ(part.indexCount, box.indices.size());
    EXPECT_EQ(part.centre, glm::vec3(1, 2, 3));
    EXPECT_EQ(part.halfExtent, glm::vec3(1, 2, 3));
    EXPECT_TRUE(partitionMesh(MeshData{}, 100).parts.empty());
}

TEST(MeshParts, ALargeMeshSplitsIntoNeighbourhoodsHoldingEveryTriangleOnceInItsOrder) {
    // A 600 m square in 64 x 64 cells (8,192 triangles), and a tall box in one corner.
    MeshData town = mesh::plane({.sizeM = {600, 600}, .segmentsX = 64, .segmentsZ = 64});
    mesh::append(town, mesh::box({.sizeM = {10, 80, 10}, .centreM = {-280, 40, -280}}));
    // The plane alone has 64 * 64 * 2 = 8,192 triangles. At no more than 1,000 a part that needs
    // at least nine parts, hence the check for more than eight.
    const std::size_t triangles = town.triangleCount();
    MeshPartition partition = partitionMesh(town, 1000);
    ASSERT_GT(partition.parts.size(), 8u);
    ASSERT_EQ(partition.indices.size(), town.indices.size());

    const std::vector<Vertex> vertices = reordered(town, partition);
    std::map<Corners, int> wanted;
    // Counting, rather than keeping a set, also catches a triangle that appears too often. Each
    // count goes up here and down again in the walk over the parts.
    for (std::size_t t = 0; t < triangles; ++t) ++wanted[cornersOf(town.vertices, town.indices, t)];
    std::uint32_t next = 0;
    for (const MeshPart& part : partition.parts) {
        EXPECT_EQ(part.firstIndex, next) << "parts are consecutive runs";
        next += part.indexCount;
        EXPECT_LE(part.indexCount / 3, 1000u);
        // The square reaches 300 m either way from its centre, so a part with that half extent
        // would span its full width.
        EXPECT_LT(part.halfExtent.x, 300.0f) << "a part is a neighbourhood, not the whole town";
        std::uint32_t lastVertex = 0;
        for (std::uint32_t i = part.firstIndex; i < part.firstIndex + part.indexCount; ++i) {
            const std::uint32_t v = partition.indices[i];
            EXPECT_GE(v, part.lowestVertex);
            EXPECT_LE(v, part.highestVertex);
            EXPECT_TRUE(inside(vertices[v].position, part));
            lastVertex = std::max(lastVertex, v);
        }
        // The highest vertex must really be used by the part, not merely be an upper bound. The
        // lowest is checked only as a bound.
        EXPECT_EQ(lastVertex, part.highestVertex);
        for (std::uint32_t t = part.firstIndex / 3; t < (part.firstIndex + part.indexCount) / 3; ++t) {
            // A triangle the mesh never had gets a new entry at 0 and drops to -1, so the final
            // check for zero finds invented triangles as well as missing and doubled ones.
            --wanted[cornersOf(vertices, partition.indices, t)];
        }
    }
    EXPECT_EQ(next, town.indices.size());
    for (const auto& [corners, count] : wanted) ASSERT_EQ(count, 0) << "every triangle exactly once";
}

TEST(Frustum, KeepsWhatTheViewCanSeeAndDropsWhatLiesWhollyOutside) {
    // Looking down -Z from the origin, 90 degrees wide and high, from 1 m to 100 m.
    const Frustum view(glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f));
    const glm::vec3 unit{0.5f};
    struct Case {
        const char* name;
        glm::vec3 at;
        bool shown;
    };
    // At 90 degrees the view is as wide to each side as it is deep, so 10 m ahead its left edge is
    // at x = -10. The straddling box spans -10.7 to -9.7 and shows. The one past the far plane
    // begins at 101.5 m, and the one across the near plane spans 0.3 m to 1.3 m.
    const Case cases[] = {
        {"ahead", {0, 0, -10}, true},          {"behind", {0, 0, 10}, false},
        {"far left", {-30, 0, -10}, false},    {"straddling the left edge", {-10.2f, 0, -10}, true},
        {"above", {0, 30, -10}, false},        {"past the far plane", {0, 0, -102}, false},
        {"across the near plane", {0, 0, -0.8f}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view.mayShow(glm::vec3(0.0f), unit, glm::translate(glm::mat4(1.0f), c.at)), c.shown) << c.name;
    }
    // A long thin box turned into view from beside the camera still shows.
    const glm::mat4 turned = glm::rotate(glm::translate(glm::mat4(1.0f), {-20, 0, -10}), glm::radians(90.0f), {0, 1, 0});
    // The quarter turn lays the 30 m half length along X, so the box spans x = -50 to 10 and
    // crosses the view, although its centre at x = -20 is outside. Bounds that ignored the
    // rotation would drop it.
    EXPECT_TRUE(view.mayShow(glm::vec3(0.0f), {0.5f, 0.5f, 30.0f}, turned));
    const glm::mat4 damaged(std::nanf(""));
    EXPECT_TRUE(view.mayShow(glm::vec3(0.0f), unit, damaged)) << "a damaged matrix must not hide what it moves";
}
