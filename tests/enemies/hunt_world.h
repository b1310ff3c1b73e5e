#pragma once

#include "app/engine.h"
#include "enemies/Zadizu.h"
#include "interaction/PlayerDetection.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace game::test {

// A world set up as the game sets it up (real Bullet, a navmesh baked from the scene's static
// colliders, the store in a fresh temporary directory), stepped with a fixed 0.02 s frame.
class HuntWorld : public ::testing::Test {
protected:
    static constexpr float DT = 0.02f;

    HuntWorld() {
        world = std::make_unique<platform::World>();
        world->log.SetConsole(false);
        world->log.StartCapture();
        app::EngineOptions options;
        options.dataDir = dir.Path();
        options.consoleLog = false;
        options.logFile = false;
        std::string error;
        if (!app::SetupWorld(*world, options, error)) throw std::runtime_error(error);
    }

    platform::SceneManager& scenes() { return world->Require<platform::SceneManager>(); }
    platform::SettingsStore& store() { return world->Require<platform::SettingsStore>(); }

    // The shipped hunt scene, one frame in (every Start has run).
    void LoadHuntScene() {
        ASSERT_TRUE(scenes().LoadSceneNow("Hunt Test")) << LogText();
        Frames(1);
    }
    // A scene given as text, written to the temporary directory.
    bool LoadSceneText(const std::string& text) {
        auto file = dir.Path() / ("inline-" + std::to_string(++inlineCount) + ".scene.json");
        std::ofstream(file) << text;
        const int index = scenes().AddSceneFile(file);
        std::vector<platform::SceneProblem> problems;
        const bool loaded = scenes().LoadSceneNow(index, &problems);
        if (loaded) Frames(1);
        return loaded;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Step(DT);
    }
    void Run(double seconds) { Frames(static_cast<int>(std::ceil(seconds / DT - 1e-6))); }
    // Steps until the condition holds or the time is up; true when it held.
    template <class F> bool RunUntil(F condition, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += DT) {
            if (condition()) return true;
            world->Step(DT);
        }
        return condition();
    }

    platform::GameObject& Object(std::string_view path) {
        platform::GameObject* o = world->Find(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    template <class T> T& Get(std::string_view path) {
        T* c = Object(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + std::string(path));
        return *c;
    }
    Zadizu& zadizu() { return Get<Zadizu>("/Zadizu"); }
    platform::NavMeshAgent& agent() { return Get<platform::NavMeshAgent>("/Zadizu"); }
    PlayerDetection& detection() { return Get<PlayerDetection>("/Player"); }
    platform::GameObject& player() { return Object("/Player"); }

    void Place(std::string_view path, platform::Vec3 at) { world->Teleport(Object(path), at); }
    platform::Vec3 Where(std::string_view path) { return Object(path).transform().position(); }
    bool Shown(std::string_view path) { return Object(path).activeSelf(); }
    bool Playing(std::string_view path) { return Get<platform::AudioSource>(path).isPlaying(); }

    static float Flat(platform::Vec3 a, platform::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    int CountLog(std::string_view text) const {
        return static_cast<int>(std::count_if(world->log.Captured().begin(), world->log.Captured().end(),
                                              [&](const auto& l) { return l.msg.find(text) != std::string::npos; }));
    }
    std::string LogText() const {
        std::string all;
        for (const auto& line : world->log.Captured())
            all += line.msg + "\n";
        return all;
    }

    test_support::TempDir dir;
    std::unique_ptr<platform::World> world;
    int inlineCount = 0;
};

} // namespace game::test
