#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "game/assets/CarParts.h"
#include "game/assets/MeshWriter.h"

namespace game::detail {

namespace {
glm::mat3 pitchRotation(float radians) { return glm::mat3(glm::rotate(glm::mat4(1.0f), radians, glm::vec3(1, 0, 0))); }
glm::mat3 roll(float radians) { return glm::mat3(glm::rotate(glm::mat4(1.0f), radians, glm::vec3(0, 0, 1))); }
// A bar from a to b, pushed `inwards` towards the cabin's middle line so it stays under the
// body's own pillars and is only seen from inside. The ends are pulled in by the bar's width so
// its corners cannot poke through the roof.
void beam(MeshWriter& w, glm::vec3 a, glm::vec3 b, glm::vec3 middle, float width, glm::vec4 colour) {
    glm::vec3 along = b - a;
    float length = glm::length(along);
    if (length < width * 3.0f) return;
    along /= length;
    glm::vec3 centre = (a + b) * 0.5f;
    glm::vec3 in = middle - centre;
    in -= along * glm::dot(in, along);
    if (glm::length(in) < 1e-4f) return;
    in = glm::normalize(in);
    // Far enough in that a corner of the square bar stays behind both faces meeting at a pillar.
    centre += in * (width * 0.8f + 0.015f);
    glm::vec3 side = glm::normalize(glm::cross(along, in));
    w.box(centre, {width, length - width * 2.0f, width}, colour, glm::mat3(side, along, in));
}

// The binnacle's face stands this far behind the dashboard's back, towards the driver, and its
// hood reaches this far forward from there.
constexpr float kBinnacleOverhangM = 0.01f;
constexpr float kBinnacleDepthM = 0.08f;
// The needle lies this far off its dial's face.
constexpr float kNeedleLiftM = 0.006f;
constexpr float kNeedleRestDegrees = -45.0f;  // the zero mark, in the dial's own frame
// How far above the wheel's centre the driver's sight to the dials crosses it, at least.
constexpr float kSightAboveHubM = 0.06f;

// A dial's own frame in the car's: the needles' rotation with no reading, so a mark at angle a
// in the dial's XY plane lies where the needle points when its z rotation reads a.
glm::mat3 dialFrame(const CabinPlan& plan) {
    return glm::mat3_cast(engine::Transform::fromEulerDegrees({plan.dialTiltDegrees, 180.0f, 0.0f}));
}

// A round dial: a dark face with a light ring and a tick for every `step` of the reading, red
// from `redFrom` on. Readings are in the needle's degrees.
void dial(MeshWriter& w, const CabinPlan& plan, glm::vec3 centre, float stepDegrees, int ticks, int redFrom) {
    constexpr int kSides = 20;
    const glm::mat3 frame = dialFrame(plan);
    const glm::vec3 facing = frame * glm::vec3(0, 0, 1);
    const float r = plan.dialRadiusM;
    std::vector<glm::vec3> face;
    for (int i = 0; i < kSides; ++i) {
        const float a = 6.2831853f * float(i) / float(kSides);
        face.push_back(centre + frame * glm::vec3(r * std::cos(a), r * std::sin(a), 0.0f));
    }
    w.convex(face, facing, glm::vec4(0.05f, 0.05f, 0.06f, 1.0f));
    const glm::vec4 ring(0.75f, 0.76f, 0.8f, 1.0f);
    for (int i = 0; i < kSides; ++i) {
        const float a = 6.2831853f * (float(i) + 0.5f) / float(kSides);
        const glm::vec3 at = frame * glm::vec3(r * std::cos(a), r * std::sin(a), 0.002f);
        w.box(centre + at, {0.006f, 2.0f * r * std::sin(3.14159265f / kSides) + 0.002f, 0.004f}, ring, frame * roll(a));
    }
    for (int i = 0; i < ticks; ++i) {
        const float a = glm::radians(kNeedleRestDegrees + stepDegrees * float(i));
        const glm::vec3 at = frame * glm::vec3((r - 0.012f) * std::cos(a), (r - 0.012f) * std::sin(a), 0.002f);
        const glm::vec4 colour = i >= redFrom ? glm::vec4(0.95f, 0.15f, 0.1f, 1.0f) : glm::vec4(0.95f, 0.95f, 0.95f, 1.0f);
        w.box(centre + at, {0.013f, 0.004f, 0.003f}, colour, frame * roll(a));
    }
}

}  // namespace

CabinPlan cabinPlan(const CarShape& s, const CarSilhouette& sil) {
    CabinPlan plan;
    const float belt = s.beltHeightM, roof = s.roofHeightM;
    const float cabinHeight = roof - belt;
    plan.driverX = -sil.cabinBaseHalfWidthM * 0.48f;
    // The windscreen's z at the dashboard's top, so the dashboard never pokes through it.
    const float screenRun = sil.cabin.empty() ? s.windscreenLengthM * 0.5f / 0.6f : s.windscreenLengthM;
    plan.dashTopY = belt + std::min(0.12f, cabinHeight * 0.25f);
    plan.dashFrontZ = sil.windscreenZ - screenRun * (plan.dashTopY - belt) / cabinHeight - 0.03f;
    plan.dashBackZ = plan.dashFrontZ - 0.3f;
    const float roofRun = sil.cabin.empty() ? 1.0f : s.roofLengthM;
    const float roofFront = sil.cabin.empty() ? sil.windscreenZ - screenRun : sil.roofFrontZ;
    // The driver sits at arm's length from the dashboard, but never behind the roof's middle.
    plan.seatBackZ = plan.dashBackZ - 0.75f;
    if (!sil.cabin.empty()) plan.seatBackZ = std::max(plan.seatBackZ, roofFront - std::max(0.4f, roofRun * 0.5f));
    plan.eyeM = {plan.driverX, belt + std::min(cabinHeight * 0.62f, 0.42f), plan.seatBackZ + 0.18f};
    // The dials sit at the top of the binnacle, which rises over the dashboard but stays clear
    // of the windscreen above its hood's far end.
    const float hoodFarZ = plan.dashBackZ - kBinnacleOverhangM + kBinnacleDepthM;
    const float screenAtHood = belt + (sil.windscreenZ - hoodFarZ) * cabinHeight / screenRun - 0.03f;
    plan.binnacleTopY = std::max(plan.dashTopY + 0.02f, std::min(plan.dashTopY + 0.1f, screenAtHood));
    const float dialY = plan.binnacleTopY - 0.024f - plan.dialRadiusM;
    const float dialZ = plan.dashBackZ - kBinnacleOverhangM - 0.02f;
    plan.revDialM = {plan.driverX + 0.085f, dialY, dialZ};
    plan.speedDialM = {plan.driverX - 0.085f, dialY, dialZ};
    // The driver reads the dials through the wheel's top, above its hub: in a low cabin, where
    // the dials sit low, the wheel goes down with them.
    const float wheelZ = plan.dashBackZ - 0.08f;
    const float sightAtWheel = plan.eyeM.y + (dialY - plan.eyeM.y) * (wheelZ - plan.eyeM.z) / (dialZ - plan.eyeM.z);
    plan.steeringWheelM = {plan.driverX, std::min(belt + std::min(0.1f, cabinHeight * 0.2f), sightAtWheel - kSightAboveHubM),
                           wheelZ};
    return plan;
}

glm::vec3 needlePivot(const CabinPlan& plan, glm::vec3 dialM) {
    return dialM + dialFrame(plan) * glm::vec3(0.0f, 0.0f, kNeedleLiftM);
}

void addInterior(CarMeshes& meshes, const CarShape& s, const CarSilhouette& sil) {
    MeshWriter w(meshes.interior);
    const CabinPlan plan = cabinPlan(s, sil);
    const float belt = s.beltHeightM, cabinHeight = s.roofHeightM - belt;
    const glm::vec4 colour(s.interiorColour, 1.0f);
    const glm::vec4 seatColour(glm::min(s.interiorColour * 1.6f, glm::vec3(1.0f)), 1.0f);
    const float inner = sil.cabinBaseHalfWidthM - 0.03f;

    // Dashboard, with a darker hood over the gauges in front of the driver.
    w.box({0.0f, (plan.dashTopY + belt - 0.1f) * 0.5f, (plan.dashFrontZ + plan.dashBackZ) * 0.5f},
          {inner * 2.0f, plan.dashTopY - belt + 0.1f, plan.dashFrontZ - plan.dashBackZ}, colour);
    // The binnacle holds the two dials under a hood that stops at its face, so the dials'
    // tops stay in sight from the seat.
    const glm::vec4 binnacle(s.interiorColour * 0.45f, 1.0f);
    const float binnacleBack = plan.dashBackZ - kBinnacleOverhangM;
    const float binnacleBottom = plan.dashTopY - 0.09f;
    w.box({plan.driverX, (binnacleBottom + plan.binnacleTopY) * 0.5f, binnacleBack + kBinnacleDepthM * 0.5f},
          {0.36f, plan.binnacleTopY - binnacleBottom, kBinnacleDepthM}, binnacle);
    w.box({plan.driverX, plan.binnacleTopY + 0.01f, binnacleBack + kBinnacleDepthM * 0.5f}, {0.38f, 0.02f, kBinnacleDepthM},
          binnacle);
    // Speedometer: a tick every 20 km/h to 260. Rev counter: every 1000 rpm to 8000, red from 6000.
    dial(w, plan, plan.speedDialM, 20.0f, 14, 99);
    dial(w, plan, plan.revDialM, 1000.0f / 57.29578f, 9, 6);

    // Front seats: a backrest leaning back and a headrest, both standing out of the floor. An
    // open car shows its seats from outside, where the interior is hidden, so they go with
    // the trim there.
    MeshWriter trim(meshes.trim);
    MeshWriter& seats = sil.cabin.empty() ? trim : w;
    const float seatWidth = std::min(0.48f, inner * 0.8f);
    const float backTop = belt + cabinHeight * 0.55f;
    for (float x : {plan.driverX, -plan.driverX}) {
        const float height = backTop - (belt - 0.2f);
        seats.box({x, (backTop + belt - 0.2f) * 0.5f, plan.seatBackZ}, {seatWidth, height, 0.1f}, seatColour, pitchRotation(-0.2f));
        seats.box({x, backTop + 0.08f, plan.seatBackZ - 0.07f}, {seatWidth * 0.5f, 0.14f, 0.08f}, seatColour,
                  pitchRotation(-0.2f));
        seats.box({x, belt - 0.02f, plan.seatBackZ + 0.25f}, {seatWidth, 0.08f, 0.45f}, seatColour);
    }
    // A rear bench where the cabin has room behind the front seats.
    const float rearZ = (sil.cabin.empty() ? plan.seatBackZ : std::max(sil.deckZ, sil.roofRearZ - 0.1f)) + 0.12f;
    if (!sil.cabin.empty() && plan.seatBackZ - rearZ > 0.55f) {
        const float top = belt + cabinHeight * 0.45f;
        w.box({0.0f, (top + belt - 0.2f) * 0.5f, rearZ}, {inner * 1.8f, top - belt + 0.2f, 0.1f}, seatColour,
              pitchRotation(-0.2f));
    }
    if (sil.cabin.empty()) {
        // Hoops behind the seats of an open car.
        for (float x : {plan.driverX, -plan.driverX})
            trim.box({x, backTop + 0.12f, plan.seatBackZ - 0.18f}, {0.32f, 0.05f, 0.05f},
                     glm::vec4(s.trimColour, 1.0f));
    }

    // Pillars, roof edges and the headlining, seen from the driver's seat: the body's own faces
    // look outwards only, so from inside the cabin would otherwise look open to the sky.
    if (!sil.cabin.empty()) {
        const glm::vec4 lining(glm::min(s.interiorColour * 1.3f + glm::vec3(0.08f), glm::vec3(1.0f)), 1.0f);
        const float pillar = std::clamp(s.widthM * 0.045f, 0.05f, 0.1f) * 0.6f;
        const float hwB = sil.cabinBaseHalfWidthM, hwT = sil.cabinTopHalfWidthM, roof = s.roofHeightM;
        const glm::vec3 middle{0.0f, (belt + roof) * 0.5f, (sil.windscreenZ + sil.deckZ) * 0.5f};
        for (float x : {-1.0f, 1.0f}) {
            beam(w, {x * hwB, belt, sil.windscreenZ}, {x * hwT, roof, sil.roofFrontZ}, middle, pillar, lining);
            beam(w, {x * hwB, belt, sil.deckZ}, {x * hwT, roof, sil.roofRearZ}, middle, pillar, lining);
            for (int k = 1; k < s.windowsPerSide; ++k) {
                float z = sil.roofFrontZ - (sil.roofFrontZ - sil.roofRearZ) * float(s.windowsPerSide - k) / float(s.windowsPerSide);
                beam(w, {x * hwB, belt, z}, {x * hwT, roof, z}, middle, pillar, lining);
            }
        }
        const float roofInside = roof - 0.03f;
        w.box({0.0f, roofInside - 0.01f, (sil.roofFrontZ + sil.roofRearZ) * 0.5f},
              {hwT * 2.0f - 0.06f, 0.02f, std::max(0.05f, sil.roofFrontZ - sil.roofRearZ - 0.04f)}, lining);
    }

    // The steering wheel in its own frame: rim round the Z axis, two spokes and a hub.
    MeshWriter wheel(meshes.steeringWheel);
    const glm::vec4 rim(s.trimColour * 0.8f + glm::vec3(0.02f), 1.0f);
    constexpr int kRimPieces = 12;
    const float radius = 0.17f;
    for (int i = 0; i < kRimPieces; ++i) {
        float a = 6.2831853f * (float(i) + 0.5f) / float(kRimPieces);
        glm::vec3 centre{radius * std::cos(a), radius * std::sin(a), 0.0f};
        wheel.box(centre, {0.03f, 2.0f * radius * std::sin(3.14159265f / kRimPieces) + 0.012f, 0.03f}, rim, roll(a));
    }
    // The spokes and hub sit below the middle, leaving the dials in sight through the top.
    const float spokeY = -0.04f;
    const float spokeHalf = std::sqrt(radius * radius - spokeY * spokeY);
    wheel.box({0.0f, (spokeY - radius) * 0.5f, 0.0f}, {0.03f, radius + spokeY, 0.02f}, rim);
    wheel.box({0.0f, spokeY, 0.0f}, {spokeHalf * 2.0f, 0.03f, 0.02f}, rim);
    wheel.box({0.0f, spokeY, 0.01f}, {0.08f, 0.08f, 0.05f}, rim);

    // The needle in its own frame: from just behind the pivot towards the zero mark, with a cap.
    MeshWriter needle(meshes.needle);
    const glm::vec4 orange(1.0f, 0.42f, 0.08f, 1.0f);
    const float rest = glm::radians(kNeedleRestDegrees);
    const float length = plan.dialRadiusM - 0.008f;
    const glm::vec3 along{std::cos(rest), std::sin(rest), 0.0f};
    needle.box(along * (length * 0.5f - 0.008f), {0.005f, length + 0.016f, 0.003f}, orange, roll(rest - 1.5707963f));
    needle.box({0.0f, 0.0f, 0.003f}, {0.014f, 0.014f, 0.004f}, glm::vec4(0.2f, 0.2f, 0.22f, 1.0f));
}

}  // namespace game::detail
