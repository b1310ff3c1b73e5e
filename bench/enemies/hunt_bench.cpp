// What hunting costs a frame on the shipped levels, headless and live: Zadizu chasing the player in
// the supermarket "GamePlayTZ" (the whole frame, so her door probe and her re-paths are in it) with
// 1, 10 and 50 of her, and ghosts pursuing the player in the basement "Cat Main GamePlay1" with 1,
// 10 and 50 of them. The cost per agent is what the agents add to the frame of the same level
// without them (her switched off, or every ghost switched off), divided by their number.
//
// Beside each, raw DetourCrowd with as many agents on the same baked navmesh, heading for the same
// spot: its own growth per agent from 1 to 50 is the floor no wrapper can beat.
//
// Every timed frame is live play: the player stands out of reach (the locked office, the locked
// freezer), each run ends well inside the minute before the ad break, and a run whose time scale
// is not 1 at its end, or where one of the hunters stopped, fails instead of printing a figure.
// The level's class-wide instances allow one live level at a time, so the kinds are measured in
// turns, ROUNDS times with the order rotated, and the median is printed.
#include "bench/level/live_level.h"
#include "enemies/EnemyHealth.h"
#include "enemies/Zadizu.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_system.h"
#include "platform/scene/object_copy.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float FRAME = bench_level::LiveLevel::FRAME;
constexpr int SETTLE_FRAMES = 240;
constexpr int LIVE_FRAMES = 1200; // 20 s of play
constexpr int ROUNDS = 3;
constexpr int COUNTS[] = {1, 10, 50};

// ---- the two levels with their hunters -------------------------------------------------------

struct Hunt {
    const char* level;
    int night;             // saved "CurrentLevel"
    platform::Vec3 refuge; // where the player stands, out of reach
    bool ghosts;           // the hunters are the night's ghosts, else Zadizu
};
const Hunt SUPERMARKET{"GamePlayTZ", 0, {4.0f, 0.02f, 12.5f}, false};
const Hunt BASEMENT{"Cat Main GamePlay1", 1, {-12.0f, 0.02f, 11.0f}, true};

// A spot in a grid 1.2 m apart around centre: the copies start side by side.
platform::Vec3 Around(const platform::Vec3& centre, int i) {
    return centre + platform::Vec3{static_cast<float>(i % 7 - 3) * 1.2f, 0, static_cast<float>(i / 7 - 3) * 1.2f};
}

// The level open with `count` hunters after the player (0: the level's own switched off), settled.
struct HuntedLevel : bench_level::LiveLevel {
    const Hunt& hunt;
    int count;
    std::vector<platform::Ref<game::Zadizu>> zadizus;
    std::vector<platform::Ref<game::EnemyHealth>> ghosts;
    std::vector<platform::Vec3> starts;

    HuntedLevel(const Hunt& h, int n) : LiveLevel(h.level), hunt(h), count(n) {}

    bool Start(std::string& error) {
        if (!Open(error, nullptr, hunt.night)) return false;
        // Zadizu chases in both levels (in the basement she is part of every kind of frame).
        if (!StartChase(hunt.refuge, 2)) {
            error = "Zadizu is not chasing";
            return false;
        }
        if (hunt.ghosts ? !SetUpGhosts(error) : !SetUpZadizus(error)) return false;
        Frames(SETTLE_FRAMES);
        if (const std::string why = NotLive(); !why.empty()) {
            error = "after settling: " + why;
            return false;
        }
        return true;
    }

    bool SetUpZadizus(std::string& error) {
        game::Zadizu* her = game::Zadizu::instance.Get();
        platform::GameObject& original = her->gameObject();
        if (count == 0) {
            original.SetActive(false);
            return true;
        }
        const platform::Vec3 centre = original.transform().position();
        zadizus.emplace_back(her);
        starts.push_back(centre);
        for (int i = 1; i < count; ++i) {
            platform::GameObject* copy =
                platform::CopyObject(original, Around(centre, i), original.transform().rotation());
            game::Zadizu* z = copy ? copy->GetComponent<game::Zadizu>() : nullptr;
            if (!z) {
                error = "Zadizu could not be copied";
                return false;
            }
            zadizus.emplace_back(z);
            starts.push_back(Around(centre, i));
        }
        Frames(1);
        for (auto& z : zadizus)
            z->StartChaseToPlayer(true);
        return true;
    }

    bool SetUpGhosts(std::string& error) {
        std::vector<game::EnemyHealth*> found;
        world->FindObjectsOfType(found);
        if (found.empty()) {
            error = "the night has no ghosts";
            return false;
        }
        for (std::size_t i = 0; i < found.size(); ++i)
            if (static_cast<int>(i) >= count) found[i]->gameObject().SetActive(false);
        platform::GameObject& first = found.front()->gameObject();
        const platform::Vec3 centre = first.transform().position();
        for (int i = 0; i < count; ++i) {
            game::EnemyHealth* ghost = nullptr;
            if (i < static_cast<int>(found.size())) {
                ghost = found[static_cast<std::size_t>(i)];
            } else if (platform::GameObject* copy =
                           platform::CopyObject(first, Around(centre, i), first.transform().rotation())) {
                ghost = copy->GetComponent<game::EnemyHealth>();
            }
            if (!ghost) {
                error = "a ghost could not be copied";
                return false;
            }
            ghosts.emplace_back(ghost);
            starts.push_back(ghost->transform().position());
        }
        Frames(1);
        // A ghost pursues for chaseDuration once hurt: made endless here, so every timed frame has
        // all of them pursuing without a player throwing goods at them all the time.
        for (auto& g : ghosts) {
            g->chaseDuration = 1e6f;
            g->TakeDamage(1);
        }
        return true;
    }

    std::string NotLive() const {
        if (std::string why = LiveLevel::NotLive(); !why.empty()) return why;
        for (const auto& z : zadizus)
            if (!z || z->currentState != game::AIState::Chase) return "one of the Zadizus stopped chasing";
        for (const auto& g : ghosts)
            if (!g || !g->isChasing) return "a ghost stopped pursuing";
        return {};
    }
};

struct Timed {
    bool ok = false;
    double us = 0; // per frame
    std::vector<platform::Vec3> starts;
};

Timed TimeHunt(const Hunt& hunt, int count) {
    Timed out;
    HuntedLevel level(hunt, count);
    std::string error;
    if (!level.Start(error)) {
        std::printf("  %s, %d hunters: %s\n", hunt.level, count, error.c_str());
        return out;
    }
    const auto t0 = Clock::now();
    level.Frames(LIVE_FRAMES);
    const auto t1 = Clock::now();
    if (const std::string why = level.NotLive(); !why.empty()) {
        std::printf("  %s, %d hunters: not live play: %s\n", hunt.level, count, why.c_str());
        return out;
    }
    out.ok = true;
    out.us = std::chrono::duration<double, std::micro>(t1 - t0).count() / LIVE_FRAMES;
    out.starts = level.starts;
    return out;
}

// ---- raw DetourCrowd on the same navmesh ---------------------------------------------------------

// count agents as the engine's crowd sets them up (radius 0.35 m, its avoidance and steering
// flags), placed where the hunters started and sent to the player's spot once, stepped with
// dtCrowd::update alone.
double TimeRawCrowd(platform::NavMesh& mesh, const std::vector<platform::Vec3>& starts, const platform::Vec3& target) {
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd(dtAllocCrowd(), dtFreeCrowd);
    if (!crowd->init(static_cast<int>(starts.size()) + 1, 1.0f, mesh.DetourNavMesh())) return 0;
    dtCrowdAgentParams params{};
    params.radius = 0.35f;
    params.height = 1.8f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    const dtNavMeshQuery* query = crowd->getNavMeshQuery();
    const dtQueryFilter* filter = crowd->getFilter(0);
    const float* extents = mesh.QueryHalfExtents();
    dtPolyRef targetRef = 0;
    float targetPoint[3];
    // Detour's frame mirrors Z (the game is left-handed).
    const float goal[3] = {target.x, target.y, -target.z};
    query->findNearestPoly(goal, extents, filter, &targetRef, targetPoint);
    for (const platform::Vec3& s : starts) {
        const float at[3] = {s.x, s.y, -s.z};
        const int agent = crowd->addAgent(at, &params);
        if (agent >= 0 && targetRef) crowd->requestMoveTarget(agent, targetRef, targetPoint);
    }
    for (int i = 0; i < SETTLE_FRAMES; ++i)
        crowd->update(FRAME, nullptr);
    const auto t0 = Clock::now();
    for (int i = 0; i < LIVE_FRAMES; ++i)
        crowd->update(FRAME, nullptr);
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / LIVE_FRAMES;
}

// The level's baked navmesh, for the raw crowd (the engine's own agents are not in it).
struct LevelMesh {
    HuntedLevel level;
    platform::NavMesh* mesh = nullptr;
    explicit LevelMesh(const Hunt& hunt) : level(hunt, 0) {
        std::string error;
        if (level.Open(error, nullptr, hunt.night))
            if (auto* nav = level.world->Get<platform::NavigationSystem>()) mesh = nav->navMesh();
    }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Prints one level's table: the frame and the cost per agent at each count, raw DetourCrowd's
// per agent beside it, and both growths from 1 to 50.
void PrintHunt(const Hunt& hunt, const char* hunters, double goal) {
    std::printf("%s: %s hunting the player, %d live frames of 1/60 s after %d settling frames, median of %d "
                "rounds in turns:\n",
                hunt.level, hunters, LIVE_FRAMES, SETTLE_FRAMES, ROUNDS);
    constexpr int KINDS = 1 + static_cast<int>(std::size(COUNTS));
    std::vector<double> frames[KINDS];
    std::vector<platform::Vec3> starts[KINDS];
    for (int round = 0; round < ROUNDS; ++round)
        for (int k = 0; k < KINDS; ++k) {
            const int kind = (round + k) % KINDS;
            const Timed t = TimeHunt(hunt, kind == 0 ? 0 : COUNTS[kind - 1]);
            if (!t.ok) return;
            frames[kind].push_back(t.us);
            starts[kind] = t.starts;
        }
    LevelMesh raw(hunt);
    if (!raw.mesh) {
        std::printf("  the level's navmesh did not load\n");
        return;
    }
    const double none = Median(frames[0]);
    std::printf("  %-10s %12s %16s %20s\n", "hunters", "frame us", "engine us/agent", "raw dtCrowd us/agent");
    std::printf("  %-10d %12.1f %16s %20s\n", 0, none, "-", "-");
    double engineOne = 0, rawOne = 0, engineLast = 0, rawLast = 0;
    for (int k = 1; k < KINDS; ++k) {
        const int n = COUNTS[k - 1];
        const double frame = Median(frames[k]);
        std::vector<double> rawRuns;
        for (int round = 0; round < ROUNDS; ++round)
            rawRuns.push_back(TimeRawCrowd(*raw.mesh, starts[k], hunt.refuge));
        const double perAgent = (frame - none) / n, rawPerAgent = Median(rawRuns) / n;
        if (k == 1) engineOne = perAgent, rawOne = rawPerAgent;
        engineLast = perAgent;
        rawLast = rawPerAgent;
        std::printf("  %-10d %12.1f %16.2f %20.2f\n", n, frame, perAgent, rawPerAgent);
    }
    if (engineOne > 0 && rawOne > 0)
        std::printf("  cost per agent at 50 / at 1: engine %.2f (goal at most %.2f), raw dtCrowd %.2f\n\n",
                    engineLast / engineOne, goal, rawLast / rawOne);
}

// ---- the same frames as Google Benchmark cases ----------------------------------------------------

void HuntFrames(benchmark::State& state, const Hunt& hunt) {
    HuntedLevel level(hunt, static_cast<int>(state.range(0)));
    std::string error;
    if (!level.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state)
        level.world->Step(FRAME);
    if (const std::string why = level.NotLive(); !why.empty()) state.SkipWithError(why.c_str());
}
// The supermarket's whole live frame with n Zadizus chasing.
void BM_GamePlayTZ_ZadizusChasing(benchmark::State& state) {
    HuntFrames(state, SUPERMARKET);
}
// The basement's whole live frame (Zadizu chasing) with n ghosts pursuing.
void BM_Gameplay1_GhostsPursuing(benchmark::State& state) {
    HuntFrames(state, BASEMENT);
}
BENCHMARK(BM_GamePlayTZ_ZadizusChasing)
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Iterations(LIVE_FRAMES)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Gameplay1_GhostsPursuing)
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Iterations(LIVE_FRAMES)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    PrintHunt(SUPERMARKET, "Zadizu", 1.15);
    PrintHunt(BASEMENT, "ghosts", 1.2);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
