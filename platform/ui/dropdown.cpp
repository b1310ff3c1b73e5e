/*
 * Keeps a chosen index into a list of labels. While the world is building the index is stored as
 * given, because the options may arrive after it; value() constrains on every read, so an
 * out-of-range index is not seen by callers.
 */
#include "platform/ui/dropdown.h"

#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/ui/slider.h"

#include <algorithm>

namespace platform {

int Dropdown::Constrain(int v) const {
    // With no labels the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (labels.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(labels.size()) - 1);
}

void Dropdown::SetOptions(std::vector<std::string> value) {
    labels = std::move(value);
    // Going from 5 labels to 2 turns index 4 into 1 without firing onValueChanged.
    if (!world().building()) current = Constrain(current);
}

void Dropdown::SetValue(int v) {
    if (world().building()) {
        current = v;
        return;
    }
    // Compares constrained values: with 3 labels and a stored 7, SetValue(2) sees 2 before and
    // after and stays silent.
    int before = value();
    current = Constrain(v);
    if (current != before) onValueChanged.Invoke(current);
}

void Dropdown::SetValueWithoutNotify(int v) {
    current = world().building() ? v : Constrain(v);
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) open = !open;
}

void Dropdown::Describe(TypeRegistry& registry) {
    registry.Register<Dropdown>("Dropdown")
        .Property<std::vector<std::string>>(
            "options", [](const Dropdown& d) { return d.options(); },
            [](Dropdown& d, std::vector<std::string> v) { d.SetOptions(std::move(v)); })
        .Property<int>(
            "value", [](const Dropdown& d) { return d.value(); }, [](Dropdown& d, int v) { d.SetValue(v); })
        .Field("interactable", &Dropdown::interactable)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify)
        .Method("Show", &Dropdown::Show)
        .Method("Hide", &Dropdown::Hide);
}

} // namespace platform
