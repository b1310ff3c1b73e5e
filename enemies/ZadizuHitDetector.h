#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
struct Collision;
}

namespace game {

class LevelManager;

// Scene glue that finds the level's LevelManager at scene start; its collision handler does
// nothing.
class ZadizuHitDetector : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<LevelManager> levelManager;

    void Start() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
};

} // namespace game
