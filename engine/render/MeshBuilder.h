#pragma once

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

// Builders for the low-poly pieces that content generators assemble into cars, roads and
// buildings. Every builder emits separate corners per face (flat shading) and counter-clockwise
// front faces seen from outside.
namespace engine::mesh {

enum class Axis { X, Y, Z };

struct BoxDef {
    glm::vec3 sizeM{1.0f};
    glm::vec3 centreM{0.0f};
    glm::vec4 colour{1.0f};
};

// A closed cylinder around `axis` through `centreM`; the default lies along X, as a wheel does.
struct CylinderDef {
    float radiusM = 0.5f;
    float lengthM = 0.3f;
    int segments = 12;  // clamped to 3..256
    Axis axis = Axis::X;
    glm::vec3 centreM{0.0f};
    glm::vec4 sideColour{1.0f};
    glm::vec4 capColour{1.0f};
};

// A flat grid in the XZ plane facing +Y, centred on `centreM`.
struct PlaneDef {
    glm::vec2 sizeM{10.0f};
    int segmentsX = 1;  // clamped to 1..1024
    int segmentsZ = 1;
    glm::vec3 centreM{0.0f};
    glm::vec4 colour{1.0f};
};

// Darkens corners near the ground: a cheap stand-in for ambient occlusion where walls and
// wheels meet the road. Corners at groundYM get the full strength, fading out at fadeHeightM.
struct GroundOcclusionDef {
    float groundYM = 0.0f;
    float fadeHeightM = 1.0f;
    float strength = 0.45f;  // 0 leaves colours alone, 1 makes ground corners black
};

MeshData box(const BoxDef& def = {});
MeshData cylinder(const CylinderDef& def = {});
MeshData plane(const PlaneDef& def = {});

// Appends `part` moved by `transform`. Normals follow the inverse transpose, and a mirroring
// transform flips the winding so faces still point outwards.
void append(MeshData& into, const MeshData& part, const glm::mat4& transform = glm::mat4(1.0f));

void bakeGroundOcclusion(MeshData& mesh, const GroundOcclusionDef& def = {});

}  // namespace engine::mesh
