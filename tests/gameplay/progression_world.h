#pragma once

#include "app/engine.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace game::test {

// What a world reported: sounds and activation changes, in order, with the scaled time.
struct Recorder : platform::WorldObserver {
    struct Sound {
        std::string path, op, clip;
    };
    struct Activation {
        std::string path;
        bool value;
        double time;
    };
    const platform::World* world = nullptr;
    std::vector<Sound> sounds;
    std::vector<Activation> activations;

    void OnAudio(platform::Component& source, std::string_view op, std::string_view clip) override {
        sounds.push_back({source.gameObject().Path(), std::string(op), std::string(clip)});
    }
    void OnActiveChanged(platform::GameObject& o, bool value) override {
        activations.push_back({o.Path(), value, world ? world->time().scaledTimeExact() : 0});
    }
    int TimesShown(std::string_view path) const {
        int n = 0;
        for (const auto& a : activations)
            n += a.path == path && a.value;
        return n;
    }
};

// A world set up as the game sets it up, with its settings store in a fresh temporary
// directory. Reopen() ends the world (saving the store, as quitting does) and starts a new one
// over the same directory: an app restart.
class ProgressionWorld : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    ProgressionWorld() { Open(); }
    ~ProgressionWorld() override { Close(); }

    void Open() {
        world = std::make_unique<platform::World>();
        world->log.SetConsole(false);
        world->log.StartCapture();
        app::EngineOptions options;
        options.dataDir = dir.Path();
        options.consoleLog = false;
        options.logFile = false;
        std::string error;
        ASSERT_TRUE(app::SetupWorld(*world, options, error)) << error;
        recorder.world = world.get();
        world->SetObserver(&recorder);
    }
    void Close() {
        if (world) world->SetObserver(nullptr);
        world.reset();
    }
    void Reopen() {
        Close();
        recorder = Recorder{};
        Open();
    }

    platform::SceneManager& scenes() { return world->Require<platform::SceneManager>(); }
    platform::SettingsStore& store() { return world->Require<platform::SettingsStore>(); }

    // The shipped test scene of the progression components.
    void LoadProgressionScene() { ASSERT_TRUE(scenes().LoadSceneNow("Progression Test")) << LogText(); }

    // A scene given as text, written to the temporary directory and added to the scene list.
    void LoadSceneText(const std::string& text) {
        auto file = dir.Path() / ("inline-" + std::to_string(++inlineCount) + ".scene.json");
        std::ofstream(file) << text;
        int index = scenes().AddSceneFile(file);
        std::vector<platform::SceneProblem> problems;
        ASSERT_TRUE(scenes().LoadSceneNow(index, &problems)) << LogText();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Step(DT);
    }
    // Steps whole frames until at least `seconds` of unscaled time have passed.
    void Run(double seconds) { Frames(static_cast<int>(std::ceil(seconds / DT - 1e-6))); }

    platform::GameObject& Object(std::string_view path) {
        platform::GameObject* o = world->Find(path);
        EXPECT_NE(o, nullptr) << "no object " << path;
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    template <class T> T& Component(std::string_view path) {
        T* c = Object(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + std::string(path));
        return *c;
    }
    std::string Label(std::string_view path) { return Component<platform::Text>(path).text(); }
    bool Shown(std::string_view path) { return Object(path).activeSelf(); }

    std::string LogText() const {
        std::string all;
        if (world)
            for (const auto& line : world->log.Captured())
                all += line.msg + "\n";
        return all;
    }

    test_support::TempDir dir;
    std::unique_ptr<platform::World> world;
    Recorder recorder;
    int inlineCount = 0;
};

} // namespace game::test
