#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "game/assets/CarParts.h"
#include "game/assets/MeshWriter.h"

namespace game::detail {

namespace {
glm::mat3 pitch(float radians) { return glm::mat3(glm::rotate(glm::mat4(1.0f), radians, glm::vec3(1, 0, 0))); }
glm::mat3 roll(float radians) { return glm::mat3(glm::rotate(glm::mat4(1.0f), radians, glm::vec3(0, 0, 1))); }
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
    plan.seatBackZ = std::min(roofFront - std::clamp(roofRun * 0.5f, 0.35f, 0.75f), plan.dashBackZ - 0.6f);
    plan.eyeM = {plan.driverX, belt + cabinHeight * 0.66f, plan.seatBackZ + 0.18f};
    plan.steeringWheelM = {plan.driverX, belt + std::min(0.1f, cabinHeight * 0.2f), plan.dashBackZ - 0.08f};
    return plan;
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
    w.box({plan.driverX, plan.dashTopY + 0.025f, plan.dashBackZ + 0.08f}, {0.36f, 0.05f, 0.16f},
          glm::vec4(s.interiorColour * 0.6f, 1.0f));

    // Front seats: a backrest leaning back and a headrest, both standing out of the floor.
    const float seatWidth = std::min(0.48f, inner * 0.8f);
    const float backTop = belt + cabinHeight * 0.55f;
    for (float x : {plan.driverX, -plan.driverX}) {
        const float height = backTop - (belt - 0.2f);
        w.box({x, (backTop + belt - 0.2f) * 0.5f, plan.seatBackZ}, {seatWidth, height, 0.1f}, seatColour, pitch(-0.2f));
        w.box({x, backTop + 0.08f, plan.seatBackZ - 0.07f}, {seatWidth * 0.5f, 0.14f, 0.08f}, seatColour, pitch(-0.2f));
        w.box({x, belt - 0.02f, plan.seatBackZ + 0.25f}, {seatWidth, 0.08f, 0.45f}, seatColour);
    }
    // A rear bench where the cabin has room behind the front seats.
    const float rearZ = (sil.cabin.empty() ? plan.seatBackZ : std::max(sil.deckZ, sil.roofRearZ - 0.1f)) + 0.12f;
    if (!sil.cabin.empty() && plan.seatBackZ - rearZ > 0.55f) {
        const float top = belt + cabinHeight * 0.45f;
        w.box({0.0f, (top + belt - 0.2f) * 0.5f, rearZ}, {inner * 1.8f, top - belt + 0.2f, 0.1f}, seatColour,
              pitch(-0.2f));
    }
    if (sil.cabin.empty()) {
        // Hoops behind the seats of an open car.
        for (float x : {plan.driverX, -plan.driverX})
            w.box({x, backTop + 0.12f, plan.seatBackZ - 0.18f}, {0.32f, 0.05f, 0.05f},
                  glm::vec4(s.trimColour, 1.0f));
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
    wheel.box({0.0f, -radius * 0.45f, 0.0f}, {0.03f, radius * 0.9f, 0.02f}, rim);
    wheel.box({0.0f, 0.0f, 0.0f}, {radius * 1.8f, 0.03f, 0.02f}, rim);
    wheel.box({0.0f, 0.0f, 0.01f}, {0.08f, 0.08f, 0.05f}, rim);
}

}  // namespace game::detail
