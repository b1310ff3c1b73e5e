#pragma once

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace platform {

// A push button: a click (press and release on it) fires onClick while it is interactable.
class Button : public Selectable {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    Event<> onClick;

    void OnPointerClick(const PointerEvent&) override;
};

} // namespace platform
