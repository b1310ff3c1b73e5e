#pragma once

#include "gameplay/LevelGoal.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

#include <vector>

namespace platform {
class GameObject;
class Text;
} // namespace platform

namespace game {

// A level goal: break requiredBrokenItems of the listed items. Every 0.5 s of game time it
// recounts the items that are gone or switched off (an item switched on again counts no longer)
// and shows "done / needed". On success it celebrates as every level goal does (see LevelGoal)
// and checks no more after that.
class LevelManager : public LevelGoal {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    static constexpr float CHECK_INTERVAL = 0.5f; // s

    std::vector<platform::Ref<platform::GameObject>> breakableItems;
    int requiredBrokenItems = 3;
    int brokenItemsCount = 0;
    platform::Ref<platform::Text> breakItemCounterText;

    void Start() override;
    void UpdateBreakItemCounter();

    platform::Routine CheckDestroyedObjects();
    platform::Routine LevelCompleted();
    platform::Routine DisplayLevelDescription();
};

} // namespace game
