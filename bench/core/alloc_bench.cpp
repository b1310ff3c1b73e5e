// Heap allocations in a steady-state frame: behaviours updating, routines waiting on time and
// on the next frame, delayed calls pending. None of it should touch the heap.

#include "platform/core/world.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> allocations{0};

void* Allocate(std::size_t size, std::size_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                                : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}
} // namespace

void* operator new(std::size_t size) {
    return Allocate(size, 0);
}
void* operator new[](std::size_t size) {
    return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return Allocate(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return Allocate(size, static_cast<std::size_t>(align));
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace platform {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct Walker : Component {
    float distance = 0;
    void Update() override { distance += world().time().deltaTime(); }
    void FixedUpdate() override { distance *= 0.999f; }
};

struct Host : Component {};

Routine Pulse(float seconds) {
    for (;;)
        co_await WaitSeconds(seconds);
}

Routine EveryFrame() {
    for (;;)
        co_await NextFrame();
}

void BM_SteadyStateFrameAllocations(benchmark::State& state) {
    World world;
    world.log.SetConsole(false);
    for (int i = 0; i < 1000; ++i)
        world.CreateObject("Walker").AddComponent<Walker>();
    Host& host = world.CreateObject("Host").AddComponent<Host>();
    for (int i = 0; i < 100; ++i)
        (void)host.StartRoutine(Pulse(0.05f + 0.01f * static_cast<float>(i % 10)));
    for (int i = 0; i < 20; ++i)
        (void)host.StartRoutine(EveryFrame());
    for (int i = 0; i < 10; ++i)
        host.Invoke("Later", 1e6f, [] {});
    for (int i = 0; i < 120; ++i)
        world.Step(FRAME); // warm up: every buffer at its working size

    const std::uint64_t before = allocations.load(std::memory_order_relaxed);
    for (auto _ : state)
        world.Step(FRAME);
    const std::uint64_t after = allocations.load(std::memory_order_relaxed);
    state.counters["allocs_per_frame"] = static_cast<double>(after - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyStateFrameAllocations);

} // namespace
} // namespace platform

BENCHMARK_MAIN();
