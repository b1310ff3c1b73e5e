#pragma once

#include "platform/core/world.h"
#include "platform/tween/tween_manager.h"

#include <gtest/gtest.h>

namespace platform::test {

// A bare world with a tween manager, stepped at a fixed frame time.
class TweenWorld : public ::testing::Test {
protected:
    static constexpr float DT = 0.01f;

    TweenWorld() {
        world.log.SetConsole(false);
        world.log.StartCapture();
        tweens = &world.AddService<TweenManager>(world);
    }

    void Run(float seconds) {
        int frames = static_cast<int>(seconds / DT + 0.5f);
        for (int i = 0; i < frames; ++i)
            world.Step(DT);
    }

    World world;
    TweenManager* tweens = nullptr;
};

} // namespace platform::test
