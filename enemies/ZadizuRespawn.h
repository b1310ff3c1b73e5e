#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace game {

class Zadizu;

// Brings Zadizu back 10 s of game time after she dies, at the first day's start point with full
// health. It must sit on another object than hers: hers is inactive while she is dead.
class ZadizuRespawn : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    static constexpr float RESPAWN_DELAY = 10.0f; // s

    platform::Ref<Zadizu> zadizu;
    bool isRespawning = false;

    void Update() override;

private:
    platform::Routine RespawnRoutine();
};

} // namespace game
