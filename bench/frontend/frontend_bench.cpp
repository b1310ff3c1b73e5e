// The front end's frames, headless (the simulation's main-thread work, no drawing), printed as
// figures:
//  - the menu while the supermarket "GamePlayTZ" loads in the background from Play, as the
//    desktop runs it (background loads on, one frame every 1/60 s of wall time, time scale 1, no
//    pause or ad): the menu's own frame time, and the longest main-thread frame of the load, from
//    Play while the worker reads the level and makes its navmesh (baked on a cold data directory,
//    read from the cache on a warm one) through the one activation frame that creates the level's
//    objects, which is printed on its own as well;
//  - the cold start of a fresh world to the first frame of the splash;
//  - the frame that switches from the splash to the menu after its eight seconds.
#include "app/engine.h"
#include "frontend/FrontendState.h"
#include "frontend/GameManagerMainMenu.h"
#include "frontend/Splash_Screen.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/quiet_world.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float FRAME = 1.0f / 60.0f;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct LoadFigures {
    double menuMean = 0, menuMax = 0, loadingMax = 0, activation = 0;
    int loadingFrames = 0;
    bool ok = false;
};

// One Play from the menu on a data directory (warm when an earlier run left its navmesh cache).
LoadFigures PlayFromMenu(const std::filesystem::path& dataDir) {
    LoadFigures f;
    std::string error;
    auto world = test_support::OpenQuietWorld(dataDir, error);
    if (!world) {
        std::fprintf(stderr, "set-up failed: %s\n", error.c_str());
        return f;
    }
    auto& scenes = world->Require<platform::SceneManager>();
    scenes.SetBackgroundLoads(true);
    if (!scenes.LoadSceneNow("MainMenu")) return f;
    auto next = Clock::now();
    auto frame = [&] {
        // Frames come at 60 a second, as on a screen; the worker has the time in between.
        std::this_thread::sleep_until(next);
        next += std::chrono::microseconds(16667);
        const auto start = Clock::now();
        world->Step(FRAME);
        return Ms(Clock::now() - start);
    };
    std::vector<double> menu;
    for (int i = 0; i < 120; ++i)
        menu.push_back(frame());
    f.menuMean = std::accumulate(menu.begin(), menu.end(), 0.0) / static_cast<double>(menu.size());
    f.menuMax = *std::max_element(menu.begin(), menu.end());

    game::FrontendState::Of(*world).cutSceneShow = false;
    game::GameManagerMainMenu* play = game::GameManagerMainMenu::Instance(*world);
    if (!play) return f;
    play->MenuPlay();
    for (int i = 0; i < 60 * 60 && scenes.activeSceneName() == "MainMenu"; ++i) {
        const double ms = frame();
        if (scenes.activeSceneName() != "MainMenu") {
            f.activation = ms;
        } else {
            f.loadingMax = std::max(f.loadingMax, ms);
            ++f.loadingFrames;
        }
    }
    f.ok = scenes.activeSceneName() == "GamePlayTZ" && world->timeScale() == 1.0f;
    return f;
}

} // namespace

int main() {
    std::printf("front end, headless main-thread frames (no drawing); menu and loading at time scale 1, live\n");

    test_support::TempDir data("bench-frontend");
    for (const char* kind :
         {"cold (navmesh baked on the worker)", "warm (navmesh read from the cache on the worker)"}) {
        LoadFigures f = PlayFromMenu(data.Path());
        if (!f.ok) {
            std::printf("Play from the menu did not reach GamePlayTZ\n");
            return 1;
        }
        std::printf("menu during Play, %s:\n", kind);
        std::printf("  menu frame: mean %.3f ms, longest %.3f ms\n", f.menuMean, f.menuMax);
        // The activation frame is a frame of the load too: the longest counts it.
        std::printf("  while loading (%d frames and the activation frame): longest main-thread frame %.3f ms "
                    "(goal under 16.7 ms)\n",
                    f.loadingFrames, std::max(f.loadingMax, f.activation));
        std::printf("  of them, the activation frame that creates the level's objects: %.3f ms; the longest "
                    "before it: %.3f ms\n",
                    f.activation, f.loadingMax);
    }

    std::vector<double> cold, switches, switchWaits;
    for (int run = 0; run < 7; ++run) {
        test_support::TempDir fresh("bench-frontend-start");
        const auto start = Clock::now();
        std::string error;
        auto world = test_support::OpenQuietWorld(fresh.Path(), error);
        if (!world || !world->Require<platform::SceneManager>().LoadSceneNow(0)) {
            std::printf("the splash did not load: %s\n", error.c_str());
            return 1;
        }
        world->Step(FRAME);
        cold.push_back(Ms(Clock::now() - start));
        auto& scenes = world->Require<platform::SceneManager>();
        scenes.SetBackgroundLoads(true); // as the desktop runs it
        double longest = 0;
        for (int i = 0; i < 60 * 20 && scenes.activeSceneName() == "Splash"; ++i) {
            // From the hand-over on, frames come at 60 a second, as on a screen.
            if (world->time().time() > game::Splash_Screen::SPLASH_SECONDS - 0.1f)
                std::this_thread::sleep_for(std::chrono::microseconds(16667));
            const auto frameStart = Clock::now();
            world->Step(FRAME);
            const double ms = Ms(Clock::now() - frameStart);
            if (scenes.activeSceneName() != "Splash")
                switches.push_back(ms);
            else if (world->time().time() > game::Splash_Screen::SPLASH_SECONDS)
                longest = std::max(longest, ms);
        }
        switchWaits.push_back(longest);
        if (scenes.activeSceneName() != "MainMenu") {
            std::printf("the splash did not hand over to the menu\n");
            return 1;
        }
    }
    std::printf("cold start to the first splash frame: median %.2f ms, longest %.2f ms (7 runs)\n", Median(cold),
                *std::max_element(cold.begin(), cold.end()));
    std::printf("splash-to-menu switch frame: median %.2f ms, longest %.2f ms (7 runs)\n", Median(switches),
                *std::max_element(switches.begin(), switches.end()));
    std::printf("splash frames while the menu loads: longest %.2f ms\n",
                *std::max_element(switchWaits.begin(), switchWaits.end()));
    return 0;
}
