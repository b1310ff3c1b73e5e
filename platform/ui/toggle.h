#pragma once

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace platform {

// An on/off switch: a click flips it. SetIsOn reports a change through onValueChanged;
// values set while a scene is being built are its starting state and report nothing.
class Toggle : public Selectable {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    Event<bool> onValueChanged;

    bool isOn() const { return on; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value) { on = value; }

    void OnPointerClick(const PointerEvent&) override;

private:
    bool on = true;
};

} // namespace platform
