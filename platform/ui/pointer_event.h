#pragma once

#include "platform/core/math.h"

namespace platform {

class GameObject;

// One pointer (finger) event as the UI delivers it: which finger, where on the canvas
// (reference pixels) and the object that was pressed (for up and click).
struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0, 0};
    GameObject* pressed = nullptr;
};

} // namespace platform
