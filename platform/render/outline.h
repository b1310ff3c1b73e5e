#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

// The highlight drawn around the thing under the crosshair. It shows while the component is
// enabled; the interaction code switches it on and off. width in pixels.
class Outline : public Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    Color color{1, 0.85f, 0.2f, 1};
    float width = 4;

    Outline() { StartDisabled(); }
};

} // namespace platform
