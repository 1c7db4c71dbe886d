#pragma once

#include <glm/glm.hpp>

#include "game/assets/CarGenerator.h"
#include "game/assets/CarSilhouette.h"

// The generators of a car's smaller parts, split from the body's so each file stays readable.
namespace game::detail {

// Where the driver sits, worked out once for the interior, the camera point and the wheel.
struct CabinPlan {
    float driverX = 0.0f;
    float seatBackZ = 0.0f;  // front seats' backrests
    float dashFrontZ = 0.0f, dashBackZ = 0.0f;
    float dashTopY = 0.0f;
    glm::vec3 eyeM{0.0f};
    glm::vec3 steeringWheelM{0.0f};
    float steeringTiltDegrees = 25.0f;
    // The rev counter (left) and the speedometer (right) behind the wheel, their faces leaning
    // back towards the driver's eyes by the dial tilt.
    glm::vec3 revDialM{0.0f}, speedDialM{0.0f};
    float binnacleTopY = 0.0f;  // under the windscreen, however steep
    float dialRadiusM = 0.062f;
    float dialTiltDegrees = -15.0f;
};

CabinPlan cabinPlan(const CarShape& shape, const CarSilhouette& sil);
// Bumpers, grille, lights, mirrors, spoilers and the extras the shape asks for.
void addDetails(CarMeshes& meshes, const CarShape& shape, const CarSilhouette& sil);
// Where a needle turns: just in front of its dial's face.
glm::vec3 needlePivot(const CabinPlan& plan, glm::vec3 dialM);
// Seats, dashboard with its two dials and needle, and the steering wheel.
void addInterior(CarMeshes& meshes, const CarShape& shape, const CarSilhouette& sil);

}  // namespace game::detail
