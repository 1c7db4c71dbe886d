#pragma once

#include <span>

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

namespace game {

// Appends flat-shaded faces to a mesh. Every face is given with the direction it should face
// (`outward`), and is turned round when its corners come the other way, so generators never
// have to get a winding right by hand. Faces too small to have a direction are dropped, so
// no generated mesh holds a degenerate triangle.
class MeshWriter {
public:
    explicit MeshWriter(engine::MeshData& mesh) : mesh_(mesh) {}

    void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward, glm::vec4 colour);
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward, glm::vec4 colour);
    // A convex polygon as a fan.
    void convex(std::span<const glm::vec3> corners, glm::vec3 outward, glm::vec4 colour);
    // A box turned by `rotation` about its centre.
    void box(glm::vec3 centre, glm::vec3 size, glm::vec4 colour, const glm::mat3& rotation = glm::mat3(1.0f));

    engine::MeshData& mesh() { return mesh_; }

private:
    engine::MeshData& mesh_;
};

inline glm::vec4 rgba(glm::vec3 c, float a = 1.0f) { return {c, a}; }

}  // namespace game
