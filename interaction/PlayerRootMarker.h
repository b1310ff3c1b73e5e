#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class PlayerDetection;

// Marks the player's root object. Trigger volumes in the level (racks, hiding spots) find the
// player's interaction detector through it: they look for the marker on the entering collider's
// object or one of its parents.
class PlayerRootMarker : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<PlayerDetection> playerDetection;

    // The detector behind a collider that belongs to the player, or null.
    static PlayerDetection* DetectionOf(const platform::Component& collider);
};

} // namespace game
