#pragma once

// The worlds of the interaction benchmarks: a scene given as JSON (or a shipped scene by name)
// with the whole engine behind it, and the loose goods they are filled with.

#include "app/engine.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/quiet_world.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace bench_interaction {

using Json = nlohmann::json;
constexpr float DT = 1.0f / 60.0f;

inline Json V(float x, float y, float z) {
    return Json::array({x, y, z});
}

inline Json Good(const std::string& name, Json position, bool kinematic, bool gravity) {
    return {{"name", name},
            {"tag", "Item"},
            {"position", std::move(position)},
            {"components", Json::array({{{"type", "BoxCollider"}, {"size", V(0.15f, 0.2f, 0.15f)}},
                                        {{"type", "Rigidbody"}, {"isKinematic", kinematic}, {"useGravity", gravity}},
                                        {{"type", "Item"}},
                                        {{"type", "Outline"}}})}};
}

// A world over a scene given as JSON, with the store in memory.
struct BenchWorld {
    std::unique_ptr<platform::World> world;
    std::filesystem::path file;
    bool ok = false;

    explicit BenchWorld(const Json& scene) {
        if (!Open()) return;
        file = std::filesystem::temp_directory_path() / ("zadizu-bench-" + std::to_string(getpid()) + ".scene.json");
        std::ofstream(file) << scene.dump();
        auto& scenes = world->Require<platform::SceneManager>();
        ok = scenes.LoadSceneNow(scenes.AddSceneFile(file));
    }
    explicit BenchWorld(std::string_view sceneName) {
        if (!Open()) return;
        ok = world->Require<platform::SceneManager>().LoadSceneNow(sceneName);
    }
    ~BenchWorld() {
        world.reset();
        if (!file.empty()) std::filesystem::remove(file);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Step(DT);
    }

private:
    // The engine with its store in memory.
    bool Open() {
        setenv("ZADIZU_ASSETS", ZADIZU_ASSETS_DIR, 0);
        std::string error;
        world = test_support::OpenQuietWorld({}, error);
        return world != nullptr;
    }
};

// n goods on a floor in a grid half a metre apart: standing on it (they fall asleep), or
// floating without gravity, side by side, never touching.
inline Json GoodsOnFloor(int n, bool floating) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    Json objects = Json::array();
    objects.push_back({{"name", "Floor"},
                       {"position", V(0, -0.5f, 0)},
                       {"components", Json::array({{{"type", "BoxCollider"},
                                                    {"size", V(side * 0.5f + 200, 1, side * 0.5f + 200)}}})}});
    for (int i = 0; i < n; ++i)
        objects.push_back(
            Good("Good " + std::to_string(i),
                 V((i % side) * 0.5f - side * 0.25f, floating ? 1.0f : 0.1f, (i / side) * 0.5f - side * 0.25f), false,
                 !floating));
    return Json{{"name", "Goods"}, {"objects", objects}};
}

} // namespace bench_interaction
