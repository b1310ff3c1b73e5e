#pragma once

#include "gameplay/GameplayState.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

// Zadizu as the gameplay and the interaction see her. The enemies sit above both, so they
// implement this and Zadizu names herself in the world's gameplay state when she wakes
// (GameplayState::hunter, the last one woken wins); the folders below call her through it,
// synchronously, as they would call her directly.
class Hunter {
public:
    // The world's hunter, or null when none has woken or she is gone.
    static Hunter* Of(platform::World& world) { return dynamic_cast<Hunter*>(GameplayState::Of(world).hunter.Get()); }

    // True from the start of her attack until the player is let go.
    virtual bool IsHoldingPlayer() const = 0;
    // Alive and not attacking: a noise can still reach her.
    virtual bool CanHearNoises() const = 0;
    virtual bool IsAlive() const = 0;
    virtual platform::Vec3 Position() const = 0;
    virtual void OnSoundHeard(platform::Vec3 soundPosition) = 0;
    // Back to the start point of a day (0 = the first) with full health, wandering.
    virtual void ResetForDay(int dayIndex) = 0;
    // The night is won: she gives up the hunt until her next reset.
    virtual void StandDown() = 0;
    // Direct damage (the laser gun).
    virtual void TakeDamage(int amount) = 0;
    // Opens her damage gate again (leaving or restarting a level).
    virtual void ArmDamageGate() = 0;

protected:
    ~Hunter() = default;
};

} // namespace game
