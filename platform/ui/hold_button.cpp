/*
 * Pairs each press with one release: held guards both events, so a repeated down or a stray up
 * does nothing.
 */
#include "platform/ui/hold_button.h"

#include "platform/core/reflection.h"

namespace platform {

void HoldButton::OnPointerDown(const PointerEvent&) {
    if (held) return;
    held = true;
    onPointerDown.Invoke();
}

void HoldButton::OnPointerUp(const PointerEvent&) {
    if (!held) return;
    // Cleared before the event, so a listener that disables the button does not make OnDisable
    // fire onPointerUp again.
    held = false;
    onPointerUp.Invoke();
}

void HoldButton::OnDisable() {
    if (!held) return;
    held = false;
    onPointerUp.Invoke();
}

void HoldButton::Describe(TypeRegistry& registry) {
    registry.Register<HoldButton>("HoldButton")
        .Field("onPointerDown", &HoldButton::onPointerDown)
        .Field("onPointerUp", &HoldButton::onPointerUp)
        .Property<bool>(
            "isHeld", [](const HoldButton& b) { return b.isHeld(); }, nullptr);
}

} // namespace platform
