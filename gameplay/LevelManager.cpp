#include "gameplay/LevelManager.h"

#include "gameplay/LevelGoalSteps.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <string>

namespace game {

void LevelManager::Start() {
    level_goal::Show(successPanel, false);
    level_goal::ClearDescription(levelDescriptionText);
    UpdateBreakItemCounter();
    StartRoutine(DisplayLevelDescription());
    StartRoutine(CheckDestroyedObjects());
}

void LevelManager::UpdateBreakItemCounter() {
    if (platform::Text* t = breakItemCounterText.Get())
        // The label stops at the goal: one blast can take out more than is left to do.
        t->SetText(std::to_string(std::clamp(brokenItemsCount, 0, std::max(requiredBrokenItems, 0))) + " / " +
                   std::to_string(requiredBrokenItems));
}

platform::Routine LevelManager::CheckDestroyedObjects() {
    while (true) {
        brokenItemsCount = 0;
        for (const auto& item : breakableItems) {
            const platform::GameObject* o = item.Get();
            if (!o || !o->activeInHierarchy()) ++brokenItemsCount;
        }
        UpdateBreakItemCounter();
        if (brokenItemsCount >= requiredBrokenItems) {
            StartRoutine(LevelCompleted());
            co_return;
        }
        co_await platform::WaitSeconds(CHECK_INTERVAL);
    }
}

platform::Routine LevelManager::LevelCompleted() {
    co_await level_goal::Celebrate(world(), LevelUpSound, LevelUp, successPanel);
}

platform::Routine LevelManager::DisplayLevelDescription() {
    co_await level_goal::TypeDescription(levelDescriptionText, levelDescription);
}

void LevelManager::Describe(platform::TypeRegistry& registry) {
    using L = LevelManager;
    registry.Register<L>("LevelManager")
        .Field("breakableItems", &L::breakableItems)
        .Field("requiredBrokenItems", &L::requiredBrokenItems)
        .Field("brokenItemsCount", &L::brokenItemsCount)
        .Field("breakItemCounterText", &L::breakItemCounterText)
        .Field("successPanel", &L::successPanel)
        .Field("LevelUpSound", &L::LevelUpSound)
        .Field("LevelUp", &L::LevelUp)
        .Field("levelDescriptionText", &L::levelDescriptionText)
        .Field("levelDescription", &L::levelDescription)
        .Method("UpdateBreakItemCounter", &L::UpdateBreakItemCounter);
}

} // namespace game
