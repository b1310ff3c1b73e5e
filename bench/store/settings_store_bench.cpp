#include "platform/store/settings_store.h"

#include "platform/core/log.h"
#include "tests/support/temp_dir.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

// Save() with one changed key against the same write done by hand: BEGIN IMMEDIATE,
// one prepared and bound INSERT OR REPLACE, COMMIT, on a file with the store's table
// and pragmas (WAL, synchronous=NORMAL). Both files live in one fresh temp directory.
// The store's Save should stay within 1.2x of the hand-written transaction.

namespace {

// Keys already in each file before timing, so both write into a non-trivial table.
constexpr int PRELOADED_KEYS = 50;
constexpr double BUDGET = 1.2;

std::filesystem::path BenchDir() {
    static const test_support::TempDir dir("store-bench");
    return dir.Path();
}

void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

void BM_SettingsStoreSave(benchmark::State& state) {
    const std::filesystem::path file = BenchDir() / "store.db";
    platform::Log log;
    log.SetConsole(false);
    {
        platform::SettingsStore store(log);
        if (!store.Open(file)) std::abort();
        for (int i = 0; i < PRELOADED_KEYS; ++i)
            store.SetInt("key" + std::to_string(i), i);
        if (!store.Save()) std::abort();

        int value = 0;
        for (auto _ : state) {
            store.SetInt("counter", ++value);
            if (!store.Save()) state.SkipWithError("Save failed");
        }
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

void BM_HandWrittenTransaction(benchmark::State& state) {
    const std::filesystem::path file = BenchDir() / "hand.db";
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr),
          db);
    Check(sqlite3_exec(db,
                       "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                       "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* commit = nullptr;
    Check(sqlite3_prepare_v3(db, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin, nullptr), db);
    Check(sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", -1,
                             SQLITE_PREPARE_PERSISTENT, &upsert, nullptr),
          db);
    Check(sqlite3_prepare_v3(db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit, nullptr), db);
    auto write = [&](const std::string& key, int value) {
        Check(sqlite3_step(begin), db);
        sqlite3_reset(begin);
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, value);
        Check(sqlite3_step(upsert), db);
        sqlite3_reset(upsert);
        Check(sqlite3_step(commit), db);
        sqlite3_reset(commit);
    };
    for (int i = 0; i < PRELOADED_KEYS; ++i)
        write("key" + std::to_string(i), i);

    const std::string key = "counter";
    int value = 0;
    for (auto _ : state)
        write(key, ++value);

    sqlite3_finalize(begin);
    sqlite3_finalize(upsert);
    sqlite3_finalize(commit);
    sqlite3_close(db);
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

BENCHMARK(BM_SettingsStoreSave);
BENCHMARK(BM_HandWrittenTransaction);

// Prints the usual table (without colour), then the store's time over the
// hand-written one, from the medians when repetitions are on.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            Figure& figure = nsPerOp[run.run_name.function_name];
            if (median || !figure.fromMedian) figure = {run.GetAdjustedRealTime() * NsPer(run.time_unit), median};
        }
    }

    void PrintRatio() const {
        const auto store = nsPerOp.find("BM_SettingsStoreSave");
        const auto hand = nsPerOp.find("BM_HandWrittenTransaction");
        if (store == nsPerOp.end() || hand == nsPerOp.end()) return;
        const double ratio = store->second.ns / hand->second.ns;
        std::printf("SettingsStore::Save %.0f ns, hand-written transaction %.0f ns (%s): %.2fx (budget %.1fx) %s\n",
                    store->second.ns, hand->second.ns, store->second.fromMedian ? "medians" : "single runs", ratio,
                    BUDGET, ratio <= BUDGET ? "OK" : "OVER BUDGET");
    }

private:
    struct Figure {
        double ns = 0; // real time per Save, in nanoseconds
        bool fromMedian = false;
    };

    static double NsPer(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1.0;
        case benchmark::kMicrosecond:
            return 1e3;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kSecond:
            return 1e9;
        }
        return 1.0;
    }

    std::map<std::string, Figure> nsPerOp;
};

} // namespace

int main(int argc, char** argv) {
    // Disk writes are noisy: by default both benchmarks run interleaved several
    // times and are compared by their medians. Flags given on the command line win.
    std::vector<char*> args = {argv[0]};
    char repetitions[] = "--benchmark_repetitions=9";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.end(), {repetitions, interleave, aggregatesOnly});
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(BenchDir(), ec);
    return 0;
}
