/*
 * Steps a TweenSystem by hand, without a runtime, and checks the values its setters receive, how
 * plays repeat, and when completions fire. update() takes the game time step first and the
 * unscaled step second; in most tests both are equal. Much of the rest concerns changes made from
 * inside callbacks: cancelling or starting tweens while an update is under way. Callbacks capture
 * locals by reference, so the tests keep those alive for as long as they call update().
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Steps both clocks by the same amount, as a frame at time scale 1 does.
void run(TweenSystem& tweens, int frames, float dt) {
    for (int i = 0; i < frames; ++i) tweens.update(dt, dt);
}

TEST(TweenSystem, MovesAlongTheCurveAndLandsExactlyOnTheEnd) {
    TweenSystem tweens;
    // Lies outside the range from 10 to 20, so a setter called too early would be noticed.
    float value = -1.0f;
    tweens.tween(10.0f, 20.0f, [&](float v) { value = v; },
                 {.durationSeconds = 1.0f, .curve = EaseCurve::InQuad});
    EXPECT_EQ(value, -1.0f) << "nothing is set before the first update";
    tweens.update(0.5f, 0.5f);
    // InQuad gives 0.25 at half time: 10 + 0.25 * 10 = 12.5.
    EXPECT_FLOAT_EQ(value, 12.5f);
    tweens.update(0.7f, 0.7f);  // overshooting frame
    // Compared exactly: after 1.2 s of a 1 s tween the setter must get the end value itself,
    // neither beyond it nor a rounding error short.
    EXPECT_EQ(value, 20.0f);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST(TweenSystem, DelayHoldsTheValueUntilItPasses) {
    TweenSystem tweens;
    int calls = 0;
    float value = 0.0f;
    tweens.tween(0.0f, 1.0f, [&](float v) { value = v; ++calls; },
                 {.durationSeconds = 1.0f, .delaySeconds = 0.5f});
    tweens.update(0.25f, 0.25f);
    EXPECT_EQ(calls, 0);
    // The delay ends in the middle of this step. What is left over, 0.75 - 0.5 = 0.25 s, counts
    // towards the play and is not lost until the next frame.
    tweens.update(0.5f, 0.5f);  // 0.25 s into the play
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

// One row of the loop table, for a tween from 0 to 1 whose plays last one second each.
struct LoopCase {
    const char* name;
    int plays;
    TweenLoop loop;
    float endValue;
    float valueAtOneAndAQuarter;  // 1.25 plays in
};

TEST(TweenSystem, LoopsEndWhereTheirLastPlayEnds) {
    // At 1.25 plays a restarting tween is a quarter into its second play, at 0.25, while one going
    // back and forth is on its way back, at 1 - 0.25 = 0.75. A single play is already over and
    // stays on 1. An even number of plays back and forth ends at the start value, an odd number at
    // the end value.
    const LoopCase cases[] = {
        {"restart once", 1, TweenLoop::Restart, 1.0f, 1.0f},
        {"restart three", 3, TweenLoop::Restart, 1.0f, 0.25f},
        {"back and forth twice", 2, TweenLoop::BackAndForth, 0.0f, 0.75f},
        {"back and forth three", 3, TweenLoop::BackAndForth, 1.0f, 0.75f},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        TweenSystem tweens;
        float value = -1.0f;
        int completions = 0;
        tweens.tween(0.0f, 1.0f, [&](float v) { value = v; },
                     {.durationSeconds = 1.0f, .plays = c.plays, .loop = c.loop,
                      .onComplete = [&] { ++completions; }});
        run(tweens, 5, 0.25f);
        EXPECT_FLOAT_EQ(value, c.valueAtOneAndAQuarter);
        // Adds as many seconds as there are plays, so with the 1.25 s already gone the tween is
        // past its end in each case.
        run(tweens, 4 * c.plays, 0.25f);
        EXPECT_FLOAT_EQ(value, c.endValue);
        EXPECT_EQ(completions, 1);
        run(tweens, 8, 0.25f);
        EXPECT_EQ(completions, 1) << "completion fires once";
    }
}

TEST(TweenSystem, OneLongFrameCrossingSeveralLoopsLandsOnTheRightPlay) {
    TweenSystem tweens;
    float value = -1.0f;
    tweens.tween(0.0f, 1.0f, [&](float v) { value = v; },
                 {.durationSeconds = 1.0f, .plays = kTweenForever, .loop = TweenLoop::BackAndForth});
    // Three whole plays fit into 3.25 s, leaving 0.25 of the fourth: 1 - 0.25 = 0.75. The step
    // after it brings the time to 4.25 s, a quarter into the fifth.
    tweens.update(3.25f, 3.25f);  // 4th play runs backwards
    EXPECT_FLOAT_EQ(value, 0.75f);
    tweens.update(1.0f, 1.0f);  // 5th runs forwards
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST(TweenSystem, ForeverKeepsItsPhaseAfterHoursOfFrames) {
    TweenSystem tweens;
    float value = -1.0f;
    const TweenId id = tweens.tween(0.0f, 360.0f, [&](float v) { value = v; },
                                    {.durationSeconds = 2.5f, .plays = kTweenForever});
    // Ten hours at 50 frames a second, then a quarter turn.
    for (int i = 0; i < 10 * 3600 * 50; ++i) tweens.update(0.02f, 0.02f);
    EXPECT_TRUE(tweens.isActive(id));
    // Whole turns, so back near the start angle. A clock left to grow to 36,000 s would
    // round every 0.02 s step by up to 10 % and drift by many turns.
    const float offTurn = std::min(value, 360.0f - value);
    EXPECT_LT(offTurn, 5.0f) << value;
}

TEST(TweenSystem, TimeScaleZeroFreezesOnlyGameTimeTweens) {
    TweenSystem tweens;
    float game = 0.0f;
    float unscaled = 0.0f;
    tweens.tween(0.0f, 1.0f, [&](float v) { game = v; }, {.durationSeconds = 1.0f});
    tweens.tween(0.0f, 1.0f, [&](float v) { unscaled = v; },
                 {.durationSeconds = 1.0f, .clock = TweenClock::Unscaled});
    tweens.update(0.25f, 0.25f);
    // Game time stands still while unscaled time goes on, as in a paused game: 0.25 + 2 * 0.25 =
    // 0.75 for the second tween.
    for (int i = 0; i < 2; ++i) tweens.update(0.0f, 0.25f);
    EXPECT_FLOAT_EQ(game, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
}

TEST(TweenSystem, CancelStopsWithoutCompletion) {
    TweenSystem tweens;
    float value = 0.0f;
    bool completed = false;
    // No duration is given; the value 0.5 after half a second shows that the default is one
    // second.
    const TweenId id = tweens.tween(0.0f, 1.0f, [&](float v) { value = v; },
                                    {.onComplete = [&] { completed = true; }});
    tweens.update(0.5f, 0.5f);
    EXPECT_TRUE(tweens.cancel(id));
    EXPECT_FALSE(tweens.cancel(id)) << "a second cancel finds nothing";
    EXPECT_FALSE(tweens.isActive(id));
    run(tweens, 4, 0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FALSE(completed);
    // An id that was never handed out names no tween, so there is nothing to cancel.
    EXPECT_FALSE(tweens.cancel(TweenId{}));
}

TEST(TweenSystem, CompletionMayCancelAnotherTweenInTheSameUpdate) {
    TweenSystem tweens;
    int laterSteps = 0;
    // Captured by reference and filled in after the first tween is added. That works because no
    // completion runs before update() is called.
    TweenId later;
    tweens.tween(0.0f, 1.0f, [](float) {},
                 {.durationSeconds = 0.1f, .onComplete = [&] { EXPECT_TRUE(tweens.cancel(later)); }});
    later = tweens.tween(0.0f, 1.0f, [&](float) { ++laterSteps; }, {.durationSeconds = 1.0f});
    // The first tween was added first and takes its turn first. It finishes within this step and
    // cancels the other before that one's turn comes.
    tweens.update(0.2f, 0.2f);
    run(tweens, 3, 0.2f);
    EXPECT_EQ(laterSteps, 0) << "a tween cancelled before its turn takes no step";
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST(TweenSystem, CompletionMayCancelItselfAndSettersMayCancelTheirOwnTween) {
    TweenSystem tweens;
    int completions = 0;
    TweenId self;
    self = tweens.tween(0.0f, 1.0f, [](float) {},
                        {.durationSeconds = 0.1f, .onComplete = [&] {
                             ++completions;
                             // The tween counts as finished before its completion runs, so
                             // cancelling it from there finds nothing.
                             EXPECT_FALSE(tweens.cancel(self)) << "already over";
                         }});
    TweenId stopper;
    int stopperSteps = 0;
    bool stopperCompleted = false;
    // The first step of 0.2 s would already finish this 0.1 s tween. Since the setter cancels it
    // during that step, the completion must not follow.
    stopper = tweens.tween(0.0f, 1.0f, [&](float) { ++stopperSteps; tweens.cancel(stopper); },
                           {.durationSeconds = 0.1f, .onComplete = [&] { stopperCompleted = true; }});
    run(tweens, 3, 0.2f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(stopperSteps, 1);
    EXPECT_FALSE(stopperCompleted);
}

TEST(TweenSystem, TweenStartedFromACompletionRunsFromTheNextUpdate) {
    TweenSystem tweens;
    std::vector<std::string> order;
    float second = -1.0f;
    TweenId chained;
    tweens.tween(0.0f, 1.0f, [](float) {},
                 {.durationSeconds = 0.5f, .onComplete = [&] {
                      order.push_back("first done");
                      chained = tweens.tween(0.0f, 1.0f, [&](float v) { second = v; },
                                             {.durationSeconds = 0.5f,
                                              .onComplete = [&] { order.push_back("second done"); }});
                      // The id is valid at once, even though the tween takes its first step in the
                      // next update.
                      EXPECT_TRUE(tweens.isActive(chained));
                  }});
    tweens.update(0.5f, 0.5f);
    EXPECT_EQ(second, -1.0f) << "the new tween waits for the next update";
    EXPECT_EQ(tweens.activeCount(), 1u);
    tweens.update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(second, 0.5f);
    tweens.update(0.25f, 0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"first done", "second done"}));
}

TEST(TweenSystem, ADeadTargetStopsItsTweenSilently) {
    TweenSystem tweens;
    auto target = std::make_shared<float>(0.0f);
    std::weak_ptr<float> watch = target;
    bool completed = false;
    int setterCalls = 0;
    // The setter locks the weak pointer without a check, so it depends on `alive` being asked
    // before each step. `target` is the sole owner, and resetting it makes the next check fail.
    tweens.tween(0.0f, 1.0f, [&](float v) { ++setterCalls; *watch.lock() = v; },
                 {.onComplete = [&] { completed = true; }, .alive = [watch] { return !watch.expired(); }});
    tweens.update(0.25f, 0.25f);
    target.reset();
    run(tweens, 8, 0.25f);  // would dereference a null pointer if the setter ran
    EXPECT_EQ(setterCalls, 1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST(TweenSystem, Vec3TweensEachAxisAndBadDefinitionsAreTamed) {
    TweenSystem tweens;
    glm::vec3 scale(0.0f);
    tweens.tween(glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(1.0f, 2.0f, 1.0f), [&](glm::vec3 v) { scale = v; },
                 {.durationSeconds = 0.5f});
    tweens.update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(scale.x, 0.5f);
    EXPECT_FLOAT_EQ(scale.y, 1.0f);
    // Start and end are equal on this axis, so it must stay at 1 all along.
    EXPECT_FLOAT_EQ(scale.z, 1.0f);

    // Zero or broken durations finish at once on their end value, and never spin forever.
    float instant = 0.0f;
    int completions = 0;
    // Plays without length never use up any time, so repeating them forever would never end. Such
    // a tween therefore takes its end value and completes once, whatever `plays` says.
    tweens.tween(0.0f, 3.0f, [&](float v) { instant = v; },
                 {.durationSeconds = NAN, .delaySeconds = -1.0f, .plays = kTweenForever,
                  .onComplete = [&] { ++completions; }});
    // Without a setter there is nothing to drive, and the returned id tests false.
    EXPECT_FALSE(tweens.tween(0.0f, 1.0f, std::function<void(float)>{}));
    tweens.update(NAN, NAN);
    EXPECT_EQ(instant, 3.0f);
    EXPECT_EQ(completions, 1);
}

TEST(TweenSystem, CancelAllEndsEverythingQuietly) {
    TweenSystem tweens;
    int completions = 0;
    for (int i = 0; i < 3; ++i) tweens.tween(0.0f, 1.0f, [](float) {}, {.onComplete = [&] { ++completions; }});
    tweens.cancelAll();
    // Two seconds, twice the default duration, so surviving tweens would have completed.
    run(tweens, 4, 0.5f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST(TweenSystem, CancelGroupStopsOnlyThatGroupIncludingTweensStartedThisUpdate) {
    TweenSystem tweens;
    int completions = 0;
    auto done = [&] { ++completions; };
    tweens.tween(0.0f, 1.0f, [](float) {}, {.onComplete = done, .group = 7});
    const TweenId other = tweens.tween(0.0f, 1.0f, [](float) {}, {.onComplete = done, .group = 8});
    const TweenId ungrouped = tweens.tween(0.0f, 1.0f, [](float) {}, {.onComplete = done});
    // A completion that starts a tween of the group and stops the group before it joins.
    tweens.tween(0.0f, 0.0f, [](float) {}, {.durationSeconds = 0.0f, .onComplete = [&] {
        tweens.tween(0.0f, 1.0f, [](float) {}, {.onComplete = done, .group = 7});
        // Two are stopped: the one added at the start and the one begun just above, which is still
        // waiting to join the running tweens.
        EXPECT_EQ(tweens.cancelGroup(7), 2);
    }});
    tweens.update(0.1f, 0.1f);
    EXPECT_EQ(tweens.cancelGroup(7), 0) << "nothing of the group is left";
    // The ungrouped tween is still running here, so a result of 0 shows that it is not taken for a
    // member of group 0.
    EXPECT_EQ(tweens.cancelGroup(0), 0) << "group 0 is no group";
    run(tweens, 20, 0.1f);
    EXPECT_EQ(completions, 2) << "the other group and the ungrouped tween still complete";
    EXPECT_FALSE(tweens.isActive(other));
    EXPECT_FALSE(tweens.isActive(ungrouped));
}

}  // namespace
}  // namespace engine
