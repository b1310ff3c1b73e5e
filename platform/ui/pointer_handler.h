#pragma once

#include "platform/ui/pointer_event.h"

namespace platform {

// Implemented by components that want the pointer on their object: hold buttons (fire,
// crouch) use down and up, ordinary buttons the click. The UI system calls every enabled
// component of the pointer's target object that implements it. Down and click arrive only
// while the target is interactable; up always reaches the object that got the down, so a
// held button is always let go.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // Down and up on the same target.
    virtual void OnPointerClick(const PointerEvent&) {}
    // The finger that went down on this target moved (it need not be over it any more).
    virtual void OnPointerDrag(const PointerEvent&) {}
};

} // namespace platform
