/*
 * Checks when a component's coroutines resume within a frame and what stops them. The small
 * routines at the top write notes into the same Recorder that logs the component's lifecycle
 * calls, so a single ordered event list shows how the two interleave. The fixture starts a runtime
 * with one object "R" and discards its opening events; a test then starts a routine, advances
 * frames by hand and compares what was logged. Reading the list drains it, so an expectation
 * covers only what happened since the previous read.
 */
#include "CoreFixture.h"

using engine::Object;
using engine::Routine;
using engine::Wait;
using engine::testing::CoreTest;
using engine::testing::Recorder;
using Events = std::vector<std::string>;

namespace {
Routine Frames(Recorder& r, int count) {
    for (int i = 0; i < count; ++i) {
        r.note("tick" + std::to_string(i));
        co_await Wait::nextFrame();
    }
    r.note("done");
}
Routine Seconds(Recorder& r, double seconds) {
    co_await Wait::seconds(seconds);
    r.note("waited");
}
Routine EndOfFrames(Recorder& r) {
    for (int i = 0; i < 2; ++i) {
        co_await Wait::endOfFrame();
        r.note("eof" + std::to_string(i));
    }
}
Routine Child(Recorder& r) {
    r.note("child-begin");
    co_await Wait::nextFrame();
    r.note("child-end");
}
Routine Parent(Recorder& r) {
    r.note("parent-begin");
    // Awaiting runs Child at once up to its own first wait, and Parent goes on in the same frame
    // in which Child ends.
    co_await Child(r);
    r.note("parent-end");
}
}  // namespace

class RoutineTest : public CoreTest {
protected:
    Recorder* recorder = nullptr;
    Object* object = nullptr;
    void SetUp() override {
        CoreTest::SetUp();
        start();
        object = &runtime->createObject("R");
        recorder = &object->addComponent<Recorder>();
        // One frame lets the creation events and the first update pass, and take() drops them, so
        // the tests begin with an empty list.
        frame();
        take();
    }
    // Every event but the physics steps, which do not come every 1/60 s frame.
    std::vector<std::string> withoutSteps() {
        std::vector<std::string> out;
        for (auto& e : take()) {
            if (!e.ends_with(".fixed")) out.push_back(e);
        }
        return out;
    }
    // Lifecycle events such as "R.disable" are kept along with the routine's notes; only the
    // per-frame calls are filtered out.
    std::vector<std::string> notes() {
        std::vector<std::string> out;
        for (auto& e : take()) {
            if (e.ends_with(".update") || e.ends_with(".late") || e.ends_with(".fixed")) continue;
            out.push_back(e);
        }
        return out;
    }
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOncePerFrameAfterTheUpdates) {
    recorder->startRoutine(Frames(*recorder, 2));
    EXPECT_EQ(notes(), (Events{"R.tick0"}));
    frame();
    // Resumed after every update and before the late updates.
    EXPECT_EQ(withoutSteps(), (Events{"R.update", "R.tick1", "R.late"}));
    frame();
    EXPECT_EQ(notes(), (Events{"R.done"}));
    frame();
    EXPECT_TRUE(notes().empty());
}

TEST_F(RoutineTest, SecondsAreGameTimeAndStopAtTimeScaleZero) {
    recorder->startRoutine(Seconds(*recorder, 0.5));
    runtime->time().timeScale = 0.0f;
    // 120 frames are 2 s of unscaled time, four times the wait, yet none of it counts at scale 0.
    frame(120);
    EXPECT_TRUE(notes().empty());
    runtime->time().timeScale = 1.0f;
    frame(29);  // 29/60 s < 0.5 s
    EXPECT_TRUE(notes().empty());
    // Now 31 frames have run at scale 1, about 0.517 s. The sum reaches 0.5 s around frame 30,
    // where float rounding could tip it either way.
    frame(2);
    EXPECT_EQ(notes(), (Events{"R.waited"}));
}

TEST_F(RoutineTest, EndOfFrameWaitsResumeAfterTheLateUpdateOfTheSameAndThenTheNextFrame) {
    recorder->startRoutine(EndOfFrames(*recorder));
    EXPECT_TRUE(notes().empty());
    frame();
    EXPECT_EQ(withoutSteps(), (Events{"R.update", "R.late", "R.eof0"}));
    frame();
    EXPECT_EQ(withoutSteps(), (Events{"R.update", "R.late", "R.eof1"}));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
    recorder->startRoutine(Parent(*recorder));
    EXPECT_EQ(notes(), (Events{"R.parent-begin", "R.child-begin"}));
    frame();
    EXPECT_EQ(notes(), (Events{"R.child-end", "R.parent-end"}));
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesForGood) {
    recorder->startRoutine(Frames(*recorder, 5));
    take();
    // Both calls come before the next frame, so being active again by then doesn't revive the
    // routine: tick1 is missing from the events.
    object->setActive(false);
    object->setActive(true);
    frame(3);
    EXPECT_EQ(notes(), (Events{"R.disable", "R.enable"}));
}

TEST_F(RoutineTest, DisablingTheComponentLeavesItsRoutinesRunning) {
    recorder->startRoutine(Frames(*recorder, 2));
    recorder->setEnabled(false);
    take();
    frame();
    EXPECT_EQ(notes(), (Events{"R.tick1"}));
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
    recorder->startRoutine(Frames(*recorder, 5));
    runtime->destroy(*object);
    // This drops only tick0. The disable and destroy events arrive during the frames below,
    // because destruction is deferred.
    take();
    frame(3);
    EXPECT_EQ(notes(), (Events{"R.disable", "R.destroy"}));
}

TEST_F(RoutineTest, InvokeCallsTheOperationAfterTheDelayOfGameTime) {
    recorder->invoke("Ping", 1.0f);
    frame(59);
    EXPECT_TRUE(notes().empty());
    frame(2);
    EXPECT_EQ(notes(), (Events{"R.Ping"}));
    // A further second passes in silence, which shows that the call is made once and doesn't
    // repeat.
    frame(60);
    EXPECT_TRUE(notes().empty());
}

TEST_F(RoutineTest, InvokeOnAComponentDestroyedMeanwhileDoesNothing) {
    recorder->invoke("Ping", 0.1f);
    // Only the component goes; its object stays. The 30 frames that follow last 0.5 s, well past
    // the 0.1 s delay.
    runtime->destroy(*recorder);
    frame(30);
    EXPECT_EQ(notes(), (Events{"R.disable", "R.destroy"}));
}

TEST_F(RoutineTest, NamedMessageReachesTheNamedObjectWithItsText) {
    EXPECT_TRUE(runtime->sendMessage("R", "Answer", "ok"));
    EXPECT_FALSE(runtime->sendMessage("Nobody", "Answer", "ok"));
    EXPECT_FALSE(runtime->sendMessage("R", "Ping", "ok"));  // takes no text
    EXPECT_EQ(notes(), (Events{"R.Answer(ok)"}));
}
