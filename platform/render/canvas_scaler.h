#pragma once

#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace platform {

// How far in from each edge of the window the screen is free of notches, rounded corners and
// system bars, in window pixels: on a phone the system's safe area, on the desktop
// `--safe-area` to try one.
struct ScreenInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

// Maps the 1280x720 reference canvas onto a window, inside its safe area. The canvas keeps its aspect: it is scaled
// by the smaller of width / 1280 and height / 720, so it matches the window's height on a
// window wider than 16:9 (and is centred, with bars left and right) and the window's width on
// a narrower one (bars above and below). The 3D view still fills the whole window, and
// rectangles that span the full canvas width or height (fades, backgrounds) are stretched
// over the bars. With safe-area insets the canvas fits the safe part of the window instead, so
// the HUD and every button stay clear of a notch, while backgrounds still reach the edges. Pixels here have their
// origin at the window's bottom-left, +Y up, like canvas coordinates.
class CanvasScaler {
public:
    float scale = 1;   // window pixels per canvas pixel
    Vec2 offset{0, 0}; // window pixel of the canvas origin
    Vec2 window{0, 0}; // window size in pixels
    bool matchesHeight = true;

    static CanvasScaler Fit(int widthPx, int heightPx, const ScreenInsets& safe = {});

    Vec2 CanvasToWindow(Vec2 canvasPoint) const { return offset + canvasPoint * scale; }
    Rect CanvasToWindow(const Rect& r) const;
    // The other way, for the pointer: a window pixel with a top-left origin (as SDL reports the
    // mouse and touches) to a canvas point for UiSystem.
    Vec2 WindowToCanvas(Vec2 windowPixelTopLeft) const;
    // Stretches a window rectangle that covers the canvas's full width (or height) to the
    // window's edges.
    Rect Bleed(const Rect& canvasRect, const Rect& windowRect) const;
};

} // namespace platform
