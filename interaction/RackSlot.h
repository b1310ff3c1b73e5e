#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class GameObject;
class Rigidbody;
} // namespace platform

namespace game {

// A single stand-alone place for one item, with the same placement rule as a rack's slots:
// the item is attached to placePoint and frozen there. Not saved.
class RackSlot : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<platform::GameObject> placePoint;
    bool occupied = false;
    platform::Ref<platform::Rigidbody> storedItem;

    bool CanPlace() const;
    void PlaceItem(platform::Ref<platform::Rigidbody> body);
    void ClearSlot();
};

} // namespace game
