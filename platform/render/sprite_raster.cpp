/*
 * Turns a JSON sprite recipe into RGBA pixels by evaluating a signed distance to the shape at each
 * pixel centre. Rasterize has Parse fill a Recipe, reads the slice borders, then converts distance
 * into edge coverage and border blending. Distances are in sprite pixels, so the scale changes the
 * number of samples and not the shape. A recipe that fails a check ends in Fallback, with the
 * reason left in error.
 */
#include "platform/render/sprite_raster.h"

#include "platform/ui/sprite.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Outside, the positive parts of d give the distance to the nearest edge or corner; inside, the
// larger negative part gives the depth. With half (2, 2), point (5, 6) gives d (3, 4) and distance
// 5, while (1, 0) gives -1.
float BoxDistance(Vec2 p, Vec2 half) {
    Vec2 d = glm::abs(p) - half;
    return glm::length(glm::max(d, Vec2{0, 0})) + std::min(std::max(d.x, d.y), 0.0f);
}

// Shrinks the box by the radius and then grows the result by the same amount, which rounds the
// corners. The radius is capped at the shorter half side so the shrunken box can't turn inside
// out.
float RoundBoxDistance(Vec2 p, Vec2 half, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    return BoxDistance(p, half - Vec2{radius, radius}) - radius;
}

// Alpha defaults to 1 when three numbers are given. On failure out is left untouched.
bool ReadColor(const Json& j, Vec4& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!j[i].is_number()) return false;
    out = Vec4{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    out = glm::clamp(out, Vec4{0}, Vec4{1});
    return true;
}

float Number(const Json& recipe, const char* key, float fallback) {
    auto it = recipe.find(key);
    return it != recipe.end() && it->is_number() ? it->get<float>() : fallback;
}

enum class Shape { Rect, RoundedRect, Circle, Ring, Cross, Triangle };

// The initial values are what a recipe gets for keys it leaves out: a white rectangle without a
// border.
struct Recipe {
    Shape shape = Shape::Rect;
    Vec2 size{4, 4};
    Vec4 fill{1, 1, 1, 1};
    Vec4 borderColor{0, 0, 0, 0};
    float borderWidth = 0;
    float radius = 0;
    float thickness = 2;
    float gap = 0;
};

// Signed distance (sprite pixels, negative inside) of the shape at p, measured from the centre.
float ShapeDistance(const Recipe& r, Vec2 p) {
    Vec2 half = r.size * 0.5f;
    float outer = std::min(half.x, half.y);
    switch (r.shape) {
    case Shape::Rect:
        return BoxDistance(p, half);
    case Shape::RoundedRect:
        return RoundBoxDistance(p, half, r.radius);
    case Shape::Circle:
        // Uses the shorter half side, so a 20 by 10 sprite holds a circle of radius 5 in its
        // middle.
        return glm::length(p) - outer;
    case Shape::Ring:
        // Distance to the middle line of the band, less half its thickness. Size 20 with thickness
        // 4 has its middle line at radius 8 and covers radii 6 to 10.
        return std::abs(glm::length(p) - (outer - r.thickness * 0.5f)) - r.thickness * 0.5f;
    case Shape::Cross: {
        // Four arms from the gap around the centre out to the edges.
        float t = r.thickness * 0.5f;
        // Size 20 with gap 2 gives a half length of 4 centred at 6, so each arm runs from 2 to 10.
        // The minimum over the four boxes is their union.
        float armX = (half.x - r.gap) * 0.5f, armY = (half.y - r.gap) * 0.5f;
        float midX = r.gap + armX, midY = r.gap + armY;
        float d = BoxDistance(p - Vec2{midX, 0}, {armX, t});
        d = std::min(d, BoxDistance(p + Vec2{midX, 0}, {armX, t}));
        d = std::min(d, BoxDistance(p - Vec2{0, midY}, {t, armY}));
        return std::min(d, BoxDistance(p + Vec2{0, midY}, {t, armY}));
    }
    case Shape::Triangle: {
        // Pointing right, touching the left edge top and bottom and the right edge in the middle.
        Vec2 a{-half.x, half.y}, b{-half.x, -half.y}, c{half.x, 0};
        auto edge = [&](Vec2 from, Vec2 to) {
            Vec2 e = to - from;
            Vec2 n = glm::normalize(Vec2{-e.y, e.x});
            return glm::dot(p - from, n);
        };
        // The triangle is wound so every edge normal points outwards.
        return std::max({edge(a, c), edge(c, b), edge(b, a)});
    }
    }
    return 1;
}

// Stops at the first problem, leaving r partly filled, so r is usable only when this returns true.
bool Parse(const Json& j, Recipe& r, std::string& error) {
    // The loader refuses such recipes already; one made in code gets the same check here, so a
    // wrong type never reaches the JSON accessors below.
    if (std::string why = Sprite::CheckRecipe(j); !why.empty()) {
        error = "sprite recipe: " + why;
        return false;
    }
    auto size = j.find("size");
    if (size == j.end() || !size->is_array() || size->size() != 2 || !(*size)[0].is_number() ||
        !(*size)[1].is_number() || (*size)[0].get<float>() <= 0 || (*size)[1].get<float>() <= 0 ||
        (*size)[0].get<float>() > 4096 || (*size)[1].get<float>() > 4096) {
        error = "sprite recipe needs \"size\": [width, height] between 1 and 4096 pixels";
        return false;
    }
    r.size = Vec2{(*size)[0].get<float>(), (*size)[1].get<float>()};
    std::string shape = j.value("shape", std::string("rect"));
    if (shape == "rect")
        r.shape = Shape::Rect;
    else if (shape == "rounded_rect")
        r.shape = Shape::RoundedRect;
    else if (shape == "circle")
        r.shape = Shape::Circle;
    else if (shape == "ring")
        r.shape = Shape::Ring;
    else if (shape == "cross")
        r.shape = Shape::Cross;
    else if (shape == "triangle")
        r.shape = Shape::Triangle;
    else {
        error = "unknown sprite shape \"" + shape + "\"";
        return false;
    }
    if (auto fill = j.find("fill"); fill != j.end() && !ReadColor(*fill, r.fill)) {
        error = "sprite \"fill\" must be [r, g, b] or [r, g, b, a]";
        return false;
    }
    if (auto border = j.find("border"); border != j.end()) {
        // The key must be confirmed before the lookup, since indexing a const JSON object needs an
        // existing key.
        if (!border->is_object() || !border->contains("color") || !ReadColor((*border)["color"], r.borderColor)) {
            error = "sprite \"border\" must be {\"width\": pixels, \"color\": [r, g, b, a]}";
            return false;
        }
        // A border without a width is 1 pixel wide, and a negative width becomes 0, which turns
        // the border off.
        r.borderWidth = std::max(0.0f, Number(*border, "width", 1));
    }
    r.radius = std::max(0.0f, Number(j, "radius", 0));
    r.thickness = std::max(0.5f, Number(j, "thickness", 2));
    r.gap = std::max(0.0f, Number(j, "gap", 0));
    return true;
}

// Runs on recipes that failed a check, so it tests the types again itself. Sides are limited to 1
// to 256: a size of 1000 by 20 yields 256 by 20 opaque white pixels.
void Fallback(const Json& recipe, SpriteImage& out) {
    Vec2 size{4, 4};
    if (recipe.is_object())
        if (auto s = recipe.find("size");
            s != recipe.end() && s->is_array() && s->size() == 2 && (*s)[0].is_number() && (*s)[1].is_number())
            size = glm::clamp(Vec2{(*s)[0].get<float>(), (*s)[1].get<float>()}, Vec2{1}, Vec2{256});
    out.size = size;
    out.slice = Vec4{0};
    out.image.Resize(static_cast<int>(size.x), static_cast<int>(size.y));
    std::fill(out.image.rgba.begin(), out.image.rgba.end(), std::uint8_t{255});
}

// Rounds to the nearest byte value, so 0.5 becomes 128 and not 127.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

bool SpriteRaster::Rasterize(const Json& recipe, float scale, SpriteImage& out, std::string& error) {
    Recipe r;
    if (!Parse(recipe, r, error)) {
        Fallback(recipe, out);
        return false;
    }
    scale = std::clamp(scale, 0.25f, 8.0f);
    out.size = r.size;
    out.slice = Vec4{0};
    if (auto slice = recipe.find("slice"); slice != recipe.end()) {
        if (!slice->is_array() || slice->size() != 4 ||
            !std::all_of(slice->begin(), slice->end(), [](const Json& v) { return v.is_number(); })) {
            // Fallback also resets the size and any slice borders already written to out.
            error = "sprite \"slice\" must be [left, bottom, right, top] in pixels";
            Fallback(recipe, out);
            return false;
        }
        for (int i = 0; i < 4; ++i)
            out.slice[i] = std::max(0.0f, (*slice)[static_cast<std::size_t>(i)].get<float>());
    }
    int w = std::max(1, static_cast<int>(std::lround(r.size.x * scale)));
    int h = std::max(1, static_cast<int>(std::lround(r.size.y * scale)));
    out.image.Resize(w, h);
    // Taken from the rounded pixel count, not from scale, so the raster spans the sprite exactly:
    // width 5 at scale 1.5 gives 8 pixels of 0.625 each.
    const float toSprite = r.size.x / static_cast<float>(w);
    const float toSpriteY = r.size.y / static_cast<float>(h);
    const float pixel = std::max(toSprite, toSpriteY); // one raster pixel in sprite pixels
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Samples at pixel centres, hence the 0.5, with the origin moved to the sprite's
            // middle as ShapeDistance expects.
            Vec2 p{(static_cast<float>(x) + 0.5f) * toSprite - r.size.x * 0.5f,
                   (static_cast<float>(y) + 0.5f) * toSpriteY - r.size.y * 0.5f};
            float d = ShapeDistance(r, p);
            // The edge fades over one raster pixel: coverage is 0.5 on the edge, 1 from half a
            // pixel inside and 0 from half a pixel outside.
            float coverage = std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
            Vec4 c = r.fill;
            if (r.borderWidth > 0) {
                // The fill sits inside the border: blend from border to fill across the inner edge.
                float inner = std::clamp(0.5f - (d + r.borderWidth) / pixel, 0.0f, 1.0f);
                c = r.borderColor * (1 - inner) + r.fill * inner;
            }
            std::uint8_t* px = out.image.At(x, y);
            px[0] = ToByte(c.x);
            px[1] = ToByte(c.y);
            px[2] = ToByte(c.z);
            // Coverage goes into alpha alone, which keeps the colour channels straight.
            px[3] = ToByte(c.w * coverage);
        }
    }
    return true;
}

} // namespace platform
