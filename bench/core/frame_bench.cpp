// Per-frame cost of the engine core: behaviours updating, routines resuming and starting.

#include "platform/core/world.h"

#include <benchmark/benchmark.h>

namespace platform {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct EmptyUpdate : Component {
    void Update() override {}
};

struct Host : Component {};

Routine EveryFrame() {
    for (;;)
        co_await NextFrame();
}

Routine WaitOnce() {
    co_await NextFrame();
}

// Seconds per item (printed with its unit, e.g. "2.1ns").
benchmark::Counter TimePer(double itemsPerIteration, const benchmark::State& state) {
    return benchmark::Counter(itemsPerIteration * static_cast<double>(state.iterations()),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameWithEmptyUpdates(benchmark::State& state) {
    World world;
    world.log.SetConsole(false);
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        world.CreateObject("Behaviour").AddComponent<EmptyUpdate>();
    world.Step(FRAME); // Start calls
    for (auto _ : state)
        world.Step(FRAME);
    state.counters["per_behaviour"] = TimePer(count, state);
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Arg(1000)->Arg(10000);

void BM_ResumeWaitingRoutines(benchmark::State& state) {
    World world;
    world.log.SetConsole(false);
    Host& host = world.CreateObject("Host").AddComponent<Host>();
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        (void)host.StartRoutine(EveryFrame());
    world.Step(FRAME);
    for (auto _ : state)
        world.Step(FRAME);
    state.counters["per_resume"] = TimePer(count, state);
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(1000)->Arg(10000);

// Starting (frame allocation, first run up to the wait); the batch then runs out untimed.
void BM_StartRoutine(benchmark::State& state) {
    World world;
    world.log.SetConsole(false);
    Host& host = world.CreateObject("Host").AddComponent<Host>();
    constexpr int BATCH = 1000;
    for (auto _ : state) {
        for (int i = 0; i < BATCH; ++i)
            benchmark::DoNotOptimize(host.StartRoutine(WaitOnce()));
        state.PauseTiming();
        world.Step(FRAME);
        world.Step(FRAME);
        state.ResumeTiming();
    }
    state.counters["per_start"] = TimePer(BATCH, state);
}
BENCHMARK(BM_StartRoutine);

} // namespace
} // namespace platform

BENCHMARK_MAIN();
