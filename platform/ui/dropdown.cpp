#include "platform/ui/dropdown.h"

#include "platform/core/world.h"

#include <algorithm>

namespace platform {

int Dropdown::Constrain(int v) const {
    if (labels.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(labels.size()) - 1);
}

void Dropdown::SetOptions(std::vector<std::string> value) {
    labels = std::move(value);
    if (!world().building()) current = Constrain(current);
}

void Dropdown::SetValue(int v) {
    if (world().building()) {
        current = v;
        return;
    }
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

} // namespace platform
