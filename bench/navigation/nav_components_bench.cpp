// Navigation through the component layer: whole world frames with NavMeshAgent components chasing a
// moving target (1, 10, 50 and 100 agents: the cost per agent must level off), and the navigation
// service's bake of the two-room level against its load from the navmesh cache.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/world.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/collider.h"
#include "tests/platform/navigation/nav_test_level.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

// Times complete world frames with agents driven through components, and compares the navigation
// service's bake with its cached load. Each benchmark creates its own World, adds the service,
// builds the level from colliders and only then calls Build. The outcome Build returns is checked,
// so a cached load is not mistaken for a bake or the reverse. A reporter stores CPU times by
// benchmark name, and main turns them into costs per agent and a bake-to-load ratio.
constexpr float FRAME = 1.0f / 60.0f;

// The two-room level of nav_test_level.h as static box colliders.
void BuildLevel(World& world) {
    // Positions are box centres and sizes are full edge lengths, not half extents.
    auto box = [&](const char* name, Vec3 at, Vec3 size) {
        GameObject& o = world.CreateObject(name);
        o.SetStatic(true);
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>().size = size;
    };
    // Each wall fills the stretch from the door's edge to the floor's edge. With a half floor of 6
    // and a half door of 1, wallHalf is 2.5 and the centre lies at 3.5, so the wall spans 1 to 6.
    const float wallHalf = (nav_test::FLOOR_HALF_X - nav_test::DOOR_HALF_WIDTH) * 0.5f;
    const float wallX = nav_test::DOOR_HALF_WIDTH + wallHalf;
    // Centred at -0.1 with a thickness of 0.2, so the top is at y = 0, where the agents start. The
    // island uses the same heights, and the walls rise from 0 to 2.5.
    box("Floor", {0, -0.1f, 0}, {12, 0.2f, 20});
    box("WestWall", {-wallX, 1.25f, 0}, {wallHalf * 2, 2.5f, 0.2f});
    box("EastWall", {wallX, 1.25f, 0}, {wallHalf * 2, 2.5f, 0.2f});
    box("Block", {nav_test::PLATFORM_TOP.x, 0.5f, nav_test::PLATFORM_TOP.z}, {2, 1, 2});
    box("Island", {nav_test::ISLAND.x, -0.1f, nav_test::ISLAND.z}, {4, 0.2f, 4});
}

// N agents in the south room re-target a point circling in the north room every frame; one
// iteration is one whole world frame (Update, crowd, write-back of every agent's pose).
void BM_AgentsPursuing(benchmark::State& state) {
    World world;
    world.log.SetConsole(false);
    // Given no cache directory, unlike the cache benchmark below, and Build is required to report
    // a bake.
    auto& nav = world.AddService<NavigationSystem>(world);
    BuildLevel(world);
    if (nav.Build(Json::object()) != NavBuildOutcome::Baked) state.SkipWithError("bake failed");
    const int count = static_cast<int>(state.range(0));
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        GameObject& o = world.CreateObject("Hunter");
        o.transform().SetPosition(
            {-5.0f + static_cast<float>(i % 10) * 1.1f, 0.0f, -9.0f + static_cast<float>(i / 10) * 1.2f});
        // The pointers are used until the benchmark ends, so the components must keep their
        // addresses while more objects are created.
        agents.push_back(&o.AddComponent<NavMeshAgent>());
    }
    GameObject& target = world.CreateObject("Player");
    int frame = 0;
    auto step = [&] {
        const float t = static_cast<float>(frame++) * FRAME;
        // The target moves before the agents read its position, so they chase this frame's point
        // and not the previous one. Start grid, circle and warm-up length match BM_CrowdPursuit in
        // nav_bench.cpp, which lets the two results be compared.
        target.transform().SetPosition({3.0f * std::cos(t * 0.5f), 0.0f, 5.0f + 3.0f * std::sin(t * 0.5f)});
        for (NavMeshAgent* a : agents)
            benchmark::DoNotOptimize(a->SetDestination(target.transform().position()));
        world.Step(FRAME);
    };
    for (int i = 0; i < 60; ++i)
        step();
    for (auto _ : state)
        step();
    state.counters["agents"] = count;
}

// The world, service and colliders are set up once outside the loop, so an iteration costs one
// Build on an unchanged level.
void BM_ServiceBakeTwoRooms(benchmark::State& state) {
    World world;
    world.log.SetConsole(false);
    auto& nav = world.AddService<NavigationSystem>(world);
    BuildLevel(world);
    for (auto _ : state)
        if (nav.Build(Json::object()) != NavBuildOutcome::Baked) state.SkipWithError("bake failed");
}

void BM_ServiceLoadTwoRoomsFromCache(benchmark::State& state) {
    const test_support::TempDir temp("nav-components-bench");
    const std::filesystem::path& dir = temp.Path();
    {
        // The inner block destroys the world and its service before the temporary directory goes
        // away.
        World world;
        world.log.SetConsole(false);
        auto& nav = world.AddService<NavigationSystem>(world, dir);
        BuildLevel(world);
        // This untimed first Build has to bake, filling the cache that the timed calls then read.
        // A timed call that bakes again is reported as an error.
        if (nav.Build(Json::object()) != NavBuildOutcome::Baked) state.SkipWithError("bake failed");
        for (auto _ : state)
            if (nav.Build(Json::object()) != NavBuildOutcome::LoadedFromCache) state.SkipWithError("cache missed");
    }
}

// The counts here must match the list in main, which rebuilds the names as "BM_AgentsPursuing/"
// plus the number.
BENCHMARK(BM_AgentsPursuing)->Arg(1)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ServiceBakeTwoRooms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServiceLoadTwoRoomsFromCache)->Unit(benchmark::kMillisecond);

// Keeps each run's CPU time in nanoseconds so main can print the comparisons.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            // Covers the units registered above. A benchmark registered in seconds would need its
            // own case, because the fallback factor is 1.
            const double scale = run.time_unit == benchmark::kMillisecond   ? 1e6
                                 : run.time_unit == benchmark::kMicrosecond ? 1e3
                                                                            : 1.0;
            nanoseconds[run.benchmark_name()] = run.GetAdjustedCPUTime() * scale;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Get(const std::string& name) const {
        const auto it = nanoseconds.find(name);
        // Zero means no such run was recorded, and main then leaves out the comparison.
        return it == nanoseconds.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> nanoseconds;
};

} // namespace
} // namespace platform

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    platform::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double one = reporter.Get("BM_AgentsPursuing/1");
    for (int agents : {1, 10, 50, 100}) {
        const double t = reporter.Get("BM_AgentsPursuing/" + std::to_string(agents));
        // Needs the single-agent run as its base. If one agent costs 20 us per frame and a hundred
        // cost 800 us, each costs 8 us and the line shows x0.40.
        if (t > 0 && one > 0)
            std::printf("components %2d agents: %8.2f us/frame, %6.2f us/agent (x%.2f of 1 agent per agent)\n", agents,
                        t / 1e3, t / 1e3 / agents, t / agents / one);
    }
    const double bake = reporter.Get("BM_ServiceBakeTwoRooms"), load = reporter.Get("BM_ServiceLoadTwoRoomsFromCache");
    if (bake > 0 && load > 0)
        std::printf("service bake %.3f ms, load from cache %.3f ms: load is %.1fx faster\n", bake / 1e6, load / 1e6,
                    bake / load);
    benchmark::Shutdown();
    return 0;
}
