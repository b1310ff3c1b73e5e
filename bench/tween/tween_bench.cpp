// Tween stepping, side by side with Debian's tweeny on the same 10,000 float tweens with mixed
// eases (tweeny once reading the same ease table as ours, so both compute the same curve, and once
// with its own exact formulas), then what starting tweens costs: heap allocations after warm-up and the time to start a
// sequence of five tweens. The figures are printed at the end of the run.

#include "tests/support/counting_allocator.h"

#include "platform/core/world.h"
#include "platform/tween/tween_manager.h"

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int COUNT = 10000;
constexpr float FRAME = 1.0f / 60.0f;
constexpr int FRAME_MS = 16; // tweeny counts whole milliseconds

// Holds two kinds of entry: allocation totals under plain text keys, written by the benchmarks
// themselves, and nanoseconds per item under benchmark names, written by SummaryReporter. Google
// Benchmark may run a function several times to settle its iteration count, and the last write
// wins.
std::map<std::string, double> figures; // filled by the benchmarks, printed by main

// The same mix of eases for both libraries: linear, quadratic out, sine in-out, back out,
// elastic out, bounce out.
constexpr platform::Ease OUR_EASES[] = {platform::Ease::Linear,  platform::Ease::OutQuad,    platform::Ease::InOutSine,
                                        platform::Ease::OutBack, platform::Ease::OutElastic, platform::Ease::OutBounce};

// Cycles through 1, 1.25, 1.5, 1.75 and 2 s. Against the six eases that makes 30 combinations, so
// the tweens do not all reach their end in the same frame.
float DurationOf(int i) {
    return 1.0f + 0.25f * static_cast<float>(i % 5); // 1 to 2 s
}

// Times one Animate call over all COUNT tweens per iteration and counts the heap allocations made
// across the whole timed loop.
void BM_OurTweenStep(benchmark::State& state) {
    platform::World world;
    world.log.SetConsole(false);
    auto& tweens = world.AddService<platform::TweenManager>(world, COUNT + 256);
    std::vector<float> values(COUNT, 0.0f);
    for (int i = 0; i < COUNT; ++i) {
        // The lambdas keep this raw pointer, so values must not be resized while the tweens run.
        float* v = &values[static_cast<std::size_t>(i)];
        tweens.Float([v] { return *v; }, [v](float x) { *v = x; }, 1, DurationOf(i))
            .SetEase(OUR_EASES[i % 6])
            .SetLoops(platform::LOOP_ENDLESS, platform::LoopType::Restart);
    }
    // One step outside the measurement, so that whatever the first step allocates is not charged
    // to the steady frames.
    tweens.Animate(FRAME, FRAME);
    const auto before = test_support::HeapAllocations();
    for (auto _ : state) {
        tweens.Animate(FRAME, FRAME);
        benchmark::DoNotOptimize(values.data());
    }
    // Read straight after the loop, before the counters and figures below can allocate on their
    // own account.
    const auto allocations = test_support::HeapAllocations() - before;
    // Sets the items_per_second that SummaryReporter inverts: at 50 us per iteration, 10,000 items
    // give 2e8 per second, or 5 ns per tween step.
    state.SetItemsProcessed(state.iterations() * COUNT);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    figures["steady allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_OurTweenStep);

// tweeny's tweens over the same mix, stepped the same way. sameCurve: each reads our 4096-step
// table through a custom easing, so both sides compute the same curve and only the tweening
// differs; otherwise tweeny's own easings compute the exact formulas (powf, sinf...).
void TweenySteps(benchmark::State& state, bool sameCurve) {
    std::vector<float> values(COUNT, 0.0f);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(COUNT);
    for (int i = 0; i < COUNT; ++i) {
        auto t = tweeny::from(0.0f).to(1.0f).during(static_cast<int>(DurationOf(i) * 1000));
        if (sameCurve) {
            const platform::Ease ease = OUR_EASES[i % 6];
            t.via([ease](float p, float from, float to) { return from + (to - from) * platform::Sample(ease, p); });
        } else {
            switch (i % 6) {
            case 0:
                t.via(tweeny::easing::linear);
                break;
            case 1:
                t.via(tweeny::easing::quadraticOut);
                break;
            case 2:
                t.via(tweeny::easing::sinusoidalInOut);
                break;
            case 3:
                t.via(tweeny::easing::backOut);
                break;
            case 4:
                t.via(tweeny::easing::elasticOut);
                break;
            default:
                t.via(tweeny::easing::bounceOut);
                break;
            }
        }
        tweens.push_back(t);
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < tweens.size(); ++i) {
            auto& t = tweens[i];
            values[i] = t.step(FRAME_MS);
            if (t.progress() >= 1.0f) t.seek(0); // loop, as ours do
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
void BM_TweenyStep(benchmark::State& state) {
    TweenySteps(state, false);
}
void BM_TweenyStepSameCurve(benchmark::State& state) {
    TweenySteps(state, true);
}
BENCHMARK(BM_TweenyStepSameCurve);
BENCHMARK(BM_TweenyStep);

// Starting and finishing tweens after the pool has grown: a menu's worth each round.
void BM_StartTweensAfterWarmUp(benchmark::State& state) {
    platform::World world;
    world.log.SetConsole(false);
    auto& tweens = world.AddService<platform::TweenManager>(world);
    platform::GameObject& panel = world.CreateObject("Panel");
    std::vector<float> values(32, 0.0f);
    // One round starts a sequence, 31 float tweens, a shake and a delayed call, then steps the
    // world so they can finish.
    auto round = [&] {
        platform::Sequence s = tweens.NewSequence();
        s.Append(tweens.Scale(panel.transform(), 1.2f, 0.1f))
            .Join(tweens.LocalMove(panel.transform(), platform::Vec3{0, 10, 0}, 0.1f))
            .AppendInterval(0.05f)
            .AppendCallback([&values] { values[0] += 1; });
        for (std::size_t i = 1; i < values.size(); ++i) {
            float* v = &values[i];
            tweens.Float([v] { return *v; }, [v](float x) { *v = x; }, 1, 0.1f);
        }
        tweens.ShakeRotation(panel.transform(), platform::ShakeSettings{0.1f, platform::Vec3{0, 0, 10}, 15});
        tweens.DelayedCall(0.1f, [&values] { values[1] += 1; });
        // 12 frames make 0.2 s, longer than the sequence's 0.1 + 0.05 s and the 0.1 s of the rest,
        // so rounds do not pile up.
        for (int f = 0; f < 12; ++f)
            world.Step(FRAME);
    };
    // Two uncounted rounds let the containers and pools grow first.
    round();
    round();
    const auto before = test_support::HeapAllocations();
    for (auto _ : state)
        round();
    const auto allocations = test_support::HeapAllocations() - before;
    state.counters["allocs_per_round"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    figures["start allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_StartTweensAfterWarmUp);

// Starting a sequence of five tweens (killed again, untimed, in batches).
void BM_StartFiveTweenSequence(benchmark::State& state) {
    // Pausing and resuming the timer has a cost of its own, which a batch of 256 spreads thin. A
    // batch holds 256 sequences and 1,280 tweens, 1,536 together, under the 2,048 passed to the
    // manager.
    constexpr int BATCH = 256;
    platform::World world;
    world.log.SetConsole(false);
    auto& tweens = world.AddService<platform::TweenManager>(world, 8 * BATCH);
    platform::GameObject& panel = world.CreateObject("Panel");
    platform::Transform& t = panel.transform();
    std::vector<platform::Sequence> started(BATCH);
    for (auto _ : state) {
        for (int i = 0; i < BATCH; ++i) {
            platform::Sequence s = tweens.NewSequence();
            s.Append(tweens.Scale(t, 1.2f, 0.2f).SetEase(platform::Ease::OutQuad))
                .Append(tweens.Scale(t, 1, 0.3f).SetEase(platform::Ease::OutBounce))
                .Join(tweens.LocalMove(t, platform::Vec3{0, 20, 0}, 0.3f))
                .Append(tweens.LocalRotate(t, platform::Vec3{0, 0, 15}, 0.2f))
                .Append(tweens.Scale(t, platform::Vec3{1, 1, 1}, 0.2f));
            // The handle is kept so the sequence can be killed once the timer is paused.
            started[static_cast<std::size_t>(i)] = s;
        }
        state.PauseTiming();
        // Nothing steps the world here, so without Kill every iteration would leave another 256
        // sequences behind.
        for (auto& s : started)
            s.Kill();
        state.ResumeTiming();
    }
    // An item is a whole sequence here, so the summary figure is the time for all five tweens
    // together.
    state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(BM_StartFiveTweenSequence);

// Keeps the per-item times of the runs for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // Runs without a positive item rate are passed over, which avoids a division by zero.
            // BM_StartTweensAfterWarmUp sets no item count and reports through its allocation
            // total instead.
            auto items = r.counters.find("items_per_second");
            if (items != r.counters.end() && items->second.value > 0)
                figures[r.benchmark_name()] = 1e9 / items->second.value; // ns per item
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto get = [](const char* key) {
        auto it = figures.find(key);
        return it == figures.end() ? -1.0 : it->second;
    };
    const double ours = get("BM_OurTweenStep"), exact = get("BM_TweenyStep"), same = get("BM_TweenyStepSameCurve");
    std::printf("\n10,000 running float tweens, mixed eases, per tween step (both sides in this program, built "
                "with the project's release flags):\n");
    std::printf("  ours, from its 4096-step table             %.2f ns\n", ours);
    std::printf("  tweeny reading the same table              %.2f ns: ours is %.2fx faster (goal: at least 2x)\n",
                same, ours > 0 ? same / ours : 0.0);
    std::printf("  tweeny computing the exact formulas        %.2f ns: ours is %.2fx faster (the table's share "
                "included)\n",
                exact, ours > 0 ? exact / ours : 0.0);
    std::printf("heap allocations in steady frames with 10,000 tweens: %.0f (goal: 0)\n", get("steady allocations"));
    std::printf("heap allocations starting tweens after warm-up: %.0f (goal: 0)\n", get("start allocations"));
    std::printf("start of a sequence of 5 tweens: %.0f ns (goal: under 1000 ns)\n", get("BM_StartFiveTweenSequence"));
    return 0;
}
