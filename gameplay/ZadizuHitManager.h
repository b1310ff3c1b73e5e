#pragma once

#include "gameplay/LevelGoal.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {
class Text;
} // namespace platform

namespace game {

// A level goal: hit Zadizu zadizuHitItem times. Whatever reports hits calls RegisterHit
// through Instance(world); the counter shows "hits / needed". Reaching the target exactly
// celebrates as every level goal does (see LevelGoal); further hits only raise the counter.
class ZadizuHitManager : public LevelGoal {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    // The world's ZadizuHitManager (the last one woken), or null.
    static ZadizuHitManager* Instance(platform::World& world);

    int zadizuHitItem = 3;
    int currentHits = 0;
    platform::Ref<platform::Text> HitItemCounterText;

    void Awake() override;
    void Start() override;
    void RegisterHit();
    void UpdateBreakItemCounter();

    platform::Routine ShowSuccessPanel();
    platform::Routine DisplayLevelDescription();
};

} // namespace game
