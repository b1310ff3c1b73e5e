#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace platform {
class GameObject;
}

namespace game {

// A hiding place (a cupboard, a gap behind boxes). Its trigger volume tells the player's
// interaction detector that the spot is near, so the detector offers its hide button and does
// the hiding itself: the player is placed at hidePoint and leaves at exitPoint (the spot's own
// transform stands in for either when unset). Zadizu searches a hidden player from
// zadizuSearchPoint.
class HideSpot : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<platform::GameObject> hidePoint;
    platform::Ref<platform::GameObject> exitPoint;
    platform::Ref<platform::GameObject> zadizuSearchPoint;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    // Where Zadizu stands to search this spot (world position).
    platform::Vec3 GetSearchPosition() const;
};

} // namespace game
