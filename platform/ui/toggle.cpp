/*
 * Keeps an on/off state that clicks and code change through SetIsOn, the one place that raises
 * onValueChanged.
 */
#include "platform/ui/toggle.h"

#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace platform {

void Toggle::SetIsOn(bool value) {
    if (value == on) return;
    // Set before the event, so a listener sees the new state, and one that sets the same value
    // again returns at once.
    on = value;
    if (!world().building()) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    // Asks again at the moment of the click, so a switch that is not interactable keeps its state.
    if (IsInteractable()) SetIsOn(!on);
}

void Toggle::Describe(TypeRegistry& registry) {
    registry.Register<Toggle>("Toggle")
        .Property<bool>(
            "isOn", [](const Toggle& t) { return t.isOn(); }, [](Toggle& t, bool v) { t.SetIsOn(v); })
        .Field("interactable", &Toggle::interactable)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

} // namespace platform
