// Per-frame cost of the engine core: behaviours updating, routines resuming and starting.

#include "platform/core/world.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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

// Creating and destroying many siblings: naming each one and taking it out of its parent's
// list cost the same at any count, so the time per object stays flat from 1,000 to 40,000.
// Arg 1 gives every object the same name (numbered "~2", "~3" ...), 0 a name of its own.
void BM_CreateAndDestroySiblings(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const bool sameName = state.range(1) != 0;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(sameName ? std::string("Crate") : "Crate " + std::to_string(i));
    for (auto _ : state) {
        World world;
        world.log.SetConsole(false);
        for (const std::string& name : names)
            world.CreateObject(name);
        world.DestroySceneObjects();
    }
    state.counters["per_object"] = TimePer(count, state);
}
BENCHMARK(BM_CreateAndDestroySiblings)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({40000, 0})
    ->Args({1000, 1})
    ->Args({40000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace platform

BENCHMARK_MAIN();
