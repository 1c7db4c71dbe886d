#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "game/assets/CarGenerator.h"
#include "game/assets/CarModelData.h"
#include "game/assets/CarTemplate.h"
#include "tests/game/assets/AssetsFixture.h"
#include "tests/game/assets/MeshChecks.h"

namespace game {
namespace {

using DashboardModel = testing::AssetsTest;

// The point of the needle farthest from its pivot, in the needle's own frame.
glm::vec3 needleTip(const engine::MeshData& needle) {
    glm::vec3 tip{0.0f};
    for (const engine::Vertex& v : needle.vertices)
        if (glm::length(glm::vec2(v.position)) > glm::length(glm::vec2(tip))) tip = v.position;
    return tip;
}

// Every shipped car: the driver sees both needles through the top of the steering wheel, above
// its spokes, and a needle turned by its reading sweeps clockwise from the lower left.
TEST_F(DashboardModel, EveryCarsNeedlesShowThroughTheWheelAndSweepClockwise) {
    for (int i = 0; i < kCarCount; ++i) {
        SCOPED_TRACE(carModelPath(i));
        const CarShape& shape = runtime->assets().load<CarModelData>(carModelPath(i))->safeShape();
        const CarLayout layout = carLayout(shape);
        const CarMeshes meshes = generateCar(shape);
        ASSERT_FALSE(meshes.needle.empty());
        EXPECT_TRUE(testing::wellFormed(meshes.needle));

        const glm::vec3 eye = layout.interiorCameraM;
        const glm::quat wheelRotation = engine::Transform::fromEulerDegrees({layout.steeringWheelTiltDegrees, 0.0f, 0.0f});
        const glm::vec3 wheelNormal = wheelRotation * glm::vec3(0, 0, 1);
        for (const glm::vec3& pivot : {layout.revNeedleM, layout.speedNeedleM}) {
            EXPECT_GT(pivot.z, layout.steeringWheelM.z) << "beyond the wheel";
            EXPECT_LT(pivot.y, eye.y);
            const glm::vec3 sight = pivot - eye;
            const float t = glm::dot(layout.steeringWheelM - eye, wheelNormal) / glm::dot(sight, wheelNormal);
            const glm::vec3 onWheel = glm::inverse(wheelRotation) * (eye + sight * t - layout.steeringWheelM);
            EXPECT_GT(onWheel.y, 0.005f) << "above the hub and spokes";
            EXPECT_LT(glm::length(glm::vec2(onWheel)), 0.15f) << "inside the rim";
        }
        EXPECT_GT(layout.revNeedleM.x, eye.x);
        EXPECT_LT(layout.speedNeedleM.x, eye.x);

        // The driver looks along +z with +x to the right of the screen.
        const glm::vec3 tip = needleTip(meshes.needle);
        const auto pointing = [&](float reading) {
            return engine::Transform::fromEulerDegrees({layout.needleTiltDegrees, 180.0f, reading}) * tip;
        };
        const glm::vec3 zero = pointing(0.0f), quarter = pointing(90.0f), half = pointing(180.0f);
        EXPECT_LT(zero.x, 0.0f);
        EXPECT_LT(zero.y, 0.0f);
        EXPECT_LT(quarter.x, 0.0f) << "a quarter turn on points to the upper left";
        EXPECT_GT(quarter.y, 0.0f);
        EXPECT_GT(half.x, 0.0f) << "half a turn on points to the upper right";
        EXPECT_GT(half.y, 0.0f);
        const glm::vec3 facing = engine::Transform::fromEulerDegrees({layout.needleTiltDegrees, 180.0f, 0.0f}) * glm::vec3(0, 0, 1);
        EXPECT_LT(facing.z, 0.0f) << "the dials face the driver";
        EXPECT_GT(facing.y, 0.0f) << "and lean back towards the eyes above them";
    }
}

}  // namespace
}  // namespace game
