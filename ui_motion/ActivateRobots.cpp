/*
 * Steps through a list of object references in a coroutine, one step per interval. OnEnable starts
 * it only for a list that has entries, and the position lives in a field, not in the coroutine, so
 * it outlasts a run.
 */
#include "ui_motion/ActivateRobots.h"

#include "platform/core/world.h"

namespace game {

void ActivateRobots::OnEnable() {
    if (gameObjectsToActivate.empty()) {
        world().log.Warning("ActivateRobots on " + gameObject().Path() + " has no objects to show");
        return;
    }
    StartRoutine(Cycle());
}

platform::Routine ActivateRobots::Cycle() {
    for (;;) {
        const int count = static_cast<int>(gameObjectsToActivate.size());
        // Checked on each pass, as the list may change during the wait; a count of 0 would break
        // the remainder below.
        if (count == 0) co_return;
        // An index set out of range in the scene starts the cycle over.
        if (currentIndex < 0 || currentIndex >= count) currentIndex = 0;
        const int previous = currentIndex == 0 ? count - 1 : currentIndex - 1;
        if (platform::GameObject* shown = gameObjectsToActivate[static_cast<std::size_t>(currentIndex)].Get())
            shown->SetActive(true);
        if (platform::GameObject* hidden = gameObjectsToActivate[static_cast<std::size_t>(previous)].Get())
            hidden->SetActive(false);
        // Advanced before the wait, so a cycle cut short there resumes with the next entry.
        currentIndex = (currentIndex + 1) % count;
        co_await platform::WaitSeconds(activationInterval);
    }
}

void ActivateRobots::Describe(platform::TypeRegistry& registry) {
    using A = ActivateRobots;
    registry.Register<A>("ActivateRobots")
        .Field("gameObjectsToActivate", &A::gameObjectsToActivate)
        .Field("activationInterval", &A::activationInterval)
        .Field("currentIndex", &A::currentIndex);
}

} // namespace game
