#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/CornerMerge.h"

using namespace engine;

namespace {

struct Corner {
    std::uint32_t position, look;
    bool operator==(const Corner&) const = default;
};

MeshPart partOf(std::uint32_t firstIndex, std::uint32_t indexCount) {
    MeshPart part;
    part.firstIndex = firstIndex;
    part.indexCount = indexCount;
    return part;
}

// The corners each index named before and names now, in order: the triangles as drawn.
std::vector<Corner> drawn(const std::vector<Corner>& corners, const std::vector<std::uint32_t>& indices) {
    std::vector<Corner> out;
    for (std::uint32_t i : indices) out.push_back(corners.at(i));
    return out;
}

TEST(CornerMerge, EqualCornersOfAPartAreKeptOnceAndEveryTriangleStaysAsItWas) {
    // Two quads side by side, each with its own four corners; the shared edge's corners are
    // equal, one of them in another colour on the second quad. A corner no triangle uses sits
    // in the middle.
    std::vector<Corner> corners = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {99, 9}, {1, 1}, {4, 1}, {5, 1}, {2, 2}};
    std::vector<std::uint32_t> indices = {0, 1, 2, 0, 2, 3, 5, 6, 7, 5, 7, 8};
    std::vector<MeshPart> parts = {partOf(0, 12)};
    const std::vector<Corner> before = drawn(corners, indices);
    render_detail::mergeEqualCorners(corners, indices, parts);
    EXPECT_EQ(drawn(corners, indices), before);
    EXPECT_EQ(corners.size(), 7u) << "the equal corner once, the unused one left out";
    EXPECT_EQ(parts[0].lowestVertex, 0u);
    EXPECT_EQ(parts[0].highestVertex, 6u);
}

TEST(CornerMerge, EachPartKeepsItsOwnRunOfCorners) {
    // The same corner in two parts is kept in each, so that each part's indices can count
    // from its own run's start.
    std::vector<Corner> corners = {{0, 1}, {1, 1}, {2, 1}, {3, 1}};
    std::vector<std::uint32_t> indices = {0, 1, 2, 2, 1, 3, 2, 1, 3};
    std::vector<MeshPart> parts = {partOf(0, 3), partOf(3, 6)};
    const std::vector<Corner> before = drawn(corners, indices);
    render_detail::mergeEqualCorners(corners, indices, parts);
    EXPECT_EQ(drawn(corners, indices), before);
    ASSERT_EQ(corners.size(), 6u);
    EXPECT_EQ(parts[0].lowestVertex, 0u);
    EXPECT_EQ(parts[0].highestVertex, 2u);
    EXPECT_EQ(parts[1].lowestVertex, 3u);
    EXPECT_EQ(parts[1].highestVertex, 5u);
    for (std::size_t p = 0; p < parts.size(); ++p) {
        for (std::uint32_t i = parts[p].firstIndex; i < parts[p].firstIndex + parts[p].indexCount; ++i) {
            EXPECT_GE(indices[i], parts[p].lowestVertex);
            EXPECT_LE(indices[i], parts[p].highestVertex);
        }
    }
}

TEST(CornerMerge, ManyCornersOfWhichHalfRepeat) {
    // Past the first sizes of the look-up table, with corners that differ in one byte only.
    std::vector<Corner> corners;
    std::vector<std::uint32_t> indices;
    for (std::uint32_t i = 0; i < 1536; ++i) {
        corners.push_back({i / 2, 7});
        indices.push_back(i);
    }
    std::vector<MeshPart> parts = {partOf(0, 1536)};
    const std::vector<Corner> before = drawn(corners, indices);
    render_detail::mergeEqualCorners(corners, indices, parts);
    EXPECT_EQ(drawn(corners, indices), before);
    EXPECT_EQ(corners.size(), 768u);
}

}  // namespace
