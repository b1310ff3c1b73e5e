#pragma once

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/selectable.h"

namespace platform {

// A value between minValue and maxValue (rounded when wholeNumbers is set), e.g. a volume
// or sensitivity setting. SetValue reports a change through onValueChanged;
// SetValueWithoutNotify does not. While a scene is being built the fields arrive in any
// order, so the value is kept as given and only constrained once the build is over.
// Without its handle it draws as a gauge (a health bar): the filled share in fillColor over a
// dark track, never greyed out for not being interactable. With its handle, a finger or the
// mouse going down on it moves the handle to the pointer, and dragging carries it along (the
// value follows the pointer's x across the slider's rectangle, the ends included).
class Slider : public Selectable {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    Event<float> onValueChanged;
    bool showHandle = true;
    Color fillColor{0.85f, 0.85f, 0.85f, 1};

    float value() const { return Constrain(current); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);

    float minValue() const { return low; }
    float maxValue() const { return high; }
    bool wholeNumbers() const { return whole; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);
    // Position of the value between the bounds, 0..1 (what the handle shows).
    float normalizedValue() const;

    void OnPointerDown(const PointerEvent& e) override { FollowPointer(e); }
    void OnPointerDrag(const PointerEvent& e) override { FollowPointer(e); }

private:
    float Constrain(float v) const;
    void Commit();
    void FollowPointer(const PointerEvent& e);

    float low = 0;
    float high = 1;
    bool whole = false;
    float current = 0;
};

} // namespace platform
