/*
 * Holds one item at a fixed point. PlaceItem fills the slot if CanPlace allows it, and ClearSlot
 * makes it free again.
 */
#include "interaction/RackSlot.h"

#include "interaction/Item.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/physics/rigidbody.h"

namespace game {

bool RackSlot::CanPlace() const {
    return !occupied && placePoint;
}

void RackSlot::PlaceItem(platform::Ref<platform::Rigidbody> body) {
    platform::Rigidbody* rb = body.Get();
    platform::GameObject* point = placePoint.Get();
    // A refused item is left untouched and the caller gets no result, so ask CanPlace first.
    if (!rb || !CanPlace() || !point) return;
    occupied = true;
    storedItem = body;
    rb->gameObject().SetParent(point, true);
    // Unlike on a rack, the local scale is not reset.
    rb->transform().SetLocalPosition({0, 0, 0});
    rb->transform().SetLocalRotation(platform::Quat{1, 0, 0, 0});
    rb->SetKinematic(true);
}

// Only forgets the item: it stays attached to placePoint and kinematic until other code moves it.
void RackSlot::ClearSlot() {
    occupied = false;
    storedItem.Reset();
}

void RackSlot::Describe(platform::TypeRegistry& registry) {
    registry.Register<RackSlot>("RackSlot")
        .Field("placePoint", &RackSlot::placePoint)
        .Field("occupied", &RackSlot::occupied)
        .Field("storedItem", &RackSlot::storedItem)
        .Property<bool>(
            "CanPlace", [](const RackSlot& s) { return s.CanPlace(); }, nullptr)
        .Method("PlaceItem", &RackSlot::PlaceItem)
        .Method("ClearSlot", &RackSlot::ClearSlot);
}

} // namespace game
