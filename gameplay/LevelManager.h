#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

#include <string>
#include <vector>

namespace platform {
class AudioSource;
class GameObject;
class Text;
} // namespace platform

namespace game {

// A level goal: break requiredBrokenItems of the listed items. Every 0.5 s of game time it
// recounts the items that are gone or switched off (an item switched on again counts no longer)
// and shows "done / needed". On success it stops Zadizu's chase, plays the fanfare with the
// banner for 2 s and shows the success panel; it checks no more after that. The level
// description is typed into its label one word every 0.3 s. Nothing is saved.
class LevelManager : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    static constexpr float CHECK_INTERVAL = 0.5f; // s
    static constexpr float WORD_INTERVAL = 0.3f;  // s
    static constexpr float CELEBRATION = 2.0f;    // s

    std::vector<platform::Ref<platform::GameObject>> breakableItems;
    int requiredBrokenItems = 3;
    int brokenItemsCount = 0;
    platform::Ref<platform::Text> breakItemCounterText;
    platform::Ref<platform::GameObject> successPanel;
    platform::Ref<platform::AudioSource> LevelUpSound;
    platform::Ref<platform::GameObject> LevelUp;
    platform::Ref<platform::Text> levelDescriptionText;
    std::string levelDescription;

    void Start() override;
    void UpdateBreakItemCounter();

    platform::Routine CheckDestroyedObjects();
    platform::Routine LevelCompleted();
    platform::Routine DisplayLevelDescription();
};

} // namespace game
