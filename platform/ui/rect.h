#pragma once

#include "platform/core/math.h"

namespace platform {

// An axis-aligned rectangle in canvas pixels: x, y of the bottom-left corner (+Y up), width
// and height. Edges count as inside.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

} // namespace platform
