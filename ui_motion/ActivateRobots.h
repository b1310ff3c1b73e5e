#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

#include <vector>

namespace game {

// Shows the objects of a group one after another: each enable starts a cycle that shows the
// entry at currentIndex, hides the one before it (the last entry before the first), moves on
// and waits activationInterval seconds of game time, until its object is deactivated. The
// index is kept across enables, so a new cycle goes on where the last one stopped.
class ActivateRobots : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> gameObjectsToActivate;
    float activationInterval = 1.0f; // seconds
    int currentIndex = 0;

    void OnEnable() override;

    static void Describe(platform::TypeRegistry& registry);

private:
    platform::Routine Cycle();
};

} // namespace game
