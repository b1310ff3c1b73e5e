#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class LevelManager;

// Scene glue that notes the level's LevelManager at scene start, and nothing reads it; the field
// stays so that scenes which set it still load.
class ZadizuHitDetector : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<LevelManager> levelManager;

    void Start() override;
};

} // namespace game
