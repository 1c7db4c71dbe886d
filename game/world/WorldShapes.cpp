/*
 * Appends simple coloured shapes to a mesh the caller owns, so many shapes can be merged into one.
 * Each shape is given in local coordinates, and its `at` matrix is baked into the vertices as they
 * are added. Flats, cones, balls and gables are built here from triangles, while boxes, posts and
 * discs come from the engine's mesh builder and are copied in by appendPart. Both paths offset new
 * indices by the vertex count already in the mesh, so earlier shapes stay intact.
 */
#include "game/world/WorldShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

namespace game::shapes {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

void triangle(engine::MeshData& mesh, const glm::mat4& at, glm::vec3 a, glm::vec3 b, glm::vec3 c,
              const glm::vec4& colour) {
    a = glm::vec3(at * glm::vec4(a, 1.0f));
    b = glm::vec3(at * glm::vec4(b, 1.0f));
    c = glm::vec3(at * glm::vec4(c, 1.0f));
    // The normal comes from the transformed corners, so it follows whatever `at` does to the face.
    // Corner order decides its side: (0,0,0), (0,0,1), (1,0,0) faces up.
    glm::vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    // Written as a negation so that a NaN length is dropped along with a zero-area triangle,
    // before the division below could put a bad normal in the mesh.
    if (!(length > 0.0f)) return;
    n /= length;
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    // Corners are not shared between triangles, as each face needs its own normal to look flat.
    mesh.vertices.push_back({a, n, colour});
    mesh.vertices.push_back({b, n, colour});
    mesh.vertices.push_back({c, n, colour});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

// Angle 0 points along +z and a quarter turn along +x, so rising angles run counterclockwise seen
// from above.
glm::vec3 around(float angle, float radius, float y) { return {radius * std::sin(angle), y, radius * std::cos(angle)}; }

}  // namespace

void quad(engine::MeshData& mesh, const glm::mat4& at, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
          const glm::vec4& colour) {
    // The split runs from a to c, and each half gets its own normal, so four corners that are not
    // in one plane show a fold there.
    triangle(mesh, at, a, b, c, colour);
    triangle(mesh, at, a, c, d, colour);
}

void appendPart(engine::MeshData& mesh, const engine::MeshData& part, const glm::mat4& at) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const glm::mat3 turn(at);
    for (engine::Vertex v : part.vertices) {
        v.position = glm::vec3(at * glm::vec4(v.position, 1.0f));
        // Normalizing removes the scale left in the matrix, which is right for the uniform scale
        // that frame makes; an uneven scale would tilt the normals.
        v.normal = glm::normalize(turn * v.normal);
        mesh.vertices.push_back(v);
    }
    for (std::uint32_t i : part.indices) mesh.indices.push_back(base + i);
}

glm::vec4 rgba(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

glm::vec4 shade(const glm::vec4& c, float factor) {
    // Factors above 1 brighten until a channel reaches 1: 0.8 times 1.5 stops at 1. Alpha is kept.
    return {std::clamp(c.r * factor, 0.0f, 1.0f), std::clamp(c.g * factor, 0.0f, 1.0f), std::clamp(c.b * factor, 0.0f, 1.0f), c.a};
}

glm::mat4 frame(glm::vec3 positionM, float headingDegrees, float scale) {
    // A point meets these steps in reverse: scale, turn, then move. With position (10, 0, 0),
    // heading 90 and scale 2, the point (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (12, 0,
    // 0).
    glm::mat4 m = glm::translate(glm::mat4(1.0f), positionM);
    m = glm::rotate(m, glm::radians(headingDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::scale(m, glm::vec3(scale));
}

void box(engine::MeshData& mesh, const glm::mat4& at, glm::vec3 centreM, glm::vec3 sizeM, const glm::vec4& colour) {
    appendPart(mesh, engine::mesh::box({.sizeM = sizeM, .centreM = centreM, .colour = colour}), at);
}

void flat(engine::MeshData& mesh, const glm::mat4& at, glm::vec2 centreM, glm::vec2 sizeM, float y,
          const glm::vec4& colour) {
    const glm::vec2 h = sizeM * 0.5f;
    // The second component of centreM and sizeM runs along z. The corners go counterclockwise seen
    // from above, which makes the face point up.
    const glm::vec3 a{centreM.x - h.x, y, centreM.y + h.y}, b{centreM.x + h.x, y, centreM.y + h.y};
    const glm::vec3 c{centreM.x + h.x, y, centreM.y - h.y}, d{centreM.x - h.x, y, centreM.y - h.y};
    quad(mesh, at, a, b, c, d, colour);
}

void post(engine::MeshData& mesh, const glm::mat4& at, glm::vec3 baseM, float radiusM, float heightM, int segments,
          const glm::vec4& colour) {
    engine::mesh::CylinderDef def{.radiusM = radiusM, .lengthM = heightM, .segments = segments,
                                  .axis = engine::mesh::Axis::Y, .centreM = baseM + glm::vec3(0.0f, heightM * 0.5f, 0.0f),
                                  .sideColour = colour, .capColour = shade(colour, 0.9f)};
    appendPart(mesh, engine::mesh::cylinder(def), at);
}

void cone(engine::MeshData& mesh, const glm::mat4& at, glm::vec3 baseM, float radiusM, float heightM, int segments,
          const glm::vec4& colour) {
    // Fewer than three segments would enclose nothing, and zero would draw nothing at all.
    segments = std::clamp(segments, 3, 64);
    const glm::vec3 tip = baseM + glm::vec3(0.0f, heightM, 0.0f);
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTau * float(i) / float(segments), a1 = kTau * float(i + 1) / float(segments);
        const glm::vec3 p0 = baseM + around(a0, radiusM, 0.0f), p1 = baseM + around(a1, radiusM, 0.0f);
        triangle(mesh, at, p0, p1, tip, i % 2 ? colour : shade(colour, 0.92f));
        // The rim points are swapped here so that the base faces down, while the sides above face
        // out.
        triangle(mesh, at, p1, p0, baseM, shade(colour, 0.7f));
    }
}

void ball(engine::MeshData& mesh, const glm::mat4& at, glm::vec3 centreM, float radiusM, float squash,
          const glm::vec4& colour) {
    constexpr int kSegments = 7;
    constexpr int kRings = 4;
    auto point = [&](int ring, int segment) {
        const float polar = std::numbers::pi_v<float> * float(ring) / float(kRings);
        // Every other ring is turned half a segment, which breaks the globe into facets.
        const float azimuth = kTau * (float(segment) + (ring % 2 ? 0.5f : 0.0f)) / float(kSegments);
        // The rings lie at polar angles 0, 45, 90, 135 and 180 degrees, so with radius 1 the
        // second has radius and height 0.71. Squash changes only the height.
        const float r = radiusM * std::sin(polar);
        return centreM + glm::vec3(r * std::sin(azimuth), radiusM * squash * std::cos(polar), r * std::cos(azimuth));
    };
    for (int ring = 0; ring < kRings; ++ring) {
        for (int s = 0; s < kSegments; ++s) {
            const glm::vec4 c = shade(colour, 0.9f + 0.1f * float((s + ring) % 3) / 2.0f);
            const glm::vec3 a = point(ring, s), b = point(ring, s + 1);
            const glm::vec3 d = point(ring + 1, s), e = point(ring + 1, s + 1);
            // At the top a and b are the same pole, and at the bottom d and e are, so those rings
            // need one triangle per segment: 14 there and 28 in the two middle rings make 42.
            if (ring == 0) {
                triangle(mesh, at, a, d, e, c);
            } else if (ring == kRings - 1) {
                triangle(mesh, at, a, d, b, c);
            } else {
                quad(mesh, at, a, d, e, b, c);
            }
        }
    }
}

void gable(engine::MeshData& mesh, const glm::mat4& at, glm::vec2 centreM, glm::vec2 sizeM, float baseY, float riseM,
           const glm::vec4& roof, const glm::vec4& wall) {
    // Eaves stick out a little past the walls, as on a real house.
    const float hx = sizeM.x * 0.5f + 0.3f, hz = sizeM.y * 0.5f + 0.3f;
    // The ridge runs along z above the centre, so the slopes face -x and +x and the wall-coloured
    // triangles close the z ends. A building of 8 by 10 m gets a roof of 8.6 by 10.6 m; turn it
    // with `at` for a ridge the other way.
    const float x = centreM.x, z = centreM.y, top = baseY + riseM;
    const glm::vec3 l0{x - hx, baseY, z - hz}, l1{x - hx, baseY, z + hz};
    const glm::vec3 r0{x + hx, baseY, z - hz}, r1{x + hx, baseY, z + hz};
    const glm::vec3 t0{x, top, z - hz}, t1{x, top, z + hz};
    quad(mesh, at, l0, l1, t1, t0, shade(roof, 0.95f));
    quad(mesh, at, r1, r0, t0, t1, roof);
    triangle(mesh, at, l1, r1, t1, wall);
    triangle(mesh, at, r0, l0, t0, wall);
    // Undersides of the eaves, seen from the street.
    quad(mesh, at, l0, r0, r1, l1, shade(wall, 0.6f));
}

void disc(engine::MeshData& mesh, const glm::mat4& at, glm::vec3 centreM, float radiusM, float thicknessM,
          const glm::vec4& colour) {
    // centreM is the middle of the back face: the half-thickness shift makes the disc grow towards
    // +z, so one 0.03 thick at z = 1 ends at 1.03.
    engine::mesh::CylinderDef def{.radiusM = radiusM, .lengthM = thicknessM, .segments = 10, .axis = engine::mesh::Axis::Z,
                                  .centreM = centreM + glm::vec3(0.0f, 0.0f, thicknessM * 0.5f),
                                  .sideColour = colour, .capColour = colour};
    appendPart(mesh, engine::mesh::cylinder(def), at);
}

}  // namespace game::shapes
