#include "interaction/registration.h"

#include "interaction/BedHideArea.h"
#include "interaction/Bomb.h"
#include "interaction/BreakSettler.h"
#include "interaction/CannedSoupEdible.h"
#include "interaction/CartHandler.h"
#include "interaction/DoorInteractable.h"
#include "interaction/DoorState.h"
#include "interaction/GenericDoorController.h"
#include "interaction/GoalLine.h"
#include "interaction/GunPickup.h"
#include "interaction/GunReward.h"
#include "interaction/HideSpot.h"
#include "interaction/Item.h"
#include "interaction/LaserGun.h"
#include "interaction/PlayerDetection.h"
#include "interaction/PlayerGemCollector.h"
#include "interaction/PlayerRootMarker.h"
#include "interaction/RackItemID.h"
#include "interaction/RackSequencePlacer.h"
#include "interaction/RackSlot.h"
#include "interaction/RackTrigger.h"
#include "interaction/TaskReward.h"
#include "interaction/WorldItemSaveID.h"
#include "platform/core/reflection.h"

namespace game {

void RegisterInteractionTypes(platform::TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<Item>()) return;
    Item::Describe(registry);
    BreakSettler::Describe(registry);
    Bomb::Describe(registry);
    DoorInteractable::Describe(registry);
    DoorState::Describe(registry);
    GenericDoorController::Describe(registry);
    RackSequencePlacer::Describe(registry);
    RackTrigger::Describe(registry);
    RackItemID::Describe(registry);
    WorldItemSaveID::Describe(registry);
    RackSlot::Describe(registry);
    CannedSoupEdible::Describe(registry);
    PlayerGemCollector::Describe(registry);
    CartHandler::Describe(registry);
    PlayerDetection::Describe(registry);
    PlayerRootMarker::Describe(registry);
    LaserGun::Describe(registry);
    GunPickup::Describe(registry);
    GunReward::Describe(registry);
    HideSpot::Describe(registry);
    BedHideArea::Describe(registry);
    GoalLine::Describe(registry);
    TaskReward::Describe(registry);
}

} // namespace game
