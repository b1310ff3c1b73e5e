#pragma once

#include "tests/support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace bench_level {

// From nothing to the first frame of a level: world set-up, scene load (with the navmesh bake or
// its cached copy) and one step. withCache: the data directory holds the navmesh of an earlier
// load. LevelT opens with Open(error, &dataDir) and steps with Frames(n).
template <class LevelT> void ColdStart(benchmark::State& state, bool withCache) {
    test_support::TempDir warm;
    if (withCache) {
        LevelT first;
        std::string error;
        if (!first.Open(error, &warm.Path())) {
            state.SkipWithError(error.c_str());
            return;
        }
        first.Frames(1);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<test_support::TempDir>();
        auto level = std::make_unique<LevelT>();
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

} // namespace bench_level
