// Navigation costs: our API against the raw Detour calls on the same mesh, bake against cache load,
// and crowd frames for 1, 10 and 50 agents chasing a moving target. Prints the ratios at the end.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/nav_frame.h"
#include "platform/navigation/nav_mesh.h"
#include "tests/platform/navigation/nav_test_level.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

// Times the navigation layer against raw Detour calls, baking against loading a saved mesh, and
// crowd frames at growing agent counts. The query benchmarks share the one mesh that Level() bakes
// on first use, so the raw and wrapped sides search the same polygons. Compare() leaves its
// timings in benchmark counters, while the other benchmarks rely on the CPU time the library
// measures. RecordingReporter copies both into maps keyed by benchmark name. After the run, main
// looks those names up and prints a comparison only where the values it needs are present.
constexpr std::size_t QUERY_COUNT = 64;

// The static is initialised on the first call, so the bake happens once per process. The mesh is
// never deleted, which keeps it valid for each RawQuery that points into it.
NavMesh& Level() {
    static NavMesh* mesh = [] {
        auto* m = new NavMesh();
        if (m->Bake(nav_test::TwoRoomLevel(), NavBakeSettings{}) != NavBakeResult::Ok) std::abort();
        return m;
    }();
    return *mesh;
}

// Deterministic spread of points over both rooms.
std::vector<glm::vec3> QueryPoints(std::uint32_t seed, float height) {
    std::vector<glm::vec3> points;
    for (std::size_t i = 0; i < QUERY_COUNT; ++i) {
        // Unsigned overflow wraps modulo 2^32, so the sequence is the same on every run for a
        // given seed. Dropping the low 8 bits leaves 24, which a float holds exactly, and dividing
        // by 2^24 gives a fraction below 1. With seed 1 the first state is 1015568748, the
        // fraction about 0.236 and x about -2.90.
        seed = seed * 1664525u + 1013904223u;
        const float x = -5.5f + 11.0f * static_cast<float>(seed >> 8) / 16777216.0f;
        seed = seed * 1664525u + 1013904223u;
        const float z = -9.5f + 19.0f * static_cast<float>(seed >> 8) / 16777216.0f;
        points.push_back({x, height, z});
    }
    return points;
}

struct RawQuery {
    // Detour allocates the query with its own allocator, so the deleter has to be
    // dtFreeNavMeshQuery rather than plain delete.
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query{dtAllocNavMeshQuery(), dtFreeNavMeshQuery};
    // The second argument caps the search nodes one query may use at 2048.
    RawQuery() { query->init(Level().DetourNavMesh(), 2048); }
};

// Runs the raw and our batch alternately (swapping which goes first) and keeps the fastest batch
// of each: the minimum is what the code costs once other processes on the machine are out of the way.
template <typename Raw, typename Ours> void Compare(benchmark::State& state, Raw&& raw, Ours&& ours) {
    using Clock = std::chrono::steady_clock;
    // Starts far above a real batch time, so the first measurement of each side replaces it.
    double bestRaw = 1e300, bestOurs = 1e300;
    bool rawFirst = true;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // t1 splits the two batches whichever ran first, and the same flag later assigns each
        // interval to its side. Toggling it at the end of the iteration gives both sides a turn on
        // caches the other has just warmed.
        rawFirst ? raw() : ours();
        const auto t1 = Clock::now();
        rawFirst ? ours() : raw();
        const auto t2 = Clock::now();
        const double first = std::chrono::duration<double, std::nano>(t1 - t0).count();
        const double second = std::chrono::duration<double, std::nano>(t2 - t1).count();
        bestRaw = std::min(bestRaw, rawFirst ? first : second);
        bestOurs = std::min(bestOurs, rawFirst ? second : first);
        rawFirst = !rawFirst;
    }
    // These are nanoseconds for a whole batch, not for one query. A ratio of 1.10 means our batch
    // took 10% longer than the raw one.
    state.counters["raw_ns"] = bestRaw;
    state.counters["ours_ns"] = bestOurs;
    state.counters["ratio"] = bestOurs / bestRaw;
}

// 64 path queries (snap both ends, findPath, clamp a partial end, findStraightPath).
void BM_PathQuery(benchmark::State& state) {
    RawQuery raw;
    NavMesh& mesh = Level();
    const dtQueryFilter filter;
    const auto from = QueryPoints(1, 0.0f), to = QueryPoints(2, 0.0f);
    std::vector<float> starts(QUERY_COUNT * 3), ends(QUERY_COUNT * 3);
    for (std::size_t i = 0; i < QUERY_COUNT; ++i) {
        // Converted before timing starts, so the raw batch is not charged for the change of
        // coordinates.
        nav_frame::ToRecast(from[i], &starts[i * 3]);
        nav_frame::ToRecast(to[i], &ends[i * 3]);
    }
    std::vector<dtPolyRef> polys(256);
    std::vector<float> corners(256 * 3);
    // Declared outside the batch so one path object serves all calls, as polys and corners do on
    // the raw side.
    NavPath path;
    auto rawBatch = [&] {
        for (std::size_t i = 0; i < QUERY_COUNT; ++i) {
            dtPolyRef startRef = 0, endRef = 0;
            float sp[3], ep[3];
            raw.query->findNearestPoly(&starts[i * 3], mesh.QueryHalfExtents(), &filter, &startRef, sp);
            raw.query->findNearestPoly(&ends[i * 3], mesh.QueryHalfExtents(), &filter, &endRef, ep);
            // findNearestPoly can succeed without finding a polygon in the box, and then leaves
            // the reference at 0. findPath needs two valid ends, so such a pair is skipped.
            if (startRef == 0 || endRef == 0) continue;
            int polyCount = 0, cornerCount = 0;
            const dtStatus status =
                raw.query->findPath(startRef, endRef, sp, ep, &filter, polys.data(), &polyCount, 256);
            if (dtStatusFailed(status) || polyCount == 0) continue;
            // When the end cannot be reached, findPath returns a corridor to the closest polygon
            // it found, so the last entry differs from endRef. Moving ep onto that polygon makes
            // the straight path end inside the corridor.
            if (polys[static_cast<std::size_t>(polyCount) - 1] != endRef)
                raw.query->closestPointOnPoly(polys[static_cast<std::size_t>(polyCount) - 1], ep, ep, nullptr);
            raw.query->findStraightPath(sp, ep, polys.data(), polyCount, corners.data(), nullptr, nullptr, &cornerCount,
                                        256);
            benchmark::DoNotOptimize(cornerCount);
        }
    };
    auto ourBatch = [&] {
        for (std::size_t i = 0; i < QUERY_COUNT; ++i)
            benchmark::DoNotOptimize(mesh.CalculatePath(from[i], to[i], path));
    };
    Compare(state, rawBatch, ourBatch);
}

// 64 nearest-point queries within 1 m.
void BM_SamplePosition(benchmark::State& state) {
    RawQuery raw;
    NavMesh& mesh = Level();
    const dtQueryFilter filter;
    // At height 0.6 the 1 m half extent searches from y = -0.4 to 1.6, which includes ground at y
    // = 0.
    const auto points = QueryPoints(3, 0.6f);
    std::vector<float> centres(QUERY_COUNT * 3);
    for (std::size_t i = 0; i < QUERY_COUNT; ++i)
        nav_frame::ToRecast(points[i], &centres[i * 3]);
    const float halfExtents[3] = {1.0f, 1.0f, 1.0f};
    auto rawBatch = [&] {
        for (std::size_t i = 0; i < QUERY_COUNT; ++i) {
            dtPolyRef ref = 0;
            float nearest[3];
            raw.query->findNearestPoly(&centres[i * 3], halfExtents, &filter, &ref, nearest);
            // Keeps the compiler from discarding a lookup whose results are otherwise unused.
            benchmark::DoNotOptimize(ref);
            benchmark::DoNotOptimize(nearest);
        }
    };
    auto ourBatch = [&] {
        for (std::size_t i = 0; i < QUERY_COUNT; ++i)
            benchmark::DoNotOptimize(mesh.SamplePosition(points[i], 1.0f));
    };
    Compare(state, rawBatch, ourBatch);
}

void BM_BakeTwoRooms(benchmark::State& state) {
    // Built outside the loop, so only constructing, baking and destroying the mesh is timed.
    const NavGeometry geometry = nav_test::TwoRoomLevel();
    for (auto _ : state) {
        NavMesh mesh;
        if (mesh.Bake(geometry, NavBakeSettings{}) != NavBakeResult::Ok) state.SkipWithError("bake failed");
    }
}

void BM_LoadTwoRoomsFromCacheFile(benchmark::State& state) {
    const test_support::TempDir temp("nav-bench");
    const std::string path = (temp.Path() / "zadizu_nav_bench.navcache").string();
    // Written once before the loop. The loads pass the hash of the same shared mesh, so the file
    // and the expected input agree.
    if (Level().Save(path) != NavCacheResult::Ok) state.SkipWithError("save failed");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    for (auto _ : state) {
        NavMesh mesh;
        if (mesh.Load(path, Level().InputHash()) != NavCacheResult::Ok) state.SkipWithError("load failed");
    }
}

// N agents in the south room chase a target circling in the north room; one iteration = one frame
// (every agent re-targeted, then the crowd advanced by 1/60 s).
void BM_CrowdPursuit(benchmark::State& state) {
    NavMesh& mesh = Level();
    const int count = static_cast<int>(state.range(0));
    NavCrowd crowd(mesh);
    std::vector<NavAgentId> agents;
    for (int i = 0; i < count; ++i) {
        // Ten agents per row, 1.1 m apart in x and 1.2 m between rows. Agent 23 starts at x = -5 +
        // 3 * 1.1 = -1.7 and z = -9 + 2 * 1.2 = -6.6.
        const glm::vec3 at{-5.0f + static_cast<float>(i % 10) * 1.1f, 0.0f, -9.0f + static_cast<float>(i / 10) * 1.2f};
        const auto id = crowd.AddAgent(at, {});
        if (!id) state.SkipWithError("agent not added");
        agents.push_back(id.value_or(NavAgentId{}));
    }
    int frame = 0;
    auto step = [&] {
        const float t = static_cast<float>(frame++) / 60.0f;
        // A circle of radius 3 around z = 5 at 0.5 rad/s, so one lap takes about 12.6 s or 754
        // frames. The frame counter carries on from warm-up into the timed loop, so the target
        // does not jump between them.
        const glm::vec3 target{3.0f * std::cos(t * 0.5f), 0.0f, 5.0f + 3.0f * std::sin(t * 0.5f)};
        for (NavAgentId id : agents)
            benchmark::DoNotOptimize(crowd.SetDestination(id, target));
        crowd.Update(1.0f / 60.0f);
    };
    // One simulated second of warm-up, so the timed frames do not include the agents' first path
    // requests.
    for (int i = 0; i < 60; ++i)
        step();
    for (auto _ : state)
        step();
    state.counters["agents"] = count;
}

// main finds results by these function names, with "/N" appended for each Arg, so renaming one
// means changing the lookup strings too.
BENCHMARK(BM_PathQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BakeTwoRooms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTwoRoomsFromCacheFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdPursuit)->Arg(1)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

// Keeps each run's time so main can print the comparisons.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Skips aggregate rows such as mean and median. With repetitions, a later run
            // overwrites an earlier one of the same name.
            if (run.run_type != Run::RT_Iteration) continue;
            nanoseconds[run.benchmark_name()] = run.GetAdjustedCPUTime() * Scale(run);
            for (const auto& [counter, value] : run.counters)
                counters[run.benchmark_name() + ":" + counter] = value;
        }
        // This reporter takes the place of the default console one, so the usual table appears
        // only because the call is passed on.
        ConsoleReporter::ReportRuns(runs);
    }
    double Get(const std::string& name) const {
        const auto it = nanoseconds.find(name);
        // Zero stands for a benchmark that did not run, for example because a filter excluded it,
        // and main omits the line.
        return it == nanoseconds.end() ? 0.0 : it->second;
    }
    double Counter(const std::string& name) const {
        const auto it = counters.find(name);
        return it == counters.end() ? 0.0 : it->second;
    }

private:
    // Adjusted times come in the unit each benchmark was registered with, so 2.5 in milliseconds
    // becomes 2.5e6 ns.
    static double Scale(const Run& run) {
        switch (run.time_unit) {
        case benchmark::kSecond:
            return 1e9;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kMicrosecond:
            return 1e3;
        default:
            return 1.0;
        }
    }
    std::map<std::string, double> nanoseconds;
    std::map<std::string, double> counters;
};

} // namespace
} // namespace platform

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    platform::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Uses the fastest-batch counters, not the CPU time in the table. The budget is only printed
    // and does not affect the exit code.
    auto ratio = [&](const char* what, const std::string& name) {
        const double o = reporter.Counter(name + ":ours_ns"), r = reporter.Counter(name + ":raw_ns");
        if (o > 0 && r > 0)
            std::printf("%-16s ours %9.1f ns  raw %9.1f ns  ratio %.3f (budget 1.20), per %zu queries\n", what, o, r,
                        o / r, platform::QUERY_COUNT);
    };
    ratio("CalculatePath", "BM_PathQuery");
    ratio("SamplePosition", "BM_SamplePosition");
    const double bake = reporter.Get("BM_BakeTwoRooms"), load = reporter.Get("BM_LoadTwoRoomsFromCacheFile");
    if (bake > 0 && load > 0)
        std::printf("bake %.3f ms, load from cache %.3f ms: load is %.1fx faster\n", bake / 1e6, load / 1e6,
                    bake / load);
    const double one = reporter.Get("BM_CrowdPursuit/1");
    for (const char* name : {"BM_CrowdPursuit/1", "BM_CrowdPursuit/10", "BM_CrowdPursuit/50", "BM_CrowdPursuit/100"}) {
        const double t = reporter.Get(name);
        // Takes the agent count from the text after the slash, so "BM_CrowdPursuit/50" gives 50.
        const int agents = std::atoi(std::string(name).substr(std::string(name).find('/') + 1).c_str());
        // The last figure divides the cost per agent by the single-agent frame. If one agent takes
        // 10 us and fifty take 300 us, that is 6 us each, or x0.60.
        if (t > 0 && one > 0)
            std::printf("crowd %2d agents: %8.2f us/frame, %6.2f us/agent (x%.2f of 1 agent per agent)\n", agents,
                        t / 1e3, t / 1e3 / agents, t / agents / one);
    }
    benchmark::Shutdown();
    return 0;
}
