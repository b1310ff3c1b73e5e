#include "enemies/HideSpot.h"

#include "interaction/PlayerDetection.h"
#include "interaction/PlayerRootMarker.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace game {

void HideSpot::OnTriggerEnter(platform::Collider& other) {
    if (PlayerDetection* detection = PlayerRootMarker::DetectionOf(other)) detection->SetNearbyHideSpot(this);
}

void HideSpot::OnTriggerExit(platform::Collider& other) {
    // The spot names itself on exit too, so the detector is told which spot was left.
    if (PlayerDetection* detection = PlayerRootMarker::DetectionOf(other)) detection->ClearNearbyHideSpot(this);
}

platform::Vec3 HideSpot::GetSearchPosition() const {
    // Without a search point the spot's own position is used. Zadizu snaps the result to the
    // navigation mesh herself.
    const platform::GameObject* point = zadizuSearchPoint.Get();
    return point ? point->transform().position() : transform().position();
}

} // namespace game
