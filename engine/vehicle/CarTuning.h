#pragma once

#include <array>

#include <glm/vec3.hpp>

#include "engine/vehicle/Gearbox.h"

namespace engine {

// Car-local axes as the scene's transforms have them: +X right, +Y up, +Z forward. The body's origin is its centre of mass, so the
// boxes of the body sit above it and the car stays low and hard to tip.
// Wheels in order: front left, front right, rear left, rear right. Front wheels steer, rear
// wheels drive and take the handbrake.
struct CarTuning {
    float massKg = 1200.0f;
    glm::vec3 bodyHalfExtents{0.85f, 0.3f, 2.1f};
    glm::vec3 bodyCentre{0.0f, 0.2f, 0.0f};
    glm::vec3 cabinHalfExtents{0.7f, 0.28f, 1.0f};
    glm::vec3 cabinCentre{0.0f, 0.75f, -0.2f};

    float maxDriveForce = 5200.0f;    // newtons at the driven wheels together
    float maxBrakeForce = 10000.0f;   // newtons, all wheels together
    float frontBrakeShare = 0.6f;
    float handbrakeForce = 14000.0f;  // newtons, rear wheels together
    float powerCapWatts = 110000.0f;  // drive force never exceeds power / speed
    float reverseForceShare = 0.5f;
    float maxReverseSpeedMps = 12.0f;
    // Air drag force = dragCoefficient * speed^2; rolling resistance = share of the weight.
    float dragCoefficient = 0.55f;
    float rollingResistance = 0.015f;

    // Grip and body roll: tyre friction = tyreGrip * handlingBias, roll = rollInfluence / handlingBias^2,
    // so a higher bias corners harder and leans less.
    float handlingBias = 1.0f;
    float tyreGrip = 1.2f;
    float rollInfluence = 0.5f;

    float suspensionRestLengthMeters = 0.35f;
    float suspensionStiffness = 22.0f;  // per wheel, times the car's mass: newtons per metre
    float suspensionCompressionDamping = 4.4f;
    float suspensionReboundDamping = 2.6f;
    float maxSuspensionTravelMeters = 0.3f;
    float maxSuspensionForce = 40000.0f;  // newtons per wheel

    float wheelRadiusMeters = 0.34f;
    std::array<glm::vec3, 4> wheelPositions{
        glm::vec3{-0.8f, 0.0f, 1.3f}, glm::vec3{0.8f, 0.0f, 1.3f},
        glm::vec3{-0.8f, 0.0f, -1.3f}, glm::vec3{0.8f, 0.0f, -1.3f}};

    float maxSteerDegrees = 35.0f;
    float steerSpeedDegreesPerSecond = 240.0f;
    // Steering lock falls linearly to this share of the maximum at highSteerSpeedMps and above.
    float highSpeedSteerShare = 0.35f;
    float highSteerSpeedMps = 40.0f;

    GearboxDef gearbox;
};

// Tuning can come from scene data: a value that is not finite or lies outside what a car can
// sensibly have is replaced by the stock value, so a damaged file gives a stock car, not NaNs.
CarTuning sanitizeTuning(const CarTuning& tuning);

}  // namespace engine
