#include "gameplay/ZadizuHitManager.h"

#include "gameplay/GameplayState.h"
#include "platform/audio/audio_source.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

#include <string>

namespace game {

ZadizuHitManager* ZadizuHitManager::Instance(platform::World& world) {
    return GameplayState::Of(world).hitManager.Get();
}

void ZadizuHitManager::Awake() {
    GameplayState::Of(world()).hitManager = this;
}

void ZadizuHitManager::Start() {
    ClearDescription();
    StartRoutine(DisplayLevelDescription());
    UpdateBreakItemCounter();
    HideSuccessPanel();
}

void ZadizuHitManager::UpdateBreakItemCounter() {
    ShowCount(HitItemCounterText, currentHits, zadizuHitItem);
}

void ZadizuHitManager::RegisterHit() {
    ++currentHits;
    UpdateBreakItemCounter();
    world().log.Info("Item hit Zadizu! Current hits: " + std::to_string(currentHits));
    // Equality, not >=, keeps the sequence from starting again: with a target of 3, hit 3 starts
    // it and hit 4 does not. A target of 0 never matches, as the count is already 1 at the first
    // check.
    if (currentHits == zadizuHitItem) StartRoutine(ShowSuccessPanel());
}

platform::Routine ZadizuHitManager::ShowSuccessPanel() {
    co_await Celebrate();
}

platform::Routine ZadizuHitManager::DisplayLevelDescription() {
    co_await TypeDescription();
}

void ZadizuHitManager::Describe(platform::TypeRegistry& registry) {
    using H = ZadizuHitManager;
    registry.Register<H>("ZadizuHitManager")
        .Property<platform::Ref<H>>(
            "instance", [](const H& c) { return GameplayState::Of(c.world()).hitManager; }, nullptr)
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
