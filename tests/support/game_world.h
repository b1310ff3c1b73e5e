#pragma once

#include "app/engine.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"
#include "tests/support/quiet_world.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// A world set up as the game sets it up (real Bullet, a navmesh baked from each scene's static
// colliders, every game type registered), with its settings store in a fresh temporary
// directory, stepped with a fixed frame of frameSeconds. The game folders' fixtures derive from
// it and open the world in their constructors. CloseWorld then OpenWorld is an app restart: the
// store is saved as quitting saves it, and the new world reads it from the same directory.
class GameWorld : public ::testing::Test {
protected:
    explicit GameWorld(float frameSeconds) : fixedStepSeconds(frameSeconds) {}
    ~GameWorld() override { CloseWorld(); }

    // Where the world keeps its settings (and navigation cache): the temporary directory, or
    // memory only.
    enum class Data { OnDisk, InMemory };

    // A new world, reporting to observer (when given). The engine's set-up, type registration
    // included, happens here only.
    void OpenWorld(platform::WorldObserver* observer = nullptr, Data data = Data::OnDisk) {
        std::string error;
        world = OpenQuietWorld(data == Data::OnDisk ? dir.Path() : std::filesystem::path{}, error, 1, true);
        if (!world) throw std::runtime_error("the world cannot be set up: " + error);
        if (observer) world->SetObserver(observer);
    }
    void CloseWorld() {
        if (world) world->SetObserver(nullptr);
        world.reset();
    }

    platform::SceneManager& scenes() { return world->Require<platform::SceneManager>(); }
    platform::SettingsStore& store() { return world->Require<platform::SettingsStore>(); }

    // A scene given as text, written to the temporary directory, added to the scene list and
    // loaded. Returns whether it loaded; problems (when given) gets what the loader found.
    bool LoadInlineScene(const std::string& text, std::vector<platform::SceneProblem>* problems = nullptr) {
        auto file = dir.Path() / ("inline-" + std::to_string(++inlineScenesWritten) + ".scene.json");
        std::ofstream(file) << text;
        const int index = scenes().AddSceneFile(file);
        std::vector<platform::SceneProblem> found;
        const bool loaded = scenes().LoadSceneNow(index, &found);
        if (problems) *problems = std::move(found);
        return loaded;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Step(fixedStepSeconds);
    }
    // Steps whole frames until at least `seconds` have passed.
    void Run(double seconds) { Frames(static_cast<int>(std::ceil(seconds / fixedStepSeconds - 1e-6))); }
    // Steps until the condition holds or the time is up; true when it held.
    template <class F> bool RunUntil(F condition, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += fixedStepSeconds) {
            if (condition()) return true;
            world->Step(fixedStepSeconds);
        }
        return condition();
    }

    platform::GameObject& Object(std::string_view path) {
        platform::GameObject* o = world->Find(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    template <class T> T& Component(std::string_view path) {
        T* c = Object(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + std::string(path));
        return *c;
    }
    bool Exists(std::string_view path) { return world->Find(path) != nullptr; }
    bool Shown(std::string_view path) { return Object(path).activeSelf(); }

    std::string LogText() const {
        std::string all;
        if (world)
            for (const auto& line : world->log.Captured())
                all += line.msg + "\n";
        return all;
    }
    int LogCount(std::string_view text) const {
        int n = 0;
        if (world)
            for (const auto& line : world->log.Captured())
                n += line.msg.find(text) != std::string::npos;
        return n;
    }

    TempDir dir;
    std::unique_ptr<platform::World> world;

private:
    float fixedStepSeconds;
    int inlineScenesWritten = 0;
};

} // namespace test_support
