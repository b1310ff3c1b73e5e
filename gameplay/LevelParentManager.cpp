#include "gameplay/LevelParentManager.h"

#include "gameplay/GameplayState.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <string>

namespace game {

LevelParentManager* LevelParentManager::Instance(platform::World& world) {
    return GameplayState::Of(world).levels.Get();
}

namespace {

constexpr const char* LEVEL_KEY = "CurrentLevel";

// The sign is tested first because a negative index cast to size_t becomes a huge number.
bool InRange(int index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

} // namespace

void LevelParentManager::Awake() {
    GameplayState::Of(world()).levels = this;
    auto* store = world().Get<platform::SettingsStore>();
    currentLevelIndex = store ? store->GetInt(LEVEL_KEY, 0) : 0;
    if (!levels.empty() && !InRange(currentLevelIndex, levels.size())) {
        // The level list is shorter than when the level was saved.
        world().log.Warning("Saved level " + std::to_string(currentLevelIndex + 1) + " is not in the level list (" +
                            std::to_string(levels.size()) + " levels); starting from level 1.");
        currentLevelIndex = 0;
    }
    UpdateLevelUI();
}

void LevelParentManager::Start() {
    ActivateLevel(currentLevelIndex);
}

// An index outside a filled list changes nothing but the log. With three levels, index 1 switches
// root 1 on and roots 0 and 2 off, while the label still follows currentLevelIndex.
void LevelParentManager::ActivateLevel(int index) {
    if (!levels.empty() && !InRange(index, levels.size())) {
        world().log.Warning("There is no level " + std::to_string(index) + " to activate (" +
                            std::to_string(levels.size()) + " levels).");
        return;
    }
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (platform::GameObject* root = levels[i].Get()) root->SetActive(static_cast<int>(i) == index);
    UpdateLevelUI();
}

// The old root is hidden before the index moves, because afterwards its position is no longer
// known.
void LevelParentManager::NextLevel() {
    if (InRange(currentLevelIndex, levels.size()))
        if (platform::GameObject* root = levels[static_cast<std::size_t>(currentLevelIndex)].Get())
            root->SetActive(false);

    // The size becomes an int before 1 is subtracted, so an empty list gives -1 and takes the
    // looping branch. With three levels, index 1 moves to 2, and 2 returns to 0.
    if (currentLevelIndex < static_cast<int>(levels.size()) - 1) {
        currentLevelIndex += 1;
    } else {
        currentLevelIndex = 0;
        world().log.Info("All levels completed! Looping levels again.");
    }

    // With a single level this switches the same root back on after it was hidden above.
    if (InRange(currentLevelIndex, levels.size()))
        if (platform::GameObject* root = levels[static_cast<std::size_t>(currentLevelIndex)].Get())
            root->SetActive(true);

    if (auto* store = world().Get<platform::SettingsStore>()) {
        store->SetInt(LEVEL_KEY, currentLevelIndex);
        (void)store->Save();
    }
    UpdateLevelUI();
}

void LevelParentManager::ResetProgress() {
    if (auto* store = world().Get<platform::SettingsStore>()) {
        store->SetInt(LEVEL_KEY, 0);
        (void)store->Save();
    }
    world().log.Info("Progress Reset! Restarting from Level 1.");
    // Set before ActivateLevel, which reads this field for the label and picture but does not
    // change it.
    currentLevelIndex = 0;
    ActivateLevel(0);
}

void LevelParentManager::UpdateLevelUI() {
    // The index counts from 0 and the label from 1, so index 4 shows "Level: 5".
    if (platform::Text* label = levelText.Get()) label->SetText("Level: " + std::to_string(currentLevelIndex + 1));
    if (!InRange(currentLevelIndex, levelImages.size())) return;
    const auto& picture = levelImages[static_cast<std::size_t>(currentLevelIndex)];
    if (platform::Image* image = levelImage.Get(); image && picture) image->sprite = picture;
}

void LevelParentManager::Describe(platform::TypeRegistry& registry) {
    using platform::Ref;
    registry.Register<LevelParentManager>("LevelParentManager")
        .Property<Ref<LevelParentManager>>(
            "instance", [](const LevelParentManager& c) { return GameplayState::Of(c.world()).levels; }, nullptr)
        .Field("levels", &LevelParentManager::levels)
        .Field("levelText", &LevelParentManager::levelText)
        .Field("levelImage", &LevelParentManager::levelImage)
        .Field("levelImages", &LevelParentManager::levelImages)
        .Field("currentLevelIndex", &LevelParentManager::currentLevelIndex)
        .Method("ActivateLevel", &LevelParentManager::ActivateLevel)
        .Method("NextLevel", &LevelParentManager::NextLevel)
        .Method("ResetProgress", &LevelParentManager::ResetProgress)
        .Method("UpdateLevelUI", &LevelParentManager::UpdateLevelUI);
}

} // namespace game
