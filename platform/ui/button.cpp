/*
 * Passes a click on as onClick only if IsInteractable() holds at that moment; otherwise the click
 * is dropped without notice.
 */
#include "platform/ui/button.h"

#include "platform/core/reflection.h"

namespace platform {

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Describe(TypeRegistry& registry) {
    registry.Register<Button>("Button").Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
}

} // namespace platform
