#pragma once

#include "platform/core/component.h"

#include <string>

namespace platform {

// The keyboard key that stands for an on-screen button on the desktop, set on the button in the
// scene so a button and its key are written in one place. key is an SDL key name ("E", "Escape",
// "Return"); the key clicks the button as a tap would, or, with hold, presses it while the key is
// down (fire). label is what the key help calls it ("Pick"). A button with two keys carries two.
class ButtonKey : public Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    std::string key;
    std::string label;
    bool hold = false;
};

} // namespace platform
