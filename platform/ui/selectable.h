#pragma once

#include "platform/core/component.h"
#include "platform/ui/pointer_handler.h"

namespace platform {

// Base of the widgets a player operates (Button, Slider, Toggle, Dropdown). A pointer hit on
// a graphic goes to the nearest Selectable at or above it. It can be used only while its own
// interactable flag is set, it is enabled and active, and no CanvasGroup above says otherwise.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    // Whether the arrows and the D-pad can move the focus onto it (a list's backdrop cannot).
    bool navigable = true;

    bool IsInteractable() const;

protected:
    Selectable() = default;
};

} // namespace platform
