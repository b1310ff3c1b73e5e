#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/pointer_handler.h"

namespace platform {

// Turns a widget into a button that is held: onPointerDown fires when the pointer goes down on
// it, onPointerUp when that pointer is let go (wherever it is by then), or when the button is
// switched off while held, so a held action (firing) never sticks.
class HoldButton : public Component, public PointerHandler {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    Event<> onPointerDown;
    Event<> onPointerUp;

    bool isHeld() const { return held; }

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnDisable() override;

private:
    bool held = false;
};

} // namespace platform
