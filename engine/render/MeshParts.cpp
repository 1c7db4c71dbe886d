/*
 * Cuts a large mesh into compact parts by halving its triangles at the median centroid, again and
 * again, then rewrites indices and vertex order so that each part is one run of both. The
 * splitting only shuffles a list of triangles; the new arrays are written afterwards, part by
 * part, in the order the parts were found. A mesh already small enough skips all this and gets one
 * part over its own arrays.
 */
#include "engine/render/MeshParts.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

struct Triangle {
    std::uint32_t order;  // its place in the mesh, kept inside a part
    glm::vec3 centroid;
};

// Starts inside out, so the first point added sets both ends.
struct Box {
    glm::vec3 low{std::numeric_limits<float>::max()};
    glm::vec3 high{std::numeric_limits<float>::lowest()};
    void add(const glm::vec3& p) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
};

class Splitter {
public:
    // At least one triangle per part: with a limit of 0, a range of one triangle could never be
    // split small enough and the recursion would not end.
    Splitter(const MeshData& data, std::size_t maxTriangles) : data_(data), maxTriangles_(std::max<std::size_t>(1, maxTriangles)) {
        triangles_.reserve(data.triangleCount());
        for (std::uint32_t t = 0; t < data.triangleCount(); ++t) {
            const glm::vec3 centroid = (corner(t, 0) + corner(t, 1) + corner(t, 2)) / 3.0f;
            triangles_.push_back({t, centroid});
        }
    }

    // Works once per Splitter, since the finished parts are moved out at the end. Parts cover the
    // triangle list from left to right without gaps, so indices appended in that order land at the
    // firstIndex that split() already recorded.
    std::vector<MeshPart> run(std::vector<std::uint32_t>& vertexOrder, std::vector<std::uint32_t>& indices) {
        split(0, triangles_.size());
        indices.clear();
        indices.reserve(triangles_.size() * 3);
        vertexOrder.clear();
        vertexOrder.reserve(data_.vertices.size());
        // Where each old corner went in the part being written, stamped with that part.
        std::vector<std::uint32_t> placedAt(data_.vertices.size()), placedFor(data_.vertices.size(), ~0u);
        for (std::uint32_t p = 0; p < parts_.size(); ++p) {
            MeshPart& part = parts_[p];
            const std::size_t first = part.firstIndex / 3, end = first + part.indexCount / 3;
            // Splitting leaves the triangles of a part in no useful order; this restores the
            // mesh's own.
            std::sort(triangles_.begin() + std::ptrdiff_t(first), triangles_.begin() + std::ptrdiff_t(end),
                      [](const Triangle& a, const Triangle& b) { return a.order < b.order; });
            part.lowestVertex = std::uint32_t(vertexOrder.size());
            Box box;
            for (std::size_t i = first; i < end; ++i) {
                for (int k = 0; k < 3; ++k) {
                    const std::uint32_t old = data_.indices[std::size_t(triangles_[i].order) * 3 + std::size_t(k)];
                    // A corner is copied the first time this part meets it and reused after that.
                    // The stamp holds the part's number, so nothing needs clearing between parts,
                    // and the starting ~0u matches none of them.
                    if (placedFor[old] != p) {
                        placedFor[old] = p;
                        placedAt[old] = std::uint32_t(vertexOrder.size());
                        vertexOrder.push_back(old);
                        box.add(data_.vertices[old].position);
                    }
                    indices.push_back(placedAt[old]);
                }
            }
            part.highestVertex = std::uint32_t(vertexOrder.size()) - 1;
            part.centre = (box.low + box.high) * 0.5f;
            part.halfExtent = (box.high - box.low) * 0.5f;
        }
        return std::move(parts_);
    }

private:
    glm::vec3 corner(std::uint32_t triangle, int k) const {
        return data_.vertices[data_.indices[std::size_t(triangle) * 3 + std::size_t(k)]].position;
    }

    // Halves the range at the median of its longest side until every piece is small enough.
    void split(std::size_t begin, std::size_t end) {
        // The halves are equal by count, not by space, so both hold something even when all
        // centroids coincide. With a limit of 100, 250 triangles become 125 and 125, then parts of
        // 62, 63, 62 and 63.
        if (end - begin <= maxTriangles_) {
            parts_.push_back({std::uint32_t(begin * 3), std::uint32_t((end - begin) * 3), 0, 0, {}, {}});
            return;
        }
        Box box;
        for (std::size_t i = begin; i < end; ++i) box.add(triangles_[i].centroid);
        const glm::vec3 size = box.high - box.low;
        const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
        const std::size_t middle = begin + (end - begin) / 2;
        // A full sort is not needed: it is enough that nothing before the middle lies beyond what
        // follows it.
        std::nth_element(triangles_.begin() + std::ptrdiff_t(begin), triangles_.begin() + std::ptrdiff_t(middle),
                         triangles_.begin() + std::ptrdiff_t(end), [axis](const Triangle& a, const Triangle& b) {
                             return a.centroid[axis] < b.centroid[axis];
                         });
        split(begin, middle);
        split(middle, end);
    }

    const MeshData& data_;
    std::size_t maxTriangles_;
    std::vector<Triangle> triangles_;
    std::vector<MeshPart> parts_;
};

}  // namespace

MeshPartition partitionMesh(const MeshData& data, std::size_t maxTriangles) {
    MeshPartition partition;
    if (data.indices.empty()) return partition;
    if (data.triangleCount() <= maxTriangles) {
        Box box;
        // Going through the indices keeps vertices that no triangle uses from widening the box.
        for (std::uint32_t index : data.indices) box.add(data.vertices[index].position);
        const auto [lowest, highest] = std::minmax_element(data.indices.begin(), data.indices.end());
        partition.parts.push_back({0, std::uint32_t(data.indices.size()), *lowest, *highest,
                                   (box.low + box.high) * 0.5f, (box.high - box.low) * 0.5f});
        return partition;
    }
    partition.parts = Splitter(data, maxTriangles).run(partition.vertexOrder, partition.indices);
    return partition;
}

}  // namespace engine
