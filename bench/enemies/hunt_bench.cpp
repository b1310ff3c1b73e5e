// A frame of the hunt test scene with Zadizu chasing the player (the whole frame, and her own
// update with its path requests), and ghosts pursuing the player in growing numbers. The hunt
// runs are live play: a fixed number of frames, and a failure when the time scale is not 1 or
// the chase has ended by the end of the run.
#include "app/engine.h"
#include "enemies/EnemyHealth.h"
#include "enemies/Zadizu.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/quiet_world.h"
#include "tests/support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

namespace {

std::unique_ptr<platform::World> MakeWorld(const test_support::TempDir& dir) {
    std::string error;
    return test_support::OpenQuietWorld(dir.Path(), error);
}

// Zadizu chases a player who keeps changing corners of the south room; she never reaches the
// catch distance, so the chase (with its path requests every 0.1 s) goes on for the whole run.
struct ChasingHunt {
    test_support::TempDir dir;
    std::unique_ptr<platform::World> world = MakeWorld(dir);
    game::Zadizu* zadizu = nullptr;
    int frame = 0;

    bool Load() {
        if (!world || !world->Require<platform::SceneManager>().LoadSceneNow("Hunt Test")) return false;
        world->Step(0.02f);
        zadizu = game::Zadizu::instance.Get();
        zadizu->catchDistance = -1;
        zadizu->attackStopDistance = -1;
        zadizu->OnSoundHeard({0, 0, 0});
        for (int i = 0; i < 100; ++i)
            Step();
        return zadizu->currentState == game::AIState::Chase;
    }
    // Empty when the frames just run were live play with the chase still on.
    std::string NotLive() const {
        if (world->timeScale() != 1.0f) return "the time scale is not 1 at the end of the run";
        if (zadizu->currentState != game::AIState::Chase) return "the chase ended during the run";
        return {};
    }
    void Step() {
        if (++frame % 150 == 0) {
            const bool west = (frame / 150) % 2 == 0;
            world->Teleport(*world->Find("/Player"), {west ? -10.0f : 10.0f, 0.02f, west ? -13.0f : -2.0f});
        }
        world->Step(0.02f);
    }
};

void BM_HuntFrameWhileChasing(benchmark::State& state) {
    ChasingHunt hunt;
    if (!hunt.Load()) {
        state.SkipWithError("the hunt scene did not load or she is not chasing");
        return;
    }
    for (auto _ : state)
        hunt.Step();
    if (const std::string why = hunt.NotLive(); !why.empty()) state.SkipWithError(why.c_str());
    state.counters["us_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
constexpr int HUNT_FRAMES = 1500; // 30 s of play
BENCHMARK(BM_HuntFrameWhileChasing)->Unit(benchmark::kMicrosecond)->Iterations(HUNT_FRAMES);

// Her own per-frame update alone (door probe, chase state, path requests, animation), timed by
// hand around the call inside each frame.
void BM_ZadizuUpdateWhileChasing(benchmark::State& state) {
    ChasingHunt hunt;
    if (!hunt.Load()) {
        state.SkipWithError("the hunt scene did not load or she is not chasing");
        return;
    }
    for (auto _ : state) {
        hunt.Step();
        const auto start = std::chrono::steady_clock::now();
        hunt.zadizu->Update();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    if (const std::string why = hunt.NotLive(); !why.empty()) state.SkipWithError(why.c_str());
}
BENCHMARK(BM_ZadizuUpdateWhileChasing)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(HUNT_FRAMES);

// N ghosts pursuing the player at once over a baked floor.
void BM_GhostsPursuing(benchmark::State& state) {
    test_support::TempDir dir;
    auto world = MakeWorld(dir);
    const int count = static_cast<int>(state.range(0));
    std::string objects = R"({ "name": "Floor", "static": true, "position": [0, -0.1, 0],
        "components": [ { "type": "BoxCollider", "size": [60, 0.2, 60] } ] },
      { "name": "Player", "position": [0, 0, 0] })";
    for (int i = 0; i < count; ++i) {
        const float x = -25.0f + static_cast<float>(i % 10) * 5.0f;
        const float z = -25.0f + static_cast<float>(i / 10) * 5.0f;
        objects += R"(, { "name": "Ghost )" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) + ", 0, " +
                   std::to_string(z) + R"(], "components": [ { "type": "NavMeshAgent" },
            { "type": "EnemyHealth", "agent": "./#NavMeshAgent", "player": "/Player", "chaseDuration": 1000000 } ] })";
    }
    const auto file = dir.Path() / "ghosts.scene.json";
    std::ofstream(file) << R"({ "name": "Ghosts", "navigation": { "agentRadius": 0.35 }, "objects": [ )" << objects
                        << "] }";
    auto& scenes = world->Require<platform::SceneManager>();
    if (!scenes.LoadSceneNow(scenes.AddSceneFile(file))) {
        state.SkipWithError("the ghost scene did not load");
        return;
    }
    world->Step(0.02f);
    std::vector<game::EnemyHealth*> ghosts;
    world->FindObjectsOfType(ghosts);
    for (game::EnemyHealth* g : ghosts)
        g->TakeDamage(1);
    int frame = 0;
    for (int i = 0; i < 50; ++i)
        world->Step(0.02f);
    for (auto _ : state) {
        if (++frame % 100 == 0) world->Teleport(*world->Find("/Player"), {(frame / 100) % 2 ? 20.0f : -20.0f, 0, 0});
        world->Step(0.02f);
    }
    state.counters["us_per_ghost"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GhostsPursuing)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
