/*
 * Tells the player's detector when a rack comes into reach and when it goes out of it. Colliders
 * without a detector behind them are ignored.
 */
#include "interaction/RackTrigger.h"

#include "interaction/PlayerDetection.h"
#include "interaction/PlayerRootMarker.h"
#include "interaction/RackSequencePlacer.h"
#include "platform/core/reflection.h"
#include "platform/physics/collider.h"

namespace game {

void RackTrigger::OnTriggerEnter(platform::Collider& other) {
    PlayerDetection* detection = PlayerRootMarker::DetectionOf(other);
    if (detection && rack) detection->SetNearbyRack(rack);
}

void RackTrigger::OnTriggerExit(platform::Collider& other) {
    PlayerDetection* detection = PlayerRootMarker::DetectionOf(other);
    // The rack is passed on leaving too, so the detector is told which one is meant.
    if (detection && rack) detection->ClearNearbyRack(rack);
}

void RackTrigger::Describe(platform::TypeRegistry& registry) {
    registry.Register<RackTrigger>("RackTrigger").Field("rack", &RackTrigger::rack);
}

} // namespace game
