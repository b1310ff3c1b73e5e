#pragma once

#include "app/engine.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace game::test {

// A world set up as the game sets it up (settings in memory), with a canvas to put widgets on.
// Build() creates objects with every field set before their first callback, as a scene load does.
class UiMotionWorld : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    UiMotionWorld() {
        world.log.SetConsole(false);
        world.log.StartCapture();
        app::EngineOptions options;
        options.consoleLog = false;
        options.logFile = false;
        std::string error;
        EXPECT_TRUE(app::SetupWorld(world, options, error)) << error;
        canvas = &world.CreateObject("Canvas");
        canvas->AddComponent<platform::Canvas>();
        canvas->AddComponent<platform::RectTransform>();
    }

    void Build(const std::function<void()>& make) {
        world.BeginBuild();
        make();
        world.EndBuild();
    }
    platform::GameObject& Widget(std::string name, platform::GameObject* parent = nullptr) {
        platform::GameObject& o = world.CreateObject(std::move(name), parent ? parent : canvas);
        o.AddComponent<platform::RectTransform>();
        return o;
    }

    // Steps whole frames until at least `seconds` of unscaled time have passed.
    void Run(double seconds) {
        const int frames = static_cast<int>(std::ceil(seconds / DT - 1e-6));
        for (int i = 0; i < frames; ++i)
            world.Step(DT);
    }
    platform::TweenManager& tweens() { return world.Require<platform::TweenManager>(); }

    static float EulerZ(const platform::Transform& t) {
        float z = t.localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }

    platform::World world;
    platform::GameObject* canvas = nullptr;
};

} // namespace game::test
