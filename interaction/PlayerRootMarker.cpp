#include "interaction/PlayerRootMarker.h"

#include "interaction/PlayerDetection.h"
#include "platform/core/game_object.h"

namespace game {

PlayerDetection* PlayerRootMarker::DetectionOf(const platform::Component& collider) {
    const PlayerRootMarker* marker = collider.GetComponentInParent<PlayerRootMarker>();
    return marker ? marker->playerDetection.Get() : nullptr;
}

} // namespace game
