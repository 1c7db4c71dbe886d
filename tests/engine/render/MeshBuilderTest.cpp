/*
 * Builds meshes from parameters and judges them by geometric properties such as facing, extents,
 * counts and colours, so vertex order and layout stay free to change. The shape table and both
 * append tests pass their results to one shared helper, which checks each triangle's winding
 * against its stored normals. The remaining tests measure bounds, compare baked colours by height,
 * or corrupt a good mesh to see it refused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

using namespace engine;

namespace {

// The winding of every triangle must agree with its stored normal, and for a closed convex
// shape both must point away from the shape's centre, or back-face culling eats the faces.
void expectOutwardFaces(const MeshData& mesh, glm::vec3 centre, bool closed) {
    // The loop below reads three indices at a time and uses them unchecked, so an invalid mesh
    // must stop here. ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(mesh.valid());
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vertex& a = mesh.vertices[mesh.indices[i]];
        const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
        const Vertex& c = mesh.vertices[mesh.indices[i + 2]];
        // A zero-area triangle normalizes to NaN, and every comparison with NaN fails, so
        // collapsed faces are reported too.
        glm::vec3 wound = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
        for (const Vertex* v : {&a, &b, &c}) {
            // 0.99 allows about 8 degrees. Smooth normals on a 10-sided cylinder would be 18
            // degrees off, a dot of 0.95, and fail.
            EXPECT_GT(glm::dot(wound, v->normal), 0.99f) << "triangle " << i / 3;
        }
        if (closed) {
            glm::vec3 middle = (a.position + b.position + c.position) / 3.0f;
            EXPECT_GT(glm::dot(wound, middle - centre), 0.0f) << "triangle " << i / 3 << " faces inwards";
        }
    }
}

struct ShapeCase {
    std::string name;
    std::function<MeshData()> build;
    // Read only when closed is true; the plane's value has no effect.
    glm::vec3 centre;
    bool closed;
    std::size_t triangles;
};

}  // namespace

TEST(MeshBuilder, ShapesFaceOutwardsWithFlatCornersAndExpectedTriangleCounts) {
    // Cylinders are expected to have four triangles per segment: 10 give 40, and 48 for the pole
    // implies a default of 12. The plane has two per cell, 3 * 2 * 2 = 12.
    const ShapeCase cases[] = {
        {"box", [] { return mesh::box({.sizeM = {2, 1, 4}, .centreM = {1, 2, 3}}); }, {1, 2, 3}, true, 12},
        {"wheel along X", [] { return mesh::cylinder({.segments = 10}); }, {0, 0, 0}, true, 40},
        {"pole along Y", [] { return mesh::cylinder({.lengthM = 3, .axis = mesh::Axis::Y, .centreM = {0, 1.5f, 0}}); },
         {0, 1.5f, 0}, true, 48},
        {"cylinder along Z", [] { return mesh::cylinder({.segments = 3, .axis = mesh::Axis::Z}); }, {0, 0, 0}, true, 12},
        {"segments clamped up to 3", [] { return mesh::cylinder({.segments = -5}); }, {0, 0, 0}, true, 12},
        {"plane 3x2", [] { return mesh::plane({.segmentsX = 3, .segmentsZ = 2}); }, {0, -1, 0}, false, 12},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        MeshData mesh = c.build();
        EXPECT_EQ(mesh.triangleCount(), c.triangles);
        // Flat shading: no corner is shared between faces with different normals.
        EXPECT_LE(mesh.vertices.size(), mesh.indices.size());
        expectOutwardFaces(mesh, c.centre, c.closed);
    }
}

TEST(MeshBuilder, CylinderAxisDecidesItsLength) {
    MeshData wheel = mesh::cylinder({.radiusM = 0.4f, .lengthM = 0.2f, .axis = mesh::Axis::X});
    glm::vec3 low(1e9f), high(-1e9f);
    for (const Vertex& v : wheel.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    EXPECT_NEAR(high.x - low.x, 0.2f, 1e-5f);
    EXPECT_NEAR(high.y - low.y, 0.8f, 1e-5f);
    // A polygonal rim reaches the full diameter only where a corner lies on the axis, hence the
    // looser tolerance.
    EXPECT_NEAR(high.z - low.z, 0.8f, 1e-2f);
}

TEST(MeshBuilder, AppendMovesPartsAndKeepsMirroredFacesOutwards) {
    MeshData car;
    mesh::append(car, mesh::box({.sizeM = {2, 1, 4}}), glm::translate(glm::mat4(1.0f), {0, 1, 0}));
    // A wheel on the other side is often made by mirroring; its faces must not turn inside out.
    glm::mat4 mirrored = glm::scale(glm::translate(glm::mat4(1.0f), {-1, 0.4f, 0}), {-1, 1, 1});
    MeshData wheel = mesh::cylinder({.radiusM = 0.4f, .lengthM = 0.25f});
    // Scaling X by -1 gives a negative determinant, which reverses winding, so append must reverse
    // the index order to compensate.
    mesh::append(car, wheel, mirrored);

    // The split below relies on this count: the box's 12 triangles fill the first 36 indices. Both
    // parts keep all vertices because appended indices refer to the combined array.
    ASSERT_EQ(car.triangleCount(), 12 + wheel.triangleCount());
    MeshData bodyPart, wheelPart;
    bodyPart.vertices = car.vertices;
    bodyPart.indices.assign(car.indices.begin(), car.indices.begin() + 36);
    wheelPart.vertices = car.vertices;
    wheelPart.indices.assign(car.indices.begin() + 36, car.indices.end());
    expectOutwardFaces(bodyPart, {0, 1, 0}, true);
    expectOutwardFaces(wheelPart, {-1, 0.4f, 0}, true);
}

TEST(MeshBuilder, AppendUsesInverseTransposeForUnevenScale) {
    MeshData tall;
    // The inverse transpose shortens the top face's normal to 0.1, so it needs normalizing again
    // to pass the 0.99 check.
    mesh::append(tall, mesh::box(), glm::scale(glm::mat4(1.0f), {1, 10, 1}));
    expectOutwardFaces(tall, {0, 0, 0}, true);
}

TEST(MeshBuilder, GroundOcclusionDarkensCornersNearTheGroundOnly) {
    MeshData building = mesh::box({.sizeM = {4, 10, 4}, .centreM = {0, 5, 0}, .colour = {0.8f, 0.6f, 0.4f, 1}});
    // Corners lie at y = 0 and y = 10. The base gets full strength, 0.8 * (1 - 0.5) = 0.4, while
    // the top is beyond the fade height of 2.
    mesh::bakeGroundOcclusion(building, {.groundYM = 0, .fadeHeightM = 2, .strength = 0.5f});
    for (const Vertex& v : building.vertices) {
        if (v.position.y < 0.01f) {
            EXPECT_NEAR(v.colour.r, 0.4f, 1e-5f);
            EXPECT_NEAR(v.colour.b, 0.2f, 1e-5f);
        } else {
            EXPECT_NEAR(v.colour.r, 0.8f, 1e-5f);
        }
        EXPECT_FLOAT_EQ(v.colour.a, 1.0f);
    }
}

TEST(MeshData, ValidRejectsIndicesThatWouldReadPastTheVertices) {
    MeshData mesh = mesh::box();
    EXPECT_TRUE(mesh.valid());
    MeshData outOfRange = mesh;
    // An index equal to the vertex count is the smallest one out of range.
    outOfRange.indices[5] = std::uint32_t(outOfRange.vertices.size());
    EXPECT_FALSE(outOfRange.valid());
    MeshData partialTriangle = mesh;
    partialTriangle.indices.pop_back();
    EXPECT_FALSE(partialTriangle.valid());
}
