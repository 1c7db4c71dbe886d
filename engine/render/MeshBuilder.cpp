/*
 * Builds box, cylinder and plane meshes from single quads and triangles, merges one mesh into
 * another under a transform, and darkens vertex colours by height. The shape builders pass each
 * face to two helpers that add fresh corners sharing one normal, so the order of the corners
 * decides both the winding and the normal. Shading reads positions as they stand at the call: a
 * piece baked before it is appended is shaded by its height in its own space.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::mesh {
namespace {

// Adds a quad from four corners given counter-clockwise as seen from the front.
void addQuad(MeshData& mesh, const glm::vec3 (&corners)[4], const glm::vec4& colour) {
    // The first three corners alone set the normal, so all four must lie in one plane. The two
    // triangles share the diagonal from corner 0 to corner 2.
    glm::vec3 normal = glm::normalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const glm::vec3& corner : corners) mesh.vertices.push_back({corner, normal, colour});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void addTriangle(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec4& colour) {
    glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({a, normal, colour});
    mesh.vertices.push_back({b, normal, colour});
    mesh.vertices.push_back({c, normal, colour});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

// Maps a point built around +Y onto the requested axis; both maps are rotations, so the
// winding is kept.
glm::vec3 onAxis(glm::vec3 p, Axis axis) {
    // +Y goes to +X or +Z, so a cylinder's top cap ends up at the positive end of its axis.
    switch (axis) {
        case Axis::X: return {p.y, -p.x, p.z};
        case Axis::Y: return p;
        case Axis::Z: return {p.x, -p.z, p.y};
    }
    return p;
}

}  // namespace

MeshData box(const BoxDef& def) {
    MeshData mesh;
    glm::vec3 h = def.sizeM * 0.5f;
    glm::vec3 c = def.centreM;
    auto p = [&](float x, float y, float z) { return c + glm::vec3(x * h.x, y * h.y, z * h.z); };
    // Signs of -1 and 1 pick the corners. Each row runs so that the cross product in addQuad
    // points outwards; reordering one could turn its face inside out.
    const glm::vec3 faces[6][4] = {
        {p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1)},      // +X
        {p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1)},  // -X
        {p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), p(-1, 1, -1)},      // +Y
        {p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1)},  // -Y
        {p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1)},      // +Z
        {p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1)},  // -Z
    };
    for (const auto& face : faces) addQuad(mesh, face, def.colour);
    return mesh;
}

MeshData cylinder(const CylinderDef& def) {
    MeshData mesh;
    int segments = std::clamp(def.segments, 3, 256);
    float half = def.lengthM * 0.5f;
    // The remainder brings the last point back to angle 0 exactly: with 12 segments, point 12 is
    // point 0, so rounding leaves no crack at the seam. The minus on the sine makes rising angles
    // run counter-clockwise seen from +Y, which the corner orders below rely on.
    auto ring = [&](int i, float y) {
        float angle = 2.0f * std::numbers::pi_v<float> * float(i % segments) / float(segments);
        return glm::vec3(def.radiusM * std::cos(angle), y, -def.radiusM * std::sin(angle));
    };
    for (int i = 0; i < segments; ++i) {
        glm::vec3 b0 = ring(i, -half), b1 = ring(i + 1, -half);
        glm::vec3 t0 = ring(i, half), t1 = ring(i + 1, half);
        const glm::vec3 side[4] = {onAxis(b0, def.axis), onAxis(b1, def.axis), onAxis(t1, def.axis),
                                   onAxis(t0, def.axis)};
        addQuad(mesh, side, def.sideColour);
        glm::vec3 top{0.0f, half, 0.0f}, bottom{0.0f, -half, 0.0f};
        addTriangle(mesh, onAxis(top, def.axis), onAxis(t0, def.axis), onAxis(t1, def.axis), def.capColour);
        // The bottom cap takes its rim points in the opposite order to the top, since it is seen
        // from the other side.
        addTriangle(mesh, onAxis(bottom, def.axis), onAxis(b1, def.axis), onAxis(b0, def.axis), def.capColour);
    }
    // Moving comes after the turn onto the axis, so centreM is not turned with it. Normals are
    // unaffected by a move.
    for (Vertex& v : mesh.vertices) v.position += def.centreM;
    return mesh;
}

MeshData plane(const PlaneDef& def) {
    MeshData mesh;
    int nx = std::clamp(def.segmentsX, 1, 1024);
    int nz = std::clamp(def.segmentsZ, 1, 1024);
    glm::vec3 origin = def.centreM - glm::vec3(def.sizeM.x * 0.5f, 0.0f, def.sizeM.y * 0.5f);
    float dx = def.sizeM.x / float(nx), dz = def.sizeM.y / float(nz);
    for (int z = 0; z < nz; ++z) {
        for (int x = 0; x < nx; ++x) {
            // `a` is the cell's corner at low x and high z; going on to +x and then -z makes the
            // face point up. A 10 m side in 5 segments gives 2 m cells starting 5 m before the
            // centre.
            glm::vec3 a = origin + glm::vec3(dx * float(x), 0.0f, dz * float(z + 1));
            const glm::vec3 quad[4] = {a, a + glm::vec3(dx, 0.0f, 0.0f), a + glm::vec3(dx, 0.0f, -dz),
                                       a + glm::vec3(0.0f, 0.0f, -dz)};
            addQuad(mesh, quad, def.colour);
        }
    }
    return mesh;
}

// Carries over vertices and indices only; the part's occluders and draw distance are not copied.
void append(MeshData& into, const MeshData& part, const glm::mat4& transform) {
    auto base = static_cast<std::uint32_t>(into.vertices.size());
    // Keeps normals at right angles to their faces under uneven scaling: stretching x by 2 takes
    // the direction (1, 1, 0) to (0.5, 1, 0), which is then brought back to length 1. Translation
    // plays no part.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    // Grow geometrically: a mesh assembled from thousands of parts would otherwise be copied
    // whole on every append.
    std::size_t needed = into.vertices.size() + part.vertices.size();
    if (needed > into.vertices.capacity()) into.vertices.reserve(std::max(needed, into.vertices.capacity() * 2));
    for (const Vertex& v : part.vertices) {
        glm::vec3 normal = normalMatrix * v.normal;
        float length = glm::length(normal);
        into.vertices.push_back({glm::vec3(transform * glm::vec4(v.position, 1.0f)),
                                 length > 0.0f ? normal / length : v.normal, v.colour});
    }
    std::size_t first = into.indices.size();
    for (std::uint32_t index : part.indices) into.indices.push_back(base + index);
    if (mirrored) {
        // Only the triangles just added are turned round; those already in the mesh keep their
        // winding.
        for (std::size_t i = first; i + 2 < into.indices.size(); i += 3) {
            std::swap(into.indices[i + 1], into.indices[i + 2]);
        }
    }
}

void bakeGroundOcclusion(MeshData& mesh, const GroundOcclusionDef& def) {
    // The floor keeps a fade height of zero from dividing by zero below.
    float fade = std::max(def.fadeHeightM, 1e-4f);
    float strength = std::clamp(def.strength, 0.0f, 1.0f);
    for (Vertex& v : mesh.vertices) {
        // With the default settings a corner 0.5 m up gets a shade of 1 - 0.45 * 0.5 = 0.775, and
        // one at or below the ground gets 0.55. Alpha is left alone. The shade multiplies the
        // colour in place, so a second bake darkens further.
        float height = std::clamp((v.position.y - def.groundYM) / fade, 0.0f, 1.0f);
        float shade = 1.0f - strength * (1.0f - height);
        v.colour = glm::vec4(glm::vec3(v.colour) * shade, v.colour.a);
    }
}

}  // namespace engine::mesh
