#pragma once

#include "platform/core/component.h"

namespace game {

// The player's interaction detector, on the player's root object: what the player aims at,
// holds or hides in, and the context buttons that go with it. Aiming, picking up, throwing,
// shelving and hiding come with the interaction step; for now it takes the respawn reset that
// the gameplay controller sends on each new day.
class PlayerDetection : public platform::Component {
public:
    // Drops a held item, leaves a hiding spot, clears the aimed-at target and hides the
    // interaction buttons. Nothing can be held or hidden in yet, so there is nothing to clear.
    void ResetInteractionStateForRespawn();
};

} // namespace game
