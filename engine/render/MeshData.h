#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// One corner of a triangle. Meshes are flat-shaded: every face owns its corners, so a normal
// here is the face's normal and a colour can carry baked shading per face.
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 colour{1.0f};
};

// A box the mesh's own faces close off on every side, so that from outside nothing behind it
// shows through: the renderer leaves out what lies wholly behind it. `frame` carries the cube
// from -1 to 1 on every axis onto the box, in the mesh's space.
struct OccluderBox {
    glm::mat4 frame{1.0f};
};

// A triangle mesh on the CPU, indexed, counter-clockwise front faces.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // Solid boxes of the mesh (a town's buildings), drawn opaque by its faces. Ignored when the
    // mesh has a draw distance: past it, its faces are not there to shut anything off.
    std::vector<OccluderBox> occluders;
    // Past this distance from the camera a part of the mesh is left out: for fine detail (the
    // thin edges of a ledge) that covers less than a pixel there.
    float drawDistanceM = std::numeric_limits<float>::infinity();

    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    // False when the index count is not a multiple of three or an index is out of range;
    // upload refuses such data instead of reading past the vertex array.
    bool valid() const;
};

}  // namespace engine
