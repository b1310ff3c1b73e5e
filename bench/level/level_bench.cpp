// The shipped gameplay level "GamePlayTZ", headless: the cost of one steady gameplay frame (goods
// at rest, Zadizu chasing the player), the same frame with ten times the loose goods, and the cold
// start to the first frame with and without the navmesh cache in the data directory.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/engine.h"
#include "enemies/Zadizu.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_description.h"
#include "platform/scene/scene_manager.h"
#include "tests/platform/store/temp_dir.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// The office is locked: from there the player stays out of her reach, so the chase never ends in
// a catch and every frame of it is the same kind of frame (re-paths, door probes, sight).
const platform::Vec3 PLAYER_SPOT{4.0f, 0.02f, 12.5f};

struct Level {
    platform::TempDir data;
    std::unique_ptr<platform::World> world;

    bool Open(std::string& error, const std::filesystem::path* dataDir = nullptr) {
        app::RegisterAllTypes();
        world = std::make_unique<platform::World>();
        world->log.SetConsole(false);
        app::EngineOptions options;
        options.dataDir = dataDir ? *dataDir : data.Path();
        options.consoleLog = false;
        options.logFile = false;
        if (!app::SetupWorld(*world, options, error)) return false;
        if (!world->Require<platform::SceneManager>().LoadSceneNow("GamePlayTZ")) {
            error = "GamePlayTZ did not load";
            return false;
        }
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Step(FRAME);
    }
    // Copies of every loose item, (factor - 1) more of each, on the hall floor south of the aisles,
    // where they rest out of her way to the office.
    void MultiplyGoods(int factor) {
        platform::GameObject* goods = world->Find("/Goods");
        if (!goods) return;
        std::vector<std::shared_ptr<const platform::Template>> kinds;
        for (const char* name : {"GoodsTin", "GoodsCereal", "GoodsJar"})
            kinds.push_back(world->assets.Get<platform::Template>("template", name));
        const std::size_t extra = goods->children().size() * static_cast<std::size_t>(factor - 1);
        struct Area {
            float x0, x1, z0, z1;
        };
        const Area areas[] = {{-4.2f, 7.0f, -11.4f, -4.6f}}; // the open floor between the checkout and the aisles
        std::size_t made = 0;
        for (const Area& a : areas)
            for (float z = a.z0; z <= a.z1 && made < extra; z += 0.34f)
                for (float x = a.x0; x <= a.x1 && made < extra; x += 0.34f) {
                    const auto& kind = kinds[made % kinds.size()];
                    const float half = made % 3 == 1 ? 0.16f : 0.11f;
                    if (kind) platform::Instantiate(*world, *kind, goods, platform::Vec3{x, half + 0.002f, z});
                    ++made;
                }
        if (made < extra) std::fprintf(stderr, "level bench: only %zu of %zu extra goods placed\n", made, extra);
    }
    // The player in the locked office, Zadizu sent after the player, the goods settled.
    bool StartChase() {
        platform::GameObject* player = world->Find("/Player");
        game::Zadizu* zadizu = game::Zadizu::instance.Get();
        if (!player || !zadizu) return false;
        Frames(2);
        world->Teleport(*player, PLAYER_SPOT);
        zadizu->StartChaseToPlayer(true);
        Frames(240);
        return zadizu->currentState == game::AIState::Chase;
    }
};

void SteadyChase(benchmark::State& state, int goodsFactor) {
    Level level;
    std::string error;
    if (!level.Open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (goodsFactor > 1) level.MultiplyGoods(goodsFactor);
    if (goodsFactor == 0)
        if (platform::GameObject* goods = level.world->Find("/Goods")) goods->SetActive(false);
    if (!level.StartChase()) {
        state.SkipWithError("Zadizu is not chasing");
        return;
    }
    for (auto _ : state)
        level.world->Step(FRAME);
    if (game::Zadizu::instance && game::Zadizu::instance->currentState != game::AIState::Chase)
        state.SkipWithError("the chase ended during the run");
    int asleep = 0;
    for (platform::GameObject* item : level.world->Find("/Goods")->children())
        if (auto* body = item->GetComponent<platform::Rigidbody>(); body && body->IsSleeping()) ++asleep;
    state.counters["goods"] = static_cast<double>(level.world->Find("/Goods")->children().size());
    state.counters["asleep"] = asleep;
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6, benchmark::Counter::kIsRate |
                                                                               benchmark::Counter::kInvert);
}

// One steady frame of the level (budget 250 us).
void BM_GamePlayTZ_SteadyChaseFrame(benchmark::State& state) { SteadyChase(state, 1); }
// The same with ten times the loose goods (at most ten times the frame above).
void BM_GamePlayTZ_SteadyChaseFrame_10xGoods(benchmark::State& state) { SteadyChase(state, 10); }

// From nothing to the first frame: world set-up, scene load (with the navmesh bake or its cached
// copy) and one step. withCache: the data directory holds the navmesh of an earlier load.
void ColdStart(benchmark::State& state, bool withCache) {
    platform::TempDir warm;
    if (withCache) {
        Level first;
        std::string error;
        if (!first.Open(error, &warm.Path())) {
            state.SkipWithError(error.c_str());
            return;
        }
        first.Frames(1);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<platform::TempDir>();
        auto level = std::make_unique<Level>();
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        std::string error;
        if (!level->Open(error, withCache ? &warm.Path() : &fresh->Path())) {
            state.SkipWithError(error.c_str());
            return;
        }
        level->Frames(1);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(ms / 1000.0);
        state.PauseTiming();
        level.reset();
        fresh.reset();
        state.ResumeTiming();
    }
}

// Budget: 1 s without the cache, 200 ms with it.
void BM_GamePlayTZ_ColdStart_NoCache(benchmark::State& state) { ColdStart(state, false); }
void BM_GamePlayTZ_ColdStart_WithCache(benchmark::State& state) { ColdStart(state, true); }

// The frame without any loose goods: the part of the frame that is not goods.
void BM_GamePlayTZ_SteadyChaseFrame_NoGoods(benchmark::State& state) { SteadyChase(state, 0); }
BENCHMARK(BM_GamePlayTZ_SteadyChaseFrame_NoGoods)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GamePlayTZ_SteadyChaseFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GamePlayTZ_SteadyChaseFrame_10xGoods)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GamePlayTZ_ColdStart_NoCache)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_GamePlayTZ_ColdStart_WithCache)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
