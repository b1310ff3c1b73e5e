#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/sprite.h"

#include <memory>
#include <vector>

namespace platform {
class GameObject;
class Image;
class Text;
} // namespace platform

namespace game {

// The sequence of level roots of one scene, reached through Instance(world). Exactly one level root
// is shown: the one saved under "CurrentLevel" (counted from 0). Advancing past the last level
// starts again at the first. It also shows the level number and a picture for the level; a
// level without a picture keeps the one shown before.
class LevelParentManager : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    // The world's LevelParentManager (the last one woken), or null.
    static LevelParentManager* Instance(platform::World& world);

    std::vector<platform::Ref<platform::GameObject>> levels;
    platform::Ref<platform::Text> levelText;
    platform::Ref<platform::Image> levelImage;
    // One picture per level index; may be shorter than levels or hold gaps.
    std::vector<std::shared_ptr<const platform::Sprite>> levelImages;
    int currentLevelIndex = 0;

    void Awake() override;
    void Start() override;

    // Shows level index alone and refreshes the label and picture; the current index stays.
    void ActivateLevel(int index);
    void NextLevel();
    void ResetProgress();
    void UpdateLevelUI();
};

} // namespace game
