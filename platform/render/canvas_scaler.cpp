#include "platform/render/canvas_scaler.h"

#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace platform {

CanvasScaler CanvasScaler::Fit(int widthPx, int heightPx, const ScreenInsets& safe) {
    CanvasScaler s;
    s.window = Vec2{static_cast<float>(std::max(widthPx, 1)), static_cast<float>(std::max(heightPx, 1))};
    // Insets that leave less than a pixel are not a safe area anyone can use: ignored.
    auto clean = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
    Vec2 lo{clean(safe.left), clean(safe.bottom)};
    Vec2 size = s.window - lo - Vec2{clean(safe.right), clean(safe.top)};
    if (size.x < 1 || size.y < 1) {
        lo = {0, 0};
        size = s.window;
    }
    float byWidth = size.x / Canvas::REFERENCE_WIDTH;
    float byHeight = size.y / Canvas::REFERENCE_HEIGHT;
    s.matchesHeight = byHeight <= byWidth;
    s.scale = std::min(byWidth, byHeight);
    s.offset = lo + (size - Vec2{Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT} * s.scale) * 0.5f;
    return s;
}

Rect CanvasScaler::CanvasToWindow(const Rect& r) const {
    Vec2 lo = CanvasToWindow(r.min());
    return Rect{lo.x, lo.y, r.width * scale, r.height * scale};
}

Vec2 CanvasScaler::WindowToCanvas(Vec2 windowPixelTopLeft) const {
    Vec2 bottomLeft{windowPixelTopLeft.x, window.y - windowPixelTopLeft.y};
    return (bottomLeft - offset) / scale;
}

Rect CanvasScaler::Bleed(const Rect& canvasRect, const Rect& windowRect) const {
    Rect r = windowRect;
    if (canvasRect.x <= 0 && canvasRect.x + canvasRect.width >= Canvas::REFERENCE_WIDTH) {
        r.x = std::min(r.x, 0.0f);
        r.width = std::max(windowRect.x + windowRect.width, window.x) - r.x;
    }
    if (canvasRect.y <= 0 && canvasRect.y + canvasRect.height >= Canvas::REFERENCE_HEIGHT) {
        r.y = std::min(r.y, 0.0f);
        r.height = std::max(windowRect.y + windowRect.height, window.y) - r.y;
    }
    return r;
}

} // namespace platform
