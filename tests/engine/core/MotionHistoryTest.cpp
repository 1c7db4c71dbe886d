/*
 * Checks the poses used for drawing, which lie between the last two physics steps while the live
 * transform jumps from step to step. A tracked car is moved in fixedUpdate, frames of 1/60 s run
 * over steps of 1/50 s, and the time's step blend says where between the two steps to draw. An
 * object that was placed and not moved by a step has to be drawn exactly where it stands.
 */
#include <glm/gtc/matrix_transform.hpp>

#include "CoreFixture.h"

using engine::Component;
using engine::MotionHistory;
using engine::Object;
using engine::testing::CoreTest;

namespace {

// Moves its object in physics steps at a steady speed along +x, as a body moves.
class StepMover : public Component {
public:
    float speedMps = 12.0f;
    float jumpAtX = 1e9f;  // reaching this, it is put 100 m further on (a placement)
    void fixedUpdate() override {
        transform().localPosition.x += speedMps * runtime().time().fixedDeltaTime;
        if (transform().localPosition.x >= jumpAtX) {
            transform().localPosition.x += 100.0f;
            // Puts the threshold out of reach again, so the jump happens once.
            jumpAtX = 1e9f;
        }
    }
};

class MotionTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Creates the runtime that the lines below and the helpers use. The car must be tracked
        // before the first frame, so that its steps are recorded from the beginning.
        start();
        car = &runtime->createObject("Car");
        mover = &car->addComponent<StepMover>();
        runtime->motion().track(*car);
    }
    MotionHistory::Pose drawn(const Object& object) const {
        return runtime->motion().drawnPose(object, runtime->time().stepBlend);
    }
    float drawnX() const { return drawn(*car).position.x; }

    Object* car = nullptr;
    StepMover* mover = nullptr;
};

}  // namespace

TEST_F(MotionTest, TheStepBlendIsHowFarTheFrameRanIntoTheNextStep) {
    // 1/60 s frames over 1/50 s steps: 5 steps in 6 frames, the blend falling by 1/6 a frame.
    const float expected[] = {5.0f / 6, 4.0f / 6, 3.0f / 6, 2.0f / 6, 1.0f / 6, 0.0f, 5.0f / 6};
    for (float blend : expected) {
        // The first frame brings 1/60 s, less than a step, so the blend is (1/60) / (1/50) = 5/6.
        // After the second, 2/60 s less one step leaves 1/75 s, which is 4/6 of a step.
        frame();
        EXPECT_NEAR(runtime->time().stepBlend, blend, 1e-4f);
    }
    runtime->time().timeScale = 0.0f;
    frame(3);
    EXPECT_NEAR(runtime->time().stepBlend, 5.0f / 6, 1e-4f) << "it stands still with the physics";
}

TEST_F(MotionTest, AStepMovedObjectIsDrawnTheSameDistanceFurtherEveryFrameOneStepBehind) {
    // Three frames take two steps, which gives the blend a pose on either side before the
    // measuring starts.
    frame(3);
    float lastLive = car->transform().position().x;
    float lastDrawn = drawnX();
    bool liveStoodStill = false;
    for (int i = 0; i < 30; ++i) {
        frame();
        const float live = car->transform().position().x;
        liveStoodStill |= live == lastLive;
        // 12 m/s over 1/60 s is 0.2 m in each frame, while the live position moves 0.24 m in a
        // frame with a step and not at all in one without.
        EXPECT_NEAR(drawnX() - lastDrawn, 12.0f / 60.0f, 1e-4f) << "frame " << i;
        EXPECT_LE(drawnX(), live);
        EXPECT_GE(drawnX(), live - 12.0f * 0.02f - 1e-4f);
        lastLive = live;
        lastDrawn = drawnX();
    }
    EXPECT_TRUE(liveStoodStill) << "some frames take no step: what the blend smooths over";
}

TEST_F(MotionTest, WhatLiesBelowAStepMovedObjectIsCarriedWithItsDrawnPose) {
    Object& wheel = runtime->createObject("Wheel", car);
    wheel.transform().localPosition = {0.8f, -0.3f, 1.4f};
    car->transform().localRotation = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0));
    frame(4);
    const MotionHistory::Pose carDrawn = drawn(*car);
    // The wheel is not tracked itself. Its drawn place is its local offset turned and moved by the
    // car's drawn pose, not by the live one.
    const glm::vec3 expected = carDrawn.position + carDrawn.rotation * wheel.transform().localPosition;
    EXPECT_LT(glm::distance(drawn(wheel).position, expected), 1e-5f);
    const glm::mat4 matrix = runtime->motion().drawnMatrix(wheel, runtime->time().stepBlend);
    EXPECT_LT(glm::distance(glm::vec3(matrix[3]), expected), 1e-5f);
    // After four frames the blend is 2/6, so the car is drawn 4/6 of a 0.24 m step behind, about
    // 0.16 m.
    EXPECT_GT(glm::distance(expected, wheel.transform().position()), 0.01f) << "drawn behind the simulation";
}

TEST_F(MotionTest, PlacedObjectsAreDrawnWhereTheyStand) {
    const auto drawnIsLive = [&](const Object& object) {
        return glm::distance(drawn(object).position, object.transform().position()) < 1e-6f;
    };
    Object& still = runtime->createObject("Untracked");
    still.addComponent<StepMover>();
    frame(1);
    EXPECT_TRUE(drawnIsLive(still)) << "not tracked";
    Object& late = runtime->createObject("TrackedLate");
    runtime->motion().track(late);
    EXPECT_TRUE(drawnIsLive(late)) << "no step yet";

    frame(3);
    ASSERT_FALSE(drawnIsLive(*car));
    car->transform().localPosition.z = 5.0f;  // by per-frame code, after the steps
    // The live pose no longer matches what the last step left, so blending stops and the new place
    // is drawn at once.
    EXPECT_TRUE(drawnIsLive(*car)) << "moved since the step";
    frame(3);
    ASSERT_FALSE(drawnIsLive(*car)) << "blended again from the next step on";

    // A step covers 0.24 m, so the next one passes the threshold and the car lands 100 m ahead. A
    // blend across that jump would draw it many metres behind, far outside the 1 m allowed below.
    mover->jumpAtX = car->transform().position().x + 0.1f;
    for (int i = 0; i < 6; ++i) {
        frame();
        EXPECT_GT(drawnX(), car->transform().position().x - 1.0f) << "never drawn half-way through a jump";
    }
}

TEST_F(MotionTest, APausedGameKeepsItsPicture) {
    // Leaves the blend at 1/6, so time stops with the car drawn between two steps, where a slip to
    // either of them would show.
    frame(5);
    const float before = drawnX();
    runtime->time().timeScale = 0.0f;
    frame(4);
    EXPECT_FLOAT_EQ(drawnX(), before);
}
