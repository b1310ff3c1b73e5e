// The ad manager's cost per frame with every placement loaded (both banners, the medium
// rectangle, both interstitials, the rewarded video and the app-open slots), against the same
// world without the ad objects; and the longest main-thread frame of the game while a
// remote-config fetch waits on a loopback server that stalls until the read time-out (the
// desktop's way: the frame loop never waits for the fetch). Live play: time scale 1, no ad on
// screen, no pause. The figures are printed at the end of the run.

#include "ads/Ads_Manager.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/ad_simulation.h"
#include "platform/services/remote_config.h"
#include "tests/support/quiet_world.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

constexpr float FRAME = 1.0f / 60.0f;
std::map<std::string, double> figures;

// A world with the launch scene's ad manager and handler, run until every placement has loaded
// and the first-launch app-open ads have come and gone.
std::unique_ptr<platform::World> LoadedAdsWorld(bool withAds) {
    std::string error;
    auto world = test_support::OpenQuietWorld({}, error);
    if (!world) throw std::runtime_error(error);
    auto& scenes = world->Require<platform::SceneManager>();
    const std::string file = std::string(ZADIZU_SOURCE_DIR) + "/tests/scenarios/ads_launch.scene.json";
    if (!scenes.LoadSceneNow(scenes.AddSceneFile(file), nullptr)) throw std::runtime_error("the scene does not load");
    // No banner refresh during the timing: every placement stays loaded and the frame is steady.
    auto& sim = world->Require<platform::AdSimulation>();
    platform::AdProfile p = sim.profile();
    p.bannerRefreshSeconds = 0;
    sim.SetProfile(p);
    for (int i = 0; i < 60 * 20; ++i)
        world->Step(FRAME);
    if (withAds) {
        auto* ads = game::Ads_Manager::Of(*world);
        if (!ads || !ads->IsInterstitialAdAvailable() || !ads->isBannerShowing || !ads->isMRecShowing ||
            !ads->IsAppOpenAdAvailable() || sim.showing())
            throw std::runtime_error("the placements did not all load");
    }
    if (!withAds) {
        // The same world with the ad objects gone: the difference is what they cost.
        for (const char* path : {"/Ads", "/Firebase"})
            if (platform::GameObject* o = world->Find(path)) world->DestroyImmediate(*o);
        world->Step(FRAME);
    }
    world->SetTimeScale(1);
    return world;
}

void FrameCost(benchmark::State& state, bool withAds) {
    auto world = LoadedAdsWorld(withAds);
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state)
        world->Step(FRAME);
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
    figures[withAds ? "frame with every placement loaded (us)" : "the same frame without the ad objects (us)"] =
        us / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_FrameWithEveryPlacementLoaded(benchmark::State& state) {
    FrameCost(state, true);
}
void BM_FrameWithoutAds(benchmark::State& state) {
    FrameCost(state, false);
}
BENCHMARK(BM_FrameWithEveryPlacementLoaded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutAds)->Unit(benchmark::kMicrosecond);

// The frames of a game while its remote-config fetch hangs on a server that accepts the
// connection and never answers, until the fetch gives up.
void BM_LongestFrameDuringAStalledFetch(benchmark::State& state) {
    httplib::Server server;
    std::atomic<bool> stop{false};
    server.Get(".*", [&stop](const httplib::Request&, httplib::Response&) {
        while (!stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&server] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    double longestMs = 0;
    int frames = 0;
    for (auto _ : state) {
        auto world = LoadedAdsWorld(true);
        auto& remote = world->Require<platform::RemoteConfig>();
        remote.SetHoldClock(false);
        remote.SetAddress("http://127.0.0.1:" + std::to_string(port) + "/remote.json");
        platform::RemoteConfig::Limits limits;
        limits.readSeconds = 2; // the stall lasts until this time-out
        remote.SetLimits(limits);
        bool answered = false;
        remote.FetchAsync(0, [&answered](platform::RemoteConfig::TaskOutcome) { answered = true; });
        // Frames at the pace of a phone's display, each timed on its own.
        while (!answered) {
            const auto started = std::chrono::steady_clock::now();
            world->Step(FRAME);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            longestMs = std::max(longestMs, ms);
            ++frames;
            std::this_thread::sleep_until(started + std::chrono::microseconds(16667));
        }
    }
    stop = true;
    server.stop();
    serving.join();
    figures["longest frame during a stalled fetch (ms)"] = longestMs;
    figures["frames while the fetch was out"] = frames;
}
BENCHMARK(BM_LongestFrameDuringAStalledFetch)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, value] : figures)
        std::printf("%s: %.3f\n", name.c_str(), value);
    if (figures.count("frame with every placement loaded (us)") &&
        figures.count("the same frame without the ad objects (us)"))
        std::printf("ad manager and networks per frame (us): %.3f\n",
                    figures["frame with every placement loaded (us)"] -
                        figures["the same frame without the ad objects (us)"]);
    return 0;
}
