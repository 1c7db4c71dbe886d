/*
 * Runs tweens through a real Runtime, to check what TweenDriver and the target helpers add to the
 * plain tween system: their place in the frame, the two clocks, and the end of a tween whose
 * target is destroyed. Each test starts tweens through tweens() and then calls frames(), which
 * moves time on in steps of kFrame. Nothing moves between those calls, so expected values follow
 * from the number of frames.
 */
#include "engine/tween/TweenDriver.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenTargets.h"

namespace engine {
namespace {

constexpr float kFrame = 0.1f;

// Writes what it sees in lateUpdate, which runs just before the tween phase.
class ScaleWatcher : public Component {
public:
    std::vector<float> seen;
    void lateUpdate() override { seen.push_back(transform().localScale.x); }
};

class TweenDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_.setQuiet(true);
        runtime_ = std::make_unique<Runtime>(RuntimeConfig{.buildScenes = {"none.json"}}, log_);
        // The runtime takes ownership; driver_ merely points at the system and is valid as long as
        // runtime_ lives.
        driver_ = &runtime_->addSystem(std::make_unique<TweenDriver>());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime_->frame(kFrame);
    }
    TweenSystem& tweens() { return driver_->tweens(); }

    // Declared before runtime_, which is given the log when it is built. Members are destroyed in
    // reverse order, so the log outlives the runtime.
    Log log_;
    std::unique_ptr<Runtime> runtime_;
    TweenDriver* driver_ = nullptr;
};

TEST_F(TweenDriverTest, TweensRunInTheTweenPhaseAfterLateUpdate) {
    Object& text = runtime_->createObject("DriftText");
    text.transform().localScale = glm::vec3(0.0f, 0.0f, 1.0f);
    auto& watcher = text.addComponent<ScaleWatcher>();
    EXPECT_EQ(runtime_->service<TweenDriver>(), driver_);
    // Half a second is five frames, so the scale grows by 0.2 a frame. The watcher runs before
    // each step and sees 0, 0.2, 0.4, 0.6 and 0.8, while the object itself ends on 1.
    tweenLocalScale(tweens(), text, glm::vec3(1.0f), {.durationSeconds = 0.5f});
    frames(5);
    EXPECT_EQ(text.transform().localScale, glm::vec3(1.0f));
    ASSERT_EQ(watcher.seen.size(), 5u);
    EXPECT_FLOAT_EQ(watcher.seen[0], 0.0f) << "lateUpdate comes before this frame's tween step";
    EXPECT_FLOAT_EQ(watcher.seen[4], 0.8f);
}

TEST_F(TweenDriverTest, TimeScaleZeroFreezesGameTimeTweensOnly) {
    Object& panel = runtime_->createObject("Panel");
    Object& menu = runtime_->createObject("Menu");
    tweenLocalPositionAxis(tweens(), panel, 0, 100.0f, {.durationSeconds = 1.0f});
    tweenLocalPositionAxis(tweens(), menu, 1, 100.0f, {.durationSeconds = 1.0f, .clock = TweenClock::Unscaled});
    runtime_->time().timeScale = 0.0f;
    frames(5);
    EXPECT_FLOAT_EQ(panel.transform().localPosition.x, 0.0f);
    // Five frames of 0.1 s are half of the unscaled tween's second, so it stands at 50 of 100.
    EXPECT_FLOAT_EQ(menu.transform().localPosition.y, 50.0f);
    EXPECT_FLOAT_EQ(menu.transform().localPosition.x, 0.0f) << "only the tweened axis moves";
}

TEST_F(TweenDriverTest, ADestroyedTargetEndsItsTweenWithoutCompletion) {
    Object& marker = runtime_->createObject("Checkpoint");
    bool completed = false;
    bool othersAlive = true;
    tweenLocalScale(tweens(), marker, glm::vec3(2.0f),
                    {.durationSeconds = 1.0f, .onComplete = [&] { completed = true; },
                     .alive = [&] { return othersAlive; }});
    frames(2);
    runtime_->destroy(marker);
    // Two seconds, longer than the tween, so a completion that was still pending would have fired
    // by now.
    frames(20);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens().activeCount(), 0u);

    // The caller's own alive check still counts.
    Object& other = runtime_->createObject("Other");
    tweenLocalScale(tweens(), other, glm::vec3(2.0f), {.durationSeconds = 1.0f, .alive = [&] { return othersAlive; }});
    frames(1);
    othersAlive = false;
    frames(1);
    EXPECT_EQ(tweens().activeCount(), 0u);
    // One frame took it a tenth of the way from 1 to 2. The check turned false before the second
    // frame, so that step was not taken.
    EXPECT_FLOAT_EQ(other.transform().localScale.x, 1.1f);
}

TEST_F(TweenDriverTest, AliveWhileGuardsAnyHandledTarget) {
    Object& hud = runtime_->createObject("Hud");
    auto& watcher = hud.addComponent<ScaleWatcher>();
    Handle<ScaleWatcher> target(watcher);
    int steps = 0;
    // Steps are counted apart from `seen`, because the watcher's own lateUpdate adds entries to
    // that list too.
    tweens().tween(0.0f, 1.0f, [target, &steps](float v) { ++steps; target->seen.push_back(v); },
                   aliveWhile(TweenDef{.durationSeconds = 1.0f}, target));
    frames(2);
    runtime_->destroy(watcher);
    frames(3);  // the setter would dereference an empty handle if it ran
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenDriverTest, ASpinAboutTheVerticalAxisRestartsEachTurn) {
    Object& marker = runtime_->createObject("Checkpoint");
    marker.transform().setLocalEulerDegrees(glm::vec3(0.0f, 30.0f, 0.0f));
    tweenYawBy(tweens(), marker, 360.0f, {.durationSeconds = 2.5f, .plays = kTweenForever});
    frames(5);  // a fifth of a turn
    // Half a second of 2.5 is a fifth of 360, or 72 degrees, on top of the 30 it started from.
    EXPECT_NEAR(marker.transform().eulerDegrees().y, 102.0f, 0.01f);
    frames(20);  // one whole turn: back on the start angle, and the next turn starts from it
    EXPECT_NEAR(marker.transform().eulerDegrees().y, 30.0f, 0.01f);
    frames(5);
    EXPECT_NEAR(marker.transform().eulerDegrees().y, 102.0f, 0.01f);
}

TEST_F(TweenDriverTest, BackAndForthAlongTheLocalVerticalEndsWhereItBegan) {
    Object& arrow = runtime_->createObject("Arrow");
    // Each play lasts one second: the first goes up to 1.5, the second comes back to 0.
    tweenLocalPositionAxis(tweens(), arrow, 1, 1.5f, {.durationSeconds = 1.0f, .plays = 2, .loop = TweenLoop::BackAndForth});
    frames(10);
    EXPECT_FLOAT_EQ(arrow.transform().localPosition.y, 1.5f);
    frames(10);
    EXPECT_FLOAT_EQ(arrow.transform().localPosition.y, 0.0f);
    // Axes are numbered 0 to 2, so 3 is refused with an id that tests false.
    EXPECT_FALSE(tweenLocalPositionAxis(tweens(), arrow, 3, 1.0f));
}

}  // namespace
}  // namespace engine
