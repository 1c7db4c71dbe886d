/*
 * Checks how the length of a frame turns into scaled time and whole physics steps, and that the
 * runtime's random numbers are seeded. A Recorder on an object named "A" logs its calls, and
 * counting the "A.fixed" events gives the number of steps taken. Frame lengths are passed in
 * explicitly, so the results don't depend on the real clock.
 */
#include "CoreFixture.h"

using engine::testing::CoreTest;
using engine::testing::Recorder;

namespace {
// Only events of an object named "A" count, so a test that uses this must give its recorder that
// name.
int fixedSteps(const std::vector<std::string>& events) {
    return static_cast<int>(std::count(events.begin(), events.end(), "A.fixed"));
}
}  // namespace

struct StepCase {
    float timeScale;
    float frameSeconds;
    int frames;
    int expectedSteps;
};

class FixedStepTest : public CoreTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedStepTest, TakesAsManyPhysicsStepsAsScaledTimeAllows) {
    const StepCase c = GetParam();
    auto& rt = start();
    rt.createObject("A").addComponent<Recorder>();
    rt.frame(0.0f);  // starts the recorder
    take();
    rt.time().timeScale = c.timeScale;
    for (int i = 0; i < c.frames; ++i) rt.frame(c.frameSeconds);
    auto events = take();
    EXPECT_EQ(fixedSteps(events), c.expectedSteps);
    EXPECT_EQ(std::count(events.begin(), events.end(), "A.update"), c.frames);  // per-frame calls always run
}

// A step takes 0.02 s of scaled time. 60 frames of 1/60 s make 1 s, hence 50 steps, and 120 frames
// at half scale come to the same. The single 2 s frame would need 100 steps but stops at 8.
INSTANTIATE_TEST_SUITE_P(Steps, FixedStepTest,
                         ::testing::Values(StepCase{1.0f, 1.0f / 60.0f, 60, 50},  // one second
                                           StepCase{0.0f, 1.0f / 60.0f, 60, 0},   // paused
                                           StepCase{0.5f, 1.0f / 60.0f, 120, 50},
                                           StepCase{1.0f, 0.02f, 10, 10},
                                           StepCase{1.0f, 2.0f, 1, 8}));  // catch-up is bounded

TEST_F(CoreTest, ALoadedScenesPhysicsStepsStartAfreshWhateverTheLastSceneLeftOver) {
    write("scenes/a.json", R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})");
    auto& rt = start({"scenes/a.json"});
    ASSERT_TRUE(rt.loadSceneNow(0));
    // Three 1/60 s frames take two 0.02 s steps and leave 0.01 s over.
    for (int i = 0; i < 3; ++i) rt.frame(1.0f / 60.0f);
    ASSERT_EQ(fixedSteps(take()), 2);
    ASSERT_TRUE(rt.loadSceneNow(0));
    rt.frame(0.0f);  // starts the new scene's recorder
    take();
    // 0.015 s alone is short of a 0.02 s step. With the old 0.01 s added it would be 0.025 s and
    // give one step.
    rt.frame(0.015f);
    EXPECT_EQ(fixedSteps(take()), 0) << "the old scene's 0.01 s was carried over";
    // 0.015 s and 0.005 s add up to one whole step, so time left over within the same scene is
    // kept.
    rt.frame(0.005f);
    EXPECT_EQ(fixedSteps(take()), 1);
}

TEST_F(CoreTest, FrameAdvancesScaledAndUnscaledClocks) {
    auto& rt = start();
    rt.time().timeScale = 0.5f;
    rt.frame(0.1f);
    EXPECT_FLOAT_EQ(rt.time().deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(rt.time().unscaledDeltaTime, 0.1f);
    // The expected value is the float 0.05f because the scaled delta is a float before it reaches
    // the double clock; a plain 0.05 would differ beyond the tolerance.
    EXPECT_DOUBLE_EQ(rt.time().time, 0.05f);
    EXPECT_EQ(rt.time().frameCount, 1u);
}

TEST_F(CoreTest, RandomRangeIsSeededAndExcludesItsMaximum) {
    auto& rt = start();
    // Equal numbers require the same seed, 7, and the same count of draws on both sides, so
    // nothing else may draw from the runtime's generator first.
    engine::Random other(7);
    for (int i = 0; i < 200; ++i) {
        int v = rt.random().range(0, 5);
        EXPECT_EQ(v, other.range(0, 5));
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 5);
    }
    // An empty range returns its minimum.
    EXPECT_EQ(rt.random().range(3, 3), 3);
}
