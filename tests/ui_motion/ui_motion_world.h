#pragma once

#include "platform/core/transform.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/game_world.h"

#include <functional>
#include <string>

namespace game::test {

// The game's world (see GameWorld) with its settings in memory, stepped at 60 frames a second,
// with a canvas to put widgets on. Build() creates objects with every field set before their
// first callback, as a scene load does.
class UiMotionWorld : public test_support::GameWorld {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    UiMotionWorld() : GameWorld(DT) {
        OpenWorld(nullptr, Data::InMemory);
        canvas = &world->CreateObject("Canvas");
        canvas->AddComponent<platform::Canvas>();
        canvas->AddComponent<platform::RectTransform>();
    }

    void Build(const std::function<void()>& make) {
        world->BeginBuild();
        make();
        world->EndBuild();
    }
    platform::GameObject& Widget(std::string name, platform::GameObject* parent = nullptr) {
        platform::GameObject& o = world->CreateObject(std::move(name), parent ? parent : canvas);
        o.AddComponent<platform::RectTransform>();
        return o;
    }

    platform::TweenManager& tweens() { return world->Require<platform::TweenManager>(); }

    static float EulerZ(const platform::Transform& t) {
        float z = t.localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }

    platform::GameObject* canvas = nullptr;
};

} // namespace game::test
