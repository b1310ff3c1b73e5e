#include "platform/ui/hold_button.h"

namespace platform {

void HoldButton::OnPointerDown(const PointerEvent&) {
    if (held) return;
    held = true;
    onPointerDown.Invoke();
}

void HoldButton::OnPointerUp(const PointerEvent&) {
    if (!held) return;
    held = false;
    onPointerUp.Invoke();
}

void HoldButton::OnDisable() {
    if (!held) return;
    held = false;
    onPointerUp.Invoke();
}

} // namespace platform
