#pragma once

#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace platform {
class Component;
}

namespace game {

class GameManager;
class GemsManager;
class LevelParentManager;
class SoundCaptions;
class TaskManager;
class ZadizuHitManager;

// What the gameplay keeps for one world: the scene's managers (each set by its own Awake, the
// last one woken wins) and the catch waiting for the next frame. One per world
// (`World::Context<GameplayState>()`), kept across scene loads like the statics it replaces.
struct GameplayState {
    platform::Ref<GameManager> gameManager;
    // Deferred catch: handled (and cleared) by the gameplay controller's next update.
    bool playerCaught = false;
    platform::Ref<TaskManager> tasks;
    platform::Ref<GemsManager> gems;
    platform::Ref<LevelParentManager> levels;
    platform::Ref<ZadizuHitManager> hitManager;
    platform::Ref<SoundCaptions> captions;
    // The enemy that hunts the player, as the gameplay sees her (a Hunter, see gameplay/Hunter.h).
    platform::Ref<platform::Component> hunter;

    static GameplayState& Of(platform::World& world) { return world.Context<GameplayState>(); }
};

} // namespace game
