#pragma once

#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace platform {
class Button;
}

namespace game {

class BedHideArea;
class CannedSoupEdible;

// What the interaction keeps for one world, shared by every component of a kind: the soup can
// the player looks at and the one pick button all cans use, and the bed area entered last. One
// per world (`World::Context<InteractionState>()`), kept across scene loads.
struct InteractionState {
    platform::Ref<CannedSoupEdible> soupTarget;
    // Whether a can has put its click handler on a pick button; the button that carries it.
    bool soupButtonHooked = false;
    platform::Ref<platform::Button> soupHookedButton;
    platform::Ref<BedHideArea> activeBedArea;

    static InteractionState& Of(platform::World& world) { return world.Context<InteractionState>(); }
};

} // namespace game
