#include "platform/ui/slider.h"

#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace platform {

float Slider::Constrain(float v) const {
    // std::clamp would let NaN through, so it falls back to low.
    if (std::isnan(v)) v = low;
    // std::clamp needs its bounds in order; sorting them allows low to be above high.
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
    // Compares constrained values: on a 0 to 1 slider standing at 1, setting 5 reports nothing.
    float before = value();
    current = Constrain(v);
    if (current != before) onValueChanged.Invoke(current);
}

void Slider::SetValueWithoutNotify(float v) {
    current = world().building() ? v : Constrain(v);
}

// Fits the stored value to changed bounds without invoking onValueChanged. The old value is lost:
// 8 cut to 5 by a lower maximum stays 5 when the maximum rises again.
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
    // Equal bounds would divide by zero. Reversed bounds work too: low 10, high 0 and value 4 give
    // 0.6.
    return high == low ? 0.0f : (value() - low) / (high - low);
}

void Slider::FollowPointer(const PointerEvent& e) {
    if (!showHandle || !IsInteractable()) return;
    const Rect r = RectTransform::RectOf(gameObject());
    if (r.width <= 0) return;
    const float t = std::clamp((e.position.x - r.x) / r.width, 0.0f, 1.0f);
    SetValue(low + t * (high - low));
}

void Slider::Describe(TypeRegistry& registry) {
    registry.Register<Slider>("Slider")
        .Property<float>(
            "minValue", [](const Slider& s) { return s.minValue(); }, [](Slider& s, float v) { s.SetMinValue(v); })
        .Property<float>(
            "maxValue", [](const Slider& s) { return s.maxValue(); }, [](Slider& s, float v) { s.SetMaxValue(v); })
        .Property<bool>(
            "wholeNumbers", [](const Slider& s) { return s.wholeNumbers(); },
            [](Slider& s, bool v) { s.SetWholeNumbers(v); })
        .Property<float>(
            "value", [](const Slider& s) { return s.value(); }, [](Slider& s, float v) { s.SetValue(v); })
        .Field("interactable", &Slider::interactable)
        .Field("showHandle", &Slider::showHandle)
        .Field("fillColor", &Slider::fillColor)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

} // namespace platform
