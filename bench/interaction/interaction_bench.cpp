// The interaction detector's per-frame walk (one ray down a shelf-filled aisle, the sort, one
// lookup per hit), the whole frame of the interaction test scene, and frames with 100, 1,000
// and 10,000 loose goods at rest and moving. Each reports heap allocations per frame.

#include "app/engine.h"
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

using Json = nlohmann::json;
constexpr float DT = 1.0f / 60.0f;

Json V(float x, float y, float z) {
    return Json::array({x, y, z});
}

Json Good(const std::string& name, Json position, bool kinematic, bool gravity) {
    return {{"name", name},
            {"tag", "Item"},
            {"position", std::move(position)},
            {"components", Json::array({{{"type", "BoxCollider"}, {"size", V(0.15f, 0.2f, 0.15f)}},
                                        {{"type", "Rigidbody"}, {"isKinematic", kinematic}, {"useGravity", gravity}},
                                        {{"type", "Item"}},
                                        {{"type", "Outline"}}})}};
}

// A world over a scene given as JSON, with the store in memory.
struct BenchWorld {
    std::unique_ptr<platform::World> world = std::make_unique<platform::World>();
    std::filesystem::path file;
    bool ok = false;

    explicit BenchWorld(const Json& scene) {
        setenv("ZADIZU_ASSETS", ZADIZU_ASSETS_DIR, 0);
        world->log.SetConsole(false);
        app::EngineOptions options;
        options.consoleLog = false;
        options.logFile = false;
        std::string error;
        if (!app::SetupWorld(*world, options, error)) return;
        file = std::filesystem::temp_directory_path() / ("zadizu-bench-" + std::to_string(getpid()) + ".scene.json");
        std::ofstream(file) << scene.dump();
        auto& scenes = world->Require<platform::SceneManager>();
        ok = scenes.LoadSceneNow(scenes.AddSceneFile(file));
    }
    explicit BenchWorld(std::string_view sceneName) {
        setenv("ZADIZU_ASSETS", ZADIZU_ASSETS_DIR, 0);
        world->log.SetConsole(false);
        app::EngineOptions options;
        options.consoleLog = false;
        options.logFile = false;
        std::string error;
        if (!app::SetupWorld(*world, options, error)) return;
        ok = world->Require<platform::SceneManager>().LoadSceneNow(sceneName);
    }
    ~BenchWorld() {
        world.reset();
        if (!file.empty()) std::filesystem::remove(file);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Step(DT);
    }
};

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
}
BENCHMARK(BM_InteractionTestSceneFrame)->Unit(benchmark::kMicrosecond);

// n goods on a floor in a grid half a metre apart: at rest (asleep on the floor), or gliding
// without gravity side by side (awake, never touching).
void ManyGoods(benchmark::State& state, bool moving) {
    const int n = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    Json objects = Json::array();
    objects.push_back({{"name", "Floor"},
                       {"position", V(0, -0.5f, 0)},
                       {"components", Json::array({{{"type", "BoxCollider"},
                                                    {"size", V(side * 0.5f + 200, 1, side * 0.5f + 200)}}})}});
    for (int i = 0; i < n; ++i)
        objects.push_back(
            Good("Good " + std::to_string(i),
                 V((i % side) * 0.5f - side * 0.25f, moving ? 1.0f : 0.1f, (i / side) * 0.5f - side * 0.25f), false,
                 !moving));
    BenchWorld w(Json{{"name", "Goods"}, {"objects", objects}});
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
