#include "gameplay/LevelManager.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/ui/text.h"

namespace game {

void LevelManager::Start() {
    HideSuccessPanel();
    ClearDescription();
    UpdateBreakItemCounter();
    StartRoutine(DisplayLevelDescription());
    StartRoutine(CheckDestroyedObjects());
}

void LevelManager::UpdateBreakItemCounter() {
    ShowCount(breakItemCounterText, brokenItemsCount, requiredBrokenItems);
}

// Counts from zero on each pass, so nothing has to report a break. With three items, one destroyed
// and one inactive, the label reads "2 / 3" and polling goes on.
platform::Routine LevelManager::CheckDestroyedObjects() {
    while (true) {
        brokenItemsCount = 0;
        for (const auto& item : breakableItems) {
            const platform::GameObject* o = item.Get();
            // An empty handle counts as broken, and so does an item whose parent is switched off.
            if (!o || !o->activeInHierarchy()) ++brokenItemsCount;
        }
        UpdateBreakItemCounter();
        // A target of 0 succeeds on the first pass; one above the number of listed items is never
        // met.
        if (brokenItemsCount >= requiredBrokenItems) {
            // Returning right after this start keeps the celebration from being launched twice.
            StartRoutine(LevelCompleted());
            co_return;
        }
        co_await platform::WaitSeconds(CHECK_INTERVAL);
    }
}

platform::Routine LevelManager::LevelCompleted() {
    co_await Celebrate();
}

platform::Routine LevelManager::DisplayLevelDescription() {
    co_await TypeDescription();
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
