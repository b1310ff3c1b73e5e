#include "interaction/HideSpot.h"

#include "interaction/PlayerDetection.h"
#include "interaction/PlayerRootMarker.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/physics/collider.h"

namespace game {

void HideSpot::OnTriggerEnter(platform::Collider& other) {
    if (PlayerDetection* detection = PlayerRootMarker::DetectionOf(other)) detection->SetNearbyHideSpot(this);
}

void HideSpot::OnTriggerExit(platform::Collider& other) {
    if (PlayerDetection* detection = PlayerRootMarker::DetectionOf(other)) detection->ClearNearbyHideSpot(this);
}

platform::Vec3 HideSpot::GetSearchPosition() const {
    const platform::GameObject* point = zadizuSearchPoint.Get();
    return point ? point->transform().position() : transform().position();
}

void HideSpot::Describe(platform::TypeRegistry& registry) {
    registry.Register<HideSpot>("HideSpot")
        .Field("hidePoint", &HideSpot::hidePoint)
        .Field("exitPoint", &HideSpot::exitPoint)
        .Field("zadizuSearchPoint", &HideSpot::zadizuSearchPoint)
        .Property<platform::Vec3>(
            "GetSearchPosition", [](const HideSpot& s) { return s.GetSearchPosition(); }, nullptr);
}

} // namespace game
