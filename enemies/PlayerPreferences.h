#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <array>

namespace platform {
class FirstPersonController;
}

namespace game {

class Zadizu;

// Puts the settings panel's stored choices into play when a level starts (on Awake, before
// anyone's Start): the look sensitivity ("MouseSensivity") scales the player's mouse, touch and
// gamepad look, and the difficulty ("Difficulty": 0 Easy, 1 Normal, 2 Hard) scales Zadizu's
// walk and run speeds, her sight radius and how long she searches a hiding spot. Normal keeps
// the level's own values. A stored difficulty outside the three falls back to Normal.
class PlayerPreferences : public platform::Component {
public:
    struct DifficultyScale {
        float speed;  // walk and run speed factor
        float sight;  // detection radius factor
        float search; // hide-spot search time factor
    };
    static constexpr std::array<DifficultyScale, 3> DIFFICULTIES{{
        {0.8f, 0.8f, 0.6f}, // Easy
        {1.0f, 1.0f, 1.0f}, // Normal
        {1.2f, 1.3f, 1.5f}, // Hard
    }};
    static constexpr float MIN_SENSITIVITY = 0.05f;
    static constexpr float MAX_SENSITIVITY = 10.0f;

    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<platform::FirstPersonController> controller;
    platform::Ref<Zadizu> enemy;
    // What was applied (read back by tests and the runner).
    float appliedSensitivity = 1;
    int appliedDifficulty = 1;

    void Awake() override;
};

} // namespace game
