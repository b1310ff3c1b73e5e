#pragma once

#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/render/pixel_image.h"

#include <string>

namespace platform {

// A sprite turned into pixels, with its 9-slice borders.
struct SpriteImage {
    PixelImage image;
    Vec2 size{0, 0};        // sprite pixels (canvas pixels at scale 1)
    Vec4 slice{0, 0, 0, 0}; // left, bottom, right, top borders in sprite pixels; all 0: stretched whole
};

// Draws a sprite from its recipe (assets/sprites.json): "size" [w, h] in sprite pixels,
// "shape" one of rect, rounded_rect ("radius"), circle, ring ("thickness"), cross
// ("thickness", "gap"), triangle (pointing right: a play icon); "fill" [r, g, b, a]; an
// optional "border" {"width", "color"} drawn inside the edge; an optional "slice"
// [left, bottom, right, top] for 9-slice stretching. Edges are anti-aliased. scale draws the
// picture at a multiple of its size (2 keeps it sharp on large screens). Transparent pixels
// keep the colour of the shape next to them so linear filtering does not darken the edges.
class SpriteRaster {
public:
    // False with the reason in error on a bad recipe; out then holds a plain white picture of
    // the recipe's size (or 4x4) so the caller still has something to draw.
    [[nodiscard]] static bool Rasterize(const Json& recipe, float scale, SpriteImage& out, std::string& error);
};

} // namespace platform
