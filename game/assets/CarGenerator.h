#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"
#include "game/assets/CarShape.h"

namespace game {

// Where things are on a generated car, in the car's own frame (ground at y = 0).
struct CarLayout {
    // Front left, front right, rear left, rear right: the order the vehicle uses.
    std::array<glm::vec3, 4> wheelCentresM{};
    glm::vec3 interiorCameraM{0.0f};  // the driver's eyes
    glm::vec3 bonnetCameraM{0.0f};    // low on the bonnet, looking ahead
    glm::vec3 steeringWheelM{0.0f};
    float steeringWheelTiltDegrees = 25.0f;  // the rim leans back towards the driver
    // The dashboard needles' pivots and the x rotation their dials lean back by. A needle at
    // rotation (tilt, 180, z) points at z on its dial: 0 at the lower left, clockwise up from
    // there as the driver sees it.
    glm::vec3 revNeedleM{0.0f};
    glm::vec3 speedNeedleM{0.0f};
    float needleTiltDegrees = -15.0f;
    // The body's centre of mass above the ground; the car object sits there, so every part is
    // placed this much lower than in the generated frame.
    float centreOfMassHeightM = 0.35f;
    glm::vec3 bodyHalfExtentsM{0.0f};  // the lower body as a box, for the collider
    glm::vec3 bodyCentreM{0.0f};
    glm::vec3 cabinHalfExtentsM{0.0f};
    glm::vec3 cabinCentreM{0.0f};
};

// The parts of a car, one per material. Vertex colours carry the baked shading (and, for the
// parts that are not painted, their own colour): the body's are greys that the paint multiplies.
struct CarMeshes {
    engine::MeshData body;
    engine::MeshData glass;
    engine::MeshData trim;
    engine::MeshData chrome;
    engine::MeshData headLights;
    engine::MeshData brakeLights;
    engine::MeshData signalLeft;
    engine::MeshData signalRight;
    engine::MeshData interior;  // dashboard, seats, pillars from inside: shown in the driver's view
    engine::MeshData steeringWheel;  // in its own frame: rim in the XY plane, column along +Z
    engine::MeshData needle;  // in its own frame, from the pivot towards the dial's zero mark
};

// The interior, steering wheel and needles are drawn only for a camera this near them (the
// driver's and the bonnet's views): from outside, the windows hide them.
inline constexpr float kCabinSeenWithinM = 1.5f;

// Both expect a shape that went through sanitizeShape.
CarLayout carLayout(const CarShape& shape);
CarMeshes generateCar(const CarShape& shape);

}  // namespace game
