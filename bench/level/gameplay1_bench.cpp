// The basement level "Cat Main GamePlay1", headless and live, on its ghost night (the second):
// the cost of one gameplay frame with Zadizu chasing the player and the night's three ghosts
// pursuing, and the cold start to the first frame with and without the navmesh cache in the data
// directory.
//
// Every measured frame is live play: the player stands in the locked freezer, out of reach, so the
// chase never ends in a catch; a ghost's pursuit lasts 15 s, so before each frame a ghost that has
// stopped is hurt again (a light hit, as a player throwing goods at it; the check is part of the
// timed frame); each run is shorter than the minute before the ad break, and a run whose time scale
// is not 1 at its end, or whose chase or pursuits ended, fails instead of reporting a frozen frame.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/engine.h"
#include "bench/level/cold_start.h"
#include "bench/level/live_level.h"
#include "enemies/EnemyHealth.h"
#include "enemies/Zadizu.h"
#include "gameplay/GameManager.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"
#include "tests/support/quiet_world.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* LEVEL = "Cat Main GamePlay1";
constexpr int GHOST_NIGHT = 1; // "CurrentLevel" of the night with the ghosts
constexpr float FRAME = bench_level::LiveLevel::FRAME;
constexpr int SETTLE_FRAMES = 240;
constexpr int LIVE_FRAMES = 1800; // 30 s of play, with the set-up well inside the minute before the ad break
const platform::Vec3 PLAYER_SPOT{-12.0f, 0.02f, 11.0f}; // in the locked freezer

struct Level : bench_level::LiveLevel {
    Level() : LiveLevel(LEVEL) {}
    std::vector<game::EnemyHealth*> Ghosts() const {
        std::vector<game::EnemyHealth*> ghosts;
        world->FindObjectsOfType(ghosts);
        return ghosts;
    }
    // Before each frame, a ghost whose pursuit has run out is hurt again (a light hit, as a
    // player throwing goods at it). A ghost laid to rest is replaced by a fresh copy 10 s later:
    // the list is taken again then.
    struct Stirrer {
        std::vector<platform::Ref<game::EnemyHealth>> ghosts;
        int retakes = 0;
        void Take(const Level& level) {
            ghosts.clear();
            for (game::EnemyHealth* g : level.Ghosts())
                ghosts.emplace_back(g);
        }
        void operator()(const Level& level) {
            bool stale = false;
            for (auto& ghost : ghosts)
                if (!ghost)
                    stale = true;
                else if (!ghost->isChasing)
                    ghost->TakeDamage(1);
            if (stale) {
                ++retakes;
                Take(level);
            }
        }
    };
    bool StartChase() { return LiveLevel::StartChase(PLAYER_SPOT, SETTLE_FRAMES); }
    // Live play with every ghost still pursuing.
    std::string NotLive() const {
        if (std::string why = LiveLevel::NotLive(); !why.empty()) return why;
        const auto ghosts = Ghosts();
        if (ghosts.size() != 3) return std::to_string(ghosts.size()) + " ghosts instead of 3";
        for (const game::EnemyHealth* ghost : ghosts)
            if (!ghost->isChasing)
                return "a ghost stopped pursuing (" + ghost->gameObject().Path() + ", health " +
                       std::to_string(ghost->currentHealth) + ")";
        return {};
    }
};

bool OpenChase(Level& level, std::string& error) {
    if (!level.Open(error, nullptr, GHOST_NIGHT)) return false;
    if (!level.StartChase()) {
        error = "Zadizu is not chasing";
        return false;
    }
    return true;
}

// One live frame of the ghost night: Zadizu chasing, three ghosts pursuing (budget 250 us, as the
// supermarket's frame).
void BM_Gameplay1_LiveFrameGhostsPursuing(benchmark::State& state) {
    Level level;
    std::string error;
    if (!OpenChase(level, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Level::Stirrer stir;
    stir.Take(level);
    for (auto _ : state) {
        stir(level);
        level.world->Step(FRAME);
    }
    if (const std::string why = level.NotLive(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    state.counters["us_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Budget: 1 s without the cache, 200 ms with it.
void BM_Gameplay1_ColdStart_NoCache(benchmark::State& state) {
    bench_level::ColdStart<Level>(state, false);
}
void BM_Gameplay1_ColdStart_WithCache(benchmark::State& state) {
    bench_level::ColdStart<Level>(state, true);
}

BENCHMARK(BM_Gameplay1_LiveFrameGhostsPursuing)->Unit(benchmark::kMicrosecond)->Iterations(LIVE_FRAMES);
BENCHMARK(BM_Gameplay1_ColdStart_NoCache)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Gameplay1_ColdStart_WithCache)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Mean cost of LIVE_FRAMES live frames.
void PrintLiveFrame() {
    Level level;
    std::string error;
    std::printf("%s live frame on the ghost night (Zadizu chasing, three ghosts pursuing, time scale 1, %d frames "
                "of 1/60 s after %d settling frames):\n",
                LEVEL, LIVE_FRAMES, SETTLE_FRAMES);
    if (!OpenChase(level, error)) {
        std::printf("  %s\n\n", error.c_str());
        return;
    }
    Level::Stirrer stir;
    stir.Take(level);
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < LIVE_FRAMES; ++i) {
        stir(level);
        level.world->Step(FRAME);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (const std::string why = level.NotLive(); !why.empty()) {
        std::printf("  not live play: %s\n\n", why.c_str());
        return;
    }
    std::printf("  %8.1f us per frame (budget 250 us); ghosts replaced during the run: %d\n\n",
                seconds * 1e6 / LIVE_FRAMES, stir.retakes);
}

} // namespace

int main(int argc, char** argv) {
    PrintLiveFrame();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
