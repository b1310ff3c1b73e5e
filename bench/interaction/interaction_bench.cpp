// The interaction detector's per-frame walk (one ray down a shelf-filled aisle, the sort, one
// lookup per hit), the whole frame of the interaction test scene, and frames with 100, 1,000
// and 10,000 loose goods at rest and moving. Each reports heap allocations per frame.

#include "bench/interaction/bench_world.h"
#include "interaction/PlayerDetection.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/counting_allocator.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>

namespace {

using namespace bench_interaction;

// An aisle between two shelves, goods standing on the shelves' edges all along the view: the
// ray of the detector crosses the shelves and some forty goods within its five metres.
Json AisleScene() {
    Json objects = Json::array();
    objects.push_back({{"name", "Player"},
                       {"components", Json::array({{{"type", "PlayerDetection"}, {"cam", "./Camera#Camera"}}})},
                       {"children", Json::array({{{"name", "Camera"},
                                                  {"position", V(0, 1, 0)},
                                                  {"components", Json::array({{{"type", "Camera"}}})}}})}});
    for (int side = -1; side <= 1; side += 2)
        objects.push_back({{"name", side < 0 ? "Shelf L" : "Shelf R"},
                           {"position", V(side * 0.8f, 0.9f, 6)},
                           {"components", Json::array({{{"type", "BoxCollider"}, {"size", V(0.6f, 1.8f, 12)}}})}});
    // Boards across the aisle every metre (price signs), and goods in a line on the aisle's axis.
    for (int i = 0; i < 6; ++i)
        objects.push_back({{"name", "Sign " + std::to_string(i)},
                           {"position", V(0, 1, 0.5f + i)},
                           {"components", Json::array({{{"type", "BoxCollider"}, {"size", V(1, 0.05f, 0.01f)}}})}});
    for (int i = 0; i < 40; ++i) {
        Json g = Good("Good " + std::to_string(i), V(0, 1, 0.6f + i * 0.12f), true, false);
        g["tag"] = "Untagged"; // scenery: the walk goes past every one of them
        objects.push_back(g);
    }
    objects.push_back(Good("Target", V(0, 1, 5.5f), true, false));
    for (int i = 0; i < 200; ++i) // the rest of the shop, off the ray
        objects.push_back(Good("Stock " + std::to_string(i), V(-0.8f, 1.9f, 0.05f * i), true, false));
    return {{"name", "Aisle"}, {"objects", objects}};
}

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(test_support::HeapAllocations() - before) /
                                                        static_cast<double>(state.iterations()));
}

void BM_DetectionWalk(benchmark::State& state) {
    BenchWorld w(AisleScene());
    if (!w.ok) {
        state.SkipWithError("scene did not load");
        return;
    }
    w.Frames(3);
    auto* detector = w.world->Find("/Player")->GetComponent<game::PlayerDetection>();
    detector->DetectInteractables(); // the hit buffer has grown to its size
    const std::uint64_t before = test_support::HeapAllocations();
    for (auto _ : state) {
        detector->DetectInteractables();
        benchmark::DoNotOptimize(detector->canPick);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_DetectionWalk)->Unit(benchmark::kMicrosecond);

// The same ray on its own: the part of the walk that is the physics query.
void BM_DetectionRayOnly(benchmark::State& state) {
    BenchWorld w(AisleScene());
    if (!w.ok) {
        state.SkipWithError("scene did not load");
        return;
    }
    w.Frames(3);
    auto& physics = w.world->Require<platform::Physics>();
    const platform::Vec3 origin{0, 1, 0.05f};
    std::size_t hits = physics.RaycastAll(origin, {0, 0, 1}, 5).size();
    const std::uint64_t before = test_support::HeapAllocations();
    for (auto _ : state)
        benchmark::DoNotOptimize(physics.RaycastAll(origin, {0, 0, 1}, 5).size());
    ReportAllocations(state, before);
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_DetectionRayOnly)->Unit(benchmark::kMicrosecond);

void BM_InteractionTestSceneFrame(benchmark::State& state) {
    BenchWorld w(std::string_view("Interaction Test"));
    if (!w.ok) {
        state.SkipWithError("scene did not load");
        return;
    }
    w.Frames(300); // goods settled, start-up routines done
    const std::uint64_t before = test_support::HeapAllocations();
    for (auto _ : state)
        w.world->Step(DT);
    ReportAllocations(state, before);
    // Live play only: a paused or frozen scene would time frames that do nothing.
    if (w.world->timeScale() != 1.0f) state.SkipWithError("the time scale is not 1 at the end of the run");
}
// A fixed number of frames (50 s of play with the 5 s before), so no run reaches a timer of the scene.
BENCHMARK(BM_InteractionTestSceneFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// n goods on a floor: at rest (asleep on the floor), or gliding without gravity side by side
// (awake, never touching).
void ManyGoods(benchmark::State& state, bool moving) {
    const int n = static_cast<int>(state.range(0));
    BenchWorld w(GoodsOnFloor(n, moving));
    if (!w.ok) {
        state.SkipWithError("scene did not load");
        return;
    }
    if (moving)
        for (platform::GameObject* o : w.world->roots())
            if (auto* rb = o->GetComponent<platform::Rigidbody>()) rb->SetVelocity({0.2f, 0, 0});
    w.Frames(moving ? 2 : 240);
    const std::uint64_t before = test_support::HeapAllocations();
    for (auto _ : state)
        w.world->Step(DT);
    ReportAllocations(state, before);
    // Time per good per frame: flat across the sizes when the cost grows linearly.
    state.counters["s/item"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_RestingGoods(benchmark::State& state) {
    ManyGoods(state, false);
}
void BM_MovingGoods(benchmark::State& state) {
    ManyGoods(state, true);
}
BENCHMARK(BM_RestingGoods)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovingGoods)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
