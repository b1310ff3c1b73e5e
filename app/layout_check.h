#pragma once

#include "platform/ui/rect.h"

#include <string>
#include <vector>

namespace platform {
class World;
} // namespace platform

namespace app {

// One screen shape the layout is checked at (window pixels).
struct ScreenShape {
    std::string name; // "16:9"
    int width = 1280, height = 720;
};
// 16:9, 19.5:9 and 4:3, the phones' usual shapes.
const std::vector<ScreenShape>& PhoneShapes();

// Where the banner ads and the medium rectangle sit on a screen of that shape, in canvas pixels:
// the two 320 x 50 banners in the top corners of the screen and the 300 x 250 medium rectangle
// in its bottom-left corner (sizes in canvas pixels, as the ads scale with the screen's density).
struct AdSlot {
    std::string name; // "top-left banner"
    platform::Rect rect;
};
std::vector<AdSlot> AdSlots(const ScreenShape& shape, bool withMediumRectangle);

// What the layout check found wrong with what a world shows now: two widgets (buttons, toggles,
// sliders, drop-downs) or texts over each other (a text inside its own widget is fine), one
// under an ad slot, or one that leaves the screen. Rectangles in canvas pixels.
struct LayoutProblem {
    std::string what; // "overlaps", "is under the top-left banner", "leaves the screen"
    std::string path, otherPath;
    platform::Rect rect, otherRect;
    std::string ToString() const;
};

// Checks what the world's canvases show now at one screen shape: every widget and non-empty text
// that is active, not faded out and not covered by something drawn over its middle. The medium
// rectangle counts where the scene shows one (an active component that asks for it).
std::vector<LayoutProblem> CheckLayout(const platform::World& world, const ScreenShape& shape);

} // namespace app
