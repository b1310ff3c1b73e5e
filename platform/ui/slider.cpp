#include "platform/ui/slider.h"

#include "platform/core/world.h"

#include <algorithm>
#include <cmath>

namespace platform {

float Slider::Constrain(float v) const {
    if (std::isnan(v)) v = low;
    float lo = std::min(low, high), hi = std::max(low, high);
    v = std::clamp(v, lo, hi);
    if (whole) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    if (world().building()) {
        current = v;
        return;
    }
    float before = value();
    current = Constrain(v);
    if (current != before) onValueChanged.Invoke(current);
}

void Slider::SetValueWithoutNotify(float v) {
    current = world().building() ? v : Constrain(v);
}

void Slider::Commit() {
    if (!world().building()) current = Constrain(current);
}

void Slider::SetMinValue(float v) {
    low = v;
    Commit();
}

void Slider::SetMaxValue(float v) {
    high = v;
    Commit();
}

void Slider::SetWholeNumbers(bool v) {
    whole = v;
    Commit();
}

float Slider::normalizedValue() const {
    return high == low ? 0.0f : (value() - low) / (high - low);
}

} // namespace platform
