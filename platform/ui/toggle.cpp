#include "platform/ui/toggle.h"

#include "platform/core/world.h"

namespace platform {

void Toggle::SetIsOn(bool value) {
    if (value == on) return;
    on = value;
    if (!world().building()) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!on);
}

} // namespace platform
