#include "platform/ui/button.h"

namespace platform {

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) onClick.Invoke();
}

} // namespace platform
