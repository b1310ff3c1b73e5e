#pragma once

#include "platform/core/component.h"
#include "platform/ui/rect.h"

namespace platform {

// Root of a widget tree. Every canvas is laid out on the same reference screen of
// REFERENCE_WIDTH x REFERENCE_HEIGHT pixels, +Y up, origin at the bottom-left; the renderer
// scales that to the device. Canvases draw (and take the pointer) in sortingOrder, higher on
// top; a canvas nested in another is drawn as part of its parent's tree.
class Canvas : public Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    static constexpr float REFERENCE_WIDTH = 1280.0f;
    static constexpr float REFERENCE_HEIGHT = 720.0f;
    static Rect ReferenceRect() { return Rect{0, 0, REFERENCE_WIDTH, REFERENCE_HEIGHT}; }

    int sortingOrder = 0;

    // True when no parent object holds a canvas.
    bool isRootCanvas() const;
};

} // namespace platform
