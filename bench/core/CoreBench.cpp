/*
 * Measures the running cost of the core loop with no drawing or input systems added. Each scene
 * benchmark builds a runtime with a quiet log and fills it with objects. Where there are
 * components, one untimed frame runs first, so the loop sees frames after the start. The last
 * benchmark times a handle lookup alone, with no frames.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0.0f;
    void update() override { angle += runtime().time().deltaTime; }
};

// The counter is the component's own member, held by reference across every suspension, so the
// component must outlive its routine.
engine::Routine Forever(int& ticks) {
    while (true) {
        ++ticks;
        co_await engine::Wait::nextFrame();
    }
}

class Ticker : public engine::Component {
public:
    int ticks = 0;
    void start() override { startRoutine(Forever(ticks)); }
};

struct Quiet {
    engine::Log log;
    Quiet() { log.setQuiet(true); }
};

void BM_EmptySceneFrame(benchmark::State& state) {
    Quiet q;
    engine::Runtime rt({}, q.log);
    for (auto _ : state) rt.frame(1.0f / 60.0f);
}
BENCHMARK(BM_EmptySceneFrame);

void BM_FrameOfObjectsWithOneUpdateEach(benchmark::State& state) {
    Quiet q;
    engine::Runtime rt({}, q.log);
    engine::Object& root = rt.createObject("Root");
    for (int i = 0; i < state.range(0); ++i) rt.createObject("Item", &root).addComponent<Spinner>();
    rt.frame(1.0f / 60.0f);
    for (auto _ : state) rt.frame(1.0f / 60.0f);
    // Counts one item per object per frame: 500 iterations over 1000 objects give 500,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfObjectsWithOneUpdateEach)->Arg(1000);

void BM_RoutineResume(benchmark::State& state) {
    Quiet q;
    engine::Runtime rt({}, q.log);
    for (int i = 0; i < 1000; ++i) rt.createObject("T").addComponent<Ticker>();
    rt.frame(1.0f / 60.0f);
    for (auto _ : state) rt.frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineResume);

void BM_HandleCheck(benchmark::State& state) {
    Quiet q;
    engine::Runtime rt({}, q.log);
    engine::Handle<engine::Object> handle(rt.createObject("A"));
    for (auto _ : state) benchmark::DoNotOptimize(handle.get());
}
BENCHMARK(BM_HandleCheck);

}  // namespace
