/*
 * Turns the shape fields set from scene data into geometry when the object wakes, and hands the
 * uploaded mesh and a new material to the MeshRenderer beside it. On destruction the mesh goes
 * back to the renderer. The registration at the end ties the field names used in scene data to the
 * members read on waking.
 */
#include "engine/render/ShapeMesh.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void ShapeMesh::awake() {
    RenderSystem* render = runtime().service<RenderSystem>();
    // Without a render service nothing is built and no MeshRenderer is added.
    if (!render) return;
    MeshData data;
    // White vertices leave the material's colour unchanged when the shader multiplies the two.
    glm::vec4 white{1.0f};
    switch (shape) {
        case Shape::Box:
            data = mesh::box({.sizeM = sizeM, .centreM = glm::vec3(0.0f), .colour = white});
            break;
        case Shape::Cylinder:
            // A sizeM of (2, 0.5, 9) gives a cylinder 2 long and 1 across, lying along X; the 9 is
            // ignored.
            data = mesh::cylinder({.radiusM = sizeM.y, .lengthM = sizeM.x, .segments = segments, .axis = mesh::Axis::X,
                                   .centreM = glm::vec3(0.0f), .sideColour = white, .capColour = white});
            break;
        case Shape::Plane:
            data = mesh::plane({.sizeM = {sizeM.x, sizeM.z}, .segmentsX = 1, .segmentsZ = 1,
                                .centreM = glm::vec3(0.0f), .colour = white});
            break;
    }
    MeshRenderer* renderer = object().getComponent<MeshRenderer>();
    if (!renderer) renderer = &object().addComponent<MeshRenderer>();
    renderer->mesh = render->renderer().createMesh(data);
    auto material = std::make_shared<Material>();
    material->colour = {color.r, color.g, color.b, color.a};
    material->emission = emission;
    renderer->material = material;
}

void ShapeMesh::onDestroy() {
    RenderSystem* render = runtime().service<RenderSystem>();
    MeshRenderer* renderer = object().getComponent<MeshRenderer>();
    if (render && renderer && renderer->mesh) render->renderer().destroyMesh(renderer->mesh);
}

void registerShapeMeshType(TypeRegistry& types) {
    types.component<ShapeMesh>("ShapeMesh")
        .field("shape", &ShapeMesh::shape)
        .field("sizeM", &ShapeMesh::sizeM)
        .field("color", &ShapeMesh::color)
        .field("emission", &ShapeMesh::emission)
        .field("segments", &ShapeMesh::segments);
}

}  // namespace engine
