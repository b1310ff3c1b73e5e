// The shipped gameplay level "GamePlayTZ", headless and live: the cost of one gameplay frame with
// the goods at rest and Zadizu chasing the player, the same frame with ten times the loose goods
// (the extra ones on free shelf space), and the cold start to the first frame with and without
// the navmesh cache in the data directory. Beside them, the frame with 10,000 inert objects added
// to the scene: no per-frame work may grow with objects that do not change.
//
// Every measured frame is live play: each run has a fixed number of frames, short enough that no
// timer of the level (the ad break after a minute of play) comes due, and a run whose time scale
// is not 1 at its end (paused, ad break up, run over) fails instead of reporting a frozen frame.
// Before the Google Benchmark cases, main prints the live frames side by side with their ratio.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/engine.h"
#include "bench/interaction/bullet_goods.h"
#include "bench/level/cold_start.h"
#include "bench/level/live_level.h"
#include "enemies/Zadizu.h"
#include "gameplay/GameManager.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_description.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/quiet_world.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr float FRAME = bench_level::LiveLevel::FRAME;
constexpr int SETTLE_FRAMES = 240; // goods asleep, the chase under way
// Measured frames per run: with the set-up, 34 s of play, well inside the minute before the ad break.
constexpr int LIVE_FRAMES = 1800;

// The office is locked: from there the player stays out of her reach, so the chase never ends in
// a catch and every frame of it is the same kind of frame (re-paths, door probes, sight).
const platform::Vec3 PLAYER_SPOT{4.0f, 0.02f, 12.5f};
constexpr float PLAYER_RADIUS = 0.3f; // the player's capsule
constexpr float PLAYER_HEIGHT = 1.7f;

// One free place on a shelf board for an extra good.
struct Slot {
    float x, boardTop, z;
};

struct Level : bench_level::LiveLevel {
    Level() : LiveLevel("GamePlayTZ") {}

    // Places along the two lower boards of every shelf unit, on both sides of its back panel,
    // 0.3 m apart, that no good of the level already takes and that lie outside the player's
    // capsule.
    std::vector<Slot> FreeShelfSlots() const {
        constexpr float SPACING = 0.3f, END_MARGIN = 0.15f;
        std::vector<Slot> slots;
        platform::GameObject* aisles = world->Find("/Aisles");
        platform::GameObject* goods = world->Find("/Goods");
        platform::GameObject* player = world->Find("/Player");
        if (!aisles || !goods) return slots;
        auto boxOf = [](platform::GameObject* o, platform::Vec3& size) {
            auto* box = o ? o->GetComponent<platform::BoxCollider>() : nullptr;
            if (box) size = box->size * o->transform().lossyScale();
            return box != nullptr;
        };
        auto nearPlayer = [&](const platform::Vec3& p) {
            for (const platform::Vec3& at : {player ? player->transform().position() : PLAYER_SPOT, PLAYER_SPOT}) {
                const float dx = p.x - at.x, dz = p.z - at.z;
                if (std::sqrt(dx * dx + dz * dz) < PLAYER_RADIUS + 0.2f && p.y > at.y - 0.2f &&
                    p.y < at.y + PLAYER_HEIGHT + 0.2f)
                    return true;
            }
            return false;
        };
        for (platform::GameObject* shelf : aisles->children()) {
            platform::Vec3 back;
            if (!boxOf(shelf->FindChild("Back"), back)) continue;
            for (const char* boardName : {"Plank 1", "Plank 2"}) {
                platform::GameObject* board = shelf->FindChild(boardName);
                platform::Vec3 size;
                if (!boxOf(board, size)) continue;
                const platform::Vec3 centre = board->transform().position();
                const float top = centre.y + size.y * 0.5f;
                // The middle of each side, between the back panel and the board's edge.
                const float sideOffset = (back.x * 0.5f + size.x * 0.5f) * 0.5f;
                for (float side : {-1.0f, 1.0f}) {
                    const float x = centre.x + side * sideOffset;
                    for (float z = centre.z - size.z * 0.5f + END_MARGIN; z <= centre.z + size.z * 0.5f - END_MARGIN;
                         z += SPACING) {
                        bool taken = false;
                        for (platform::GameObject* good : goods->children()) {
                            const platform::Vec3 p = good->transform().position();
                            if (std::abs(p.x - x) < 0.1f && p.y > top && p.y < top + 0.4f &&
                                std::abs(p.z - z) < SPACING)
                                taken = true;
                        }
                        if (!taken && !nearPlayer({x, top + 0.1f, z})) slots.push_back({x, top, z});
                    }
                }
            }
        }
        return slots;
    }

    // (factor - 1) more of every loose good, spread evenly over the free shelf places. False
    // when the shelves have too little room.
    bool MultiplyGoods(int factor, std::string& error) {
        platform::GameObject* goods = world->Find("/Goods");
        if (!goods) {
            error = "no /Goods";
            return false;
        }
        std::vector<std::shared_ptr<const platform::Template>> kinds;
        for (const char* name : {"GoodsTin", "GoodsCereal", "GoodsJar"})
            if (auto kind = world->assets.Get<platform::Template>("template", name)) kinds.push_back(kind);
        const std::size_t extra = goods->children().size() * static_cast<std::size_t>(factor - 1);
        const std::vector<Slot> slots = FreeShelfSlots();
        if (kinds.empty() || slots.size() < extra) {
            error = "only " + std::to_string(slots.size()) + " free shelf places for " + std::to_string(extra) +
                    " extra goods";
            return false;
        }
        for (std::size_t i = 0; i < extra; ++i) {
            const Slot& slot = slots[i * slots.size() / extra];
            const auto& kind = kinds[i % kinds.size()];
            platform::GameObject* good =
                platform::Instantiate(*world, *kind, goods, platform::Vec3{slot.x, slot.boardTop + 0.5f, slot.z});
            if (!good) continue;
            // Standing on the board, 2 mm above it, as the level's own goods do.
            platform::Vec3 size{0.2f, 0.2f, 0.2f};
            if (auto* box = good->GetComponent<platform::BoxCollider>()) size = box->size;
            good->transform().SetPosition({slot.x, slot.boardTop + size.y * 0.5f + 0.002f, slot.z});
        }
        return true;
    }

    // The player in the locked office, Zadizu sent after the player, the goods settled.
    bool StartChase() { return LiveLevel::StartChase(PLAYER_SPOT, SETTLE_FRAMES); }

    int GoodsAsleep() const {
        int asleep = 0;
        if (platform::GameObject* goods = world->Find("/Goods"))
            for (platform::GameObject* item : goods->children())
                if (auto* body = item->GetComponent<platform::Rigidbody>(); body && body->IsSleeping()) ++asleep;
        return asleep;
    }
    int GoodsCount() const {
        platform::GameObject* goods = world->Find("/Goods");
        return goods ? static_cast<int>(goods->children().size()) : 0;
    }
};

// goodsFactor 0: the level without its loose goods; 1: as shipped; n: n times the goods.
bool OpenChase(Level& level, int goodsFactor, std::string& error) {
    if (!level.Open(error)) return false;
    if (goodsFactor > 1 && !level.MultiplyGoods(goodsFactor, error)) return false;
    if (goodsFactor == 0)
        if (platform::GameObject* goods = level.world->Find("/Goods")) goods->SetActive(false);
    if (!level.StartChase()) {
        error = "Zadizu is not chasing";
        return false;
    }
    return true;
}

void SteadyChase(benchmark::State& state, int goodsFactor) {
    Level level;
    std::string error;
    if (!OpenChase(level, goodsFactor, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state)
        level.world->Step(FRAME);
    if (const std::string why = level.NotLive(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    state.counters["goods"] = level.GoodsCount();
    state.counters["asleep"] = level.GoodsAsleep();
    state.counters["us_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One live frame of the level (budget 250 us).
void BM_GamePlayTZ_LiveChaseFrame(benchmark::State& state) {
    SteadyChase(state, 1);
}
// The same with ten times the loose goods (at most ten times the frame above).
void BM_GamePlayTZ_LiveChaseFrame_10xGoods(benchmark::State& state) {
    SteadyChase(state, 10);
}
// The frame without any loose goods: the part of the frame that is not goods.
void BM_GamePlayTZ_LiveChaseFrame_NoGoods(benchmark::State& state) {
    SteadyChase(state, 0);
}

// Budget: 1 s without the cache, 200 ms with it.
void BM_GamePlayTZ_ColdStart_NoCache(benchmark::State& state) {
    bench_level::ColdStart<Level>(state, false);
}
void BM_GamePlayTZ_ColdStart_WithCache(benchmark::State& state) {
    bench_level::ColdStart<Level>(state, true);
}

BENCHMARK(BM_GamePlayTZ_LiveChaseFrame_NoGoods)->Unit(benchmark::kMicrosecond)->Iterations(LIVE_FRAMES);
BENCHMARK(BM_GamePlayTZ_LiveChaseFrame)->Unit(benchmark::kMicrosecond)->Iterations(LIVE_FRAMES);
BENCHMARK(BM_GamePlayTZ_LiveChaseFrame_10xGoods)->Unit(benchmark::kMicrosecond)->Iterations(LIVE_FRAMES);
BENCHMARK(BM_GamePlayTZ_ColdStart_NoCache)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_GamePlayTZ_ColdStart_WithCache)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

struct LiveFrame {
    bool ok = false;
    double us = 0;
    int goods = 0, asleep = 0, asleepAtStart = 0;
};

constexpr int INERT_OBJECTS = 10000;

// count objects that never change, as a big level's props and markers: half at the root of the
// scene, half under one parent, each with a mesh, far outside the shop so no ray meets them.
void AddInertObjects(platform::World& world, int count) {
    platform::GameObject& props = world.CreateObject("Props");
    for (int i = 0; i < count; ++i) {
        platform::GameObject& o = world.CreateObject("Prop", i % 2 ? &props : nullptr);
        o.transform().SetPosition({500.0f + static_cast<float>(i % 100), 0, 500.0f + static_cast<float>(i / 100)});
        o.AddComponent<platform::MeshRenderer>();
    }
}

// Mean cost of LIVE_FRAMES live frames, timed one by one; inert objects added after loading.
LiveFrame MeasureLiveFrame(int goodsFactor, int inert = 0) {
    LiveFrame out;
    Level level;
    std::string error;
    if (!level.Open(error)) {
        std::printf("  %dx goods: %s\n", goodsFactor, error.c_str());
        return out;
    }
    if (inert) AddInertObjects(*level.world, inert);
    if ((goodsFactor > 1 && !level.MultiplyGoods(goodsFactor, error)) || !level.StartChase()) {
        std::printf("  %dx goods: %s\n", goodsFactor, error.empty() ? "Zadizu is not chasing" : error.c_str());
        return out;
    }
    out.asleepAtStart = level.GoodsAsleep();
    const auto begin = std::chrono::steady_clock::now();
    level.Frames(LIVE_FRAMES);
    const auto end = std::chrono::steady_clock::now();
    if (const std::string why = level.NotLive(); !why.empty()) {
        std::printf("  %dx goods: not live play: %s\n", goodsFactor, why.c_str());
        return out;
    }
    out.ok = true;
    out.us = std::chrono::duration<double, std::micro>(end - begin).count() / LIVE_FRAMES;
    out.goods = level.GoodsCount();
    out.asleep = level.GoodsAsleep();
    return out;
}

// What Bullet alone spends on as many sleeping boxes as the two frames hold, on a floor: its
// step still visits every body that is not static (damping, predicted motion, islands, pairs),
// asleep or not, so the difference is the floor under what the extra goods can cost a frame.
void PrintBulletShare(int fewGoods, int manyGoods, double frameGrowthUs) {
    constexpr int SETTLE = 300, STEPS = 3000, BLOCK = 100;
    bench_interaction::BulletGoods few(fewGoods, false), many(manyGoods, false);
    for (int i = 0; i < SETTLE; ++i) {
        few.Step();
        many.Step();
    }
    std::chrono::steady_clock::duration spent[2]{};
    for (int i = 0; i < STEPS / BLOCK; ++i)
        for (int k = 0; k < 2; ++k) {
            const int who = (i + k) % 2;
            const auto t0 = std::chrono::steady_clock::now();
            for (int step = 0; step < BLOCK; ++step)
                (who == 0 ? few : many).Step();
            spent[who] += std::chrono::steady_clock::now() - t0;
        }
    auto us = [](std::chrono::steady_clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / STEPS;
    };
    // A frame of 1/60 s holds 5/6 of a fixed step of 0.02 s on average.
    const double perFrame = (us(spent[1]) - us(spent[0])) * (FRAME / bench_interaction::BULLET_STEP);
    std::printf("  Bullet alone, the same number of sleeping boxes on a floor: %d boxes %.1f us, %d boxes %.1f us a "
                "step (asleep %d of %d); %.1f us a frame of the %.1f us the frame grows by (%.0f %%)\n",
                fewGoods, us(spent[0]), manyGoods, us(spent[1]), many.Asleep(), manyGoods, perFrame, frameGrowthUs,
                100.0 * perFrame / frameGrowthUs);
}

// The median of ROUNDS measurements of each kind of frame, the kinds taken in turns (one kind
// after another within a round, the order rotated each round), so a busy moment of the machine
// falls on every kind alike. The level's class-wide instances allow one live level at a time.
void PrintLiveFrames() {
    constexpr int ROUNDS = 3;
    std::printf("GamePlayTZ live frames, side by side (Zadizu chasing, goods at rest, time scale 1, %d frames "
                "of 1/60 s after %d settling frames; median of %d rounds taken in turns):\n",
                LIVE_FRAMES, SETTLE_FRAMES, ROUNDS);
    struct Kind {
        const char* name;
        int goodsFactor, inert;
        std::vector<LiveFrame> runs;
    };
    Kind kinds[] = {
        {"1x goods", 1, 0, {}}, {"10x goods", 10, 0, {}}, {"1x goods + 10,000 inert objects", 1, INERT_OBJECTS, {}}};
    constexpr int KINDS = static_cast<int>(std::size(kinds));
    for (int round = 0; round < ROUNDS; ++round)
        for (int k = 0; k < KINDS; ++k) {
            Kind& kind = kinds[(round + k) % KINDS];
            kind.runs.push_back(MeasureLiveFrame(kind.goodsFactor, kind.inert));
        }
    double median[KINDS] = {};
    for (int k = 0; k < KINDS; ++k) {
        std::vector<LiveFrame>& runs = kinds[k].runs;
        if (std::any_of(runs.begin(), runs.end(), [](const LiveFrame& f) { return !f.ok; })) continue;
        std::sort(runs.begin(), runs.end(), [](const LiveFrame& a, const LiveFrame& b) { return a.us < b.us; });
        const LiveFrame& mid = runs[runs.size() / 2];
        median[k] = mid.us;
        std::printf("  %-32s %8.1f us per frame (rounds:", kinds[k].name, mid.us);
        for (const LiveFrame& f : runs)
            std::printf(" %.1f", f.us);
        std::printf(")   goods asleep after settling %d of %d, at the end %d\n", mid.asleepAtStart, mid.goods,
                    mid.asleep);
    }
    if (median[0] > 0) std::printf("  1x live chase frame: %.1f us (goal at most 35 us; budget 250 us)\n", median[0]);
    if (median[0] > 0 && median[1] > 0) {
        std::printf("  10x goods / 1x goods: %.2f (goal at most 1.50)\n", median[1] / median[0]);
        PrintBulletShare(kinds[0].runs[0].goods, kinds[1].runs[0].goods, median[1] - median[0]);
    }
    if (median[0] > 0 && median[2] > 0)
        std::printf("  with 10,000 inert objects / without: %.2f (goal at most 1.05)\n", median[2] / median[0]);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    PrintLiveFrames();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
