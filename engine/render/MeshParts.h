#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

namespace engine {

// A run of a mesh's index list whose triangles lie close together, with the box round them.
struct MeshPart {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // The range of vertices its indices use.
    std::uint32_t lowestVertex = 0;
    std::uint32_t highestVertex = 0;
    glm::vec3 centre{0.0f};
    glm::vec3 halfExtent{0.0f};
};

struct MeshPartition {
    std::vector<MeshPart> parts;
    // The mesh again with every part's triangles one run of indices and its corners one run of
    // vertices (a corner that two parts share is copied into both): `vertexOrder` gives, for
    // each new vertex, the mesh's own vertex it copies, and `indices` count in the new order.
    // Both empty when the mesh is one part and stands as it is.
    std::vector<std::uint32_t> vertexOrder;
    std::vector<std::uint32_t> indices;
};

// Splits a mesh into parts of at most `maxTriangles` neighbouring triangles each. A whole town
// merged into one mesh is then drawn part by part: what is out of view is left out, and what is
// near is drawn before what is far. Inside a part the triangles keep their order. `data` must
// be valid.
MeshPartition partitionMesh(const MeshData& data, std::size_t maxTriangles);

}  // namespace engine
