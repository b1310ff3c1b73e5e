#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

#include <string>

namespace platform {
class AudioSource;
class GameObject;
class Text;
} // namespace platform

namespace game {

// A level goal: hit Zadizu zadizuHitItem times. Whatever reports hits calls RegisterHit
// through instance; the counter shows "hits / needed". Reaching the target exactly starts the
// success sequence (Zadizu's chase stopped, fanfare and banner for 2 s, then the success panel);
// further hits only raise the counter. The description is typed word by word like
// LevelManager's. Nothing is saved.
class ZadizuHitManager : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    // The world's ZadizuHitManager (the last one woken), or null.
    static ZadizuHitManager* Instance(platform::World& world);

    int zadizuHitItem = 3;
    int currentHits = 0;
    platform::Ref<platform::Text> levelDescriptionText;
    platform::Ref<platform::Text> HitItemCounterText;
    std::string levelDescription;
    platform::Ref<platform::GameObject> successPanel;
    platform::Ref<platform::GameObject> LevelUp;
    platform::Ref<platform::AudioSource> LevelUpSound;

    void Awake() override;
    void Start() override;
    void RegisterHit();
    void UpdateBreakItemCounter();

    platform::Routine ShowSuccessPanel();
    platform::Routine DisplayLevelDescription();
};

} // namespace game
