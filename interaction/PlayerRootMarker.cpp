/*
 * Gets from a collider to the player's detector by way of the marker.
 */
#include "interaction/PlayerRootMarker.h"

#include "interaction/PlayerDetection.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace game {

PlayerDetection* PlayerRootMarker::DetectionOf(const platform::Component& collider) {
    const PlayerRootMarker* marker = collider.GetComponentInParent<PlayerRootMarker>();
    // Null covers two cases: no marker on the collider's object or its parents, or a marker whose
    // reference is empty.
    return marker ? marker->playerDetection.Get() : nullptr;
}

void PlayerRootMarker::Describe(platform::TypeRegistry& registry) {
    registry.Register<PlayerRootMarker>("PlayerRootMarker")
        .Field("playerDetection", &PlayerRootMarker::playerDetection);
}

} // namespace game
