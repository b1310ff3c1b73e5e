#pragma once

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace platform {

// A push button: a click (press and release on it) fires onClick while it is interactable.
class Button : public Selectable {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEvent&) override;
};

} // namespace platform
