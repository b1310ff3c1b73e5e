#pragma once

#include "platform/core/component.h"

namespace game {

// On the player: every gem (a trigger tagged "Gem") the player touches adds one gem to the gem
// wallet and disappears.
class PlayerGemCollector : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    void OnTriggerEnter(platform::Collider& other) override;
};

} // namespace game
