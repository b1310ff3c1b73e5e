/*
 * Registers the two level goal components by name, so their settings can be filled in and a few
 * operations called from outside. One check on LevelManager guards both registrations.
 */
#include "gameplay/LevelGoalTypes.h"

#include "gameplay/LevelManager.h"
#include "gameplay/ZadizuHitManager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/reflection.h"
#include "platform/ui/text.h"

namespace game {

void RegisterLevelGoalTypes(platform::TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<LevelManager>()) return;
    using L = LevelManager;
    // LevelManager::Describe repeats this list, so the two must change together. The routines are
    // left out; Start launches them.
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

    using H = ZadizuHitManager;
    // The static instance needs a lambda because Field takes member pointers, and it has no
    // setter. RegisterHit is exposed here, whereas LevelManager offers no such call because it
    // counts its items by itself.
    registry.Register<H>("ZadizuHitManager")
        .Property<platform::Ref<H>>(
            "instance", [](const H&) { return H::instance; }, nullptr)
        .Field("zadizuHitItem", &H::zadizuHitItem)
        .Field("currentHits", &H::currentHits)
        .Field("levelDescriptionText", &H::levelDescriptionText)
        .Field("HitItemCounterText", &H::HitItemCounterText)
        .Field("levelDescription", &H::levelDescription)
        .Field("successPanel", &H::successPanel)
        .Field("LevelUp", &H::LevelUp)
        .Field("LevelUpSound", &H::LevelUpSound)
        .Method("RegisterHit", &H::RegisterHit)
        .Method("UpdateBreakItemCounter", &H::UpdateBreakItemCounter);
}

} // namespace game
