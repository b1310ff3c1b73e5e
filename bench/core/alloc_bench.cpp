// Heap allocations in a steady-state frame: behaviours updating, routines waiting on time and
// on the next frame, delayed calls pending. None of it should touch the heap.

#include "platform/core/world.h"
#include "tests/support/counting_allocator.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace platform {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct Walker : Component {
    float distance = 0;
    void Update() override { distance += world().time().deltaTime(); }
    void FixedUpdate() override { distance *= 0.999f; }
};

// Does no work of its own; it only owns the routines and delayed calls.
struct Host : Component {};

Routine Pulse(float seconds) {
    for (;;)
        co_await WaitSeconds(seconds);
}

Routine EveryFrame() {
    for (;;)
        co_await NextFrame();
}

Routine RealPulse(float seconds) {
    for (;;)
        co_await WaitRealSeconds(seconds);
}

// The predicate keeps the raw pointer, so the walker must outlive the routine.
Routine UntilWalked(const Walker* w, float distance) {
    for (;;) {
        co_await WaitUntil([w, distance] { return w->distance > distance; });
        // Puts a frame between passes, so a predicate that stays true cannot spin the loop within
        // one frame.
        co_await NextFrame();
    }
}

// Starts disabled and stays so: it waits for its Start every frame.
struct Dormant : Component {
    void Update() override {}
};

void BM_SteadyStateFrameAllocations(benchmark::State& state) {
    const std::uint64_t atSetup = test_support::HeapAllocations();
    World world;
    world.log.SetConsole(false);
    Walker* first = nullptr;
    for (int i = 0; i < 1000; ++i) {
        Walker& w = world.CreateObject("Walker").AddComponent<Walker>();
        if (!first) first = &w;
    }
    for (int i = 0; i < 10; ++i)
        world.CreateObject("Dormant").AddComponent<Dormant>().SetEnabled(false);
    Host& host = world.CreateObject("Host").AddComponent<Host>();
    // Periods run from 0.05 to 0.14 seconds, ten routines on each, so wake-ups fall on different
    // frames.
    for (int i = 0; i < 100; ++i)
        (void)host.StartRoutine(Pulse(0.05f + 0.01f * static_cast<float>(i % 10)));
    for (int i = 0; i < 20; ++i)
        (void)host.StartRoutine(EveryFrame());
    for (int i = 0; i < 10; ++i)
        (void)host.StartRoutine(RealPulse(0.1f));
    // Distance grows by about 1/60 a frame at most, so 1e6 is not reached and the predicate is
    // polled throughout.
    for (int i = 0; i < 10; ++i)
        (void)host.StartRoutine(UntilWalked(first, 1e6f));
    for (int i = 0; i < 10; ++i)
        host.Invoke("Later", 1e6f, [] {});
    // 120 frames are 2 seconds of game time, enough for the slowest 0.14 second pulse to repeat
    // over ten times.
    for (int i = 0; i < 120; ++i)
        world.Step(FRAME); // warm up: every buffer at its working size
    // Building the world has to allocate, so an unchanged count means the counter is not linked in
    // and a result of zero would prove nothing.
    if (test_support::HeapAllocations() == atSetup) {
        state.SkipWithError("the allocation counter saw nothing: operator new is not replaced");
        return;
    }

    // Read after the warm-up, which keeps setup allocations out of the result.
    const std::uint64_t before = test_support::HeapAllocations();
    for (auto _ : state)
        world.Step(FRAME);
    const std::uint64_t after = test_support::HeapAllocations();
    // An average: 5 allocations over 1000 frames show as 0.005, so even rare buffer growth gives a
    // nonzero figure.
    state.counters["allocs_per_frame"] = static_cast<double>(after - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyStateFrameAllocations);

} // namespace
} // namespace platform

BENCHMARK_MAIN();
