// Draws the game's icon: a black cat's head with green eyes over the shop's night blue, in a
// rounded square. Written as a PNG of SIZE x SIZE pixels, drawn 4x4 supersampled.
//
// make_icon OUT.png [SIZE]
#include "platform/render/gl/png_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Colour {
    float r, g, b, a;
};

// Shapes in the unit square, y down; each answers whether a point lies inside.
bool InRoundedSquare(float x, float y, float radius) {
    const float cx = std::clamp(x, radius, 1 - radius), cy = std::clamp(y, radius, 1 - radius);
    return std::hypot(x - cx, y - cy) <= radius;
}
bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}
bool InTriangle(float x, float y, const float (&p)[6]) {
    auto side = [&](int a, int b) {
        return (p[2 * b] - p[2 * a]) * (y - p[2 * a + 1]) - (p[2 * b + 1] - p[2 * a + 1]) * (x - p[2 * a]);
    };
    const float d1 = side(0, 1), d2 = side(1, 2), d3 = side(2, 0);
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

Colour Sample(float x, float y) {
    if (!InRoundedSquare(x, y, 0.18f)) return {0, 0, 0, 0};
    // Night sky: deep blue, lighter towards the bottom, with a pale moon behind the head.
    Colour c{0.05f + 0.06f * y, 0.06f + 0.08f * y, 0.16f + 0.14f * y, 1};
    if (InEllipse(x, y, 0.70f, 0.30f, 0.17f, 0.17f)) c = {0.93f, 0.90f, 0.74f, 1};
    static constexpr float LEFT_EAR[6] = {0.20f, 0.50f, 0.27f, 0.16f, 0.46f, 0.38f};
    static constexpr float RIGHT_EAR[6] = {0.80f, 0.50f, 0.73f, 0.16f, 0.54f, 0.38f};
    const bool head =
        InEllipse(x, y, 0.5f, 0.60f, 0.33f, 0.28f) || InTriangle(x, y, LEFT_EAR) || InTriangle(x, y, RIGHT_EAR);
    if (head) c = {0.02f, 0.02f, 0.03f, 1};
    for (float ex : {0.37f, 0.63f}) {
        if (InEllipse(x, y, ex, 0.56f, 0.075f, 0.055f)) c = {0.55f, 0.95f, 0.25f, 1};
        if (InEllipse(x, y, ex, 0.56f, 0.018f, 0.05f)) c = {0.02f, 0.02f, 0.03f, 1};
    }
    if (InTriangle(x, y, {0.47f, 0.66f, 0.53f, 0.66f, 0.50f, 0.70f})) c = {0.85f, 0.45f, 0.55f, 1};
    return c;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_icon OUT.png [SIZE]\n");
        return 2;
    }
    const int size = argc == 3 ? std::atoi(argv[2]) : 256;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "make_icon: SIZE must be 16..1024\n");
        return 2;
    }
    constexpr int SUB = 4;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < SUB; ++sy)
                for (int sx = 0; sx < SUB; ++sx) {
                    Colour c = Sample((px + (sx + 0.5f) / SUB) / size, (py + (sy + 0.5f) / SUB) / size);
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            auto* out = &rgba[(static_cast<std::size_t>(py) * size + px) * 4];
            const float n = SUB * SUB;
            // Colours are averaged with their coverage, then un-premultiplied for the file.
            out[0] = static_cast<std::uint8_t>(std::lround(a > 0 ? 255 * r / a : 0));
            out[1] = static_cast<std::uint8_t>(std::lround(a > 0 ? 255 * g / a : 0));
            out[2] = static_cast<std::uint8_t>(std::lround(a > 0 ? 255 * b / a : 0));
            out[3] = static_cast<std::uint8_t>(std::lround(255 * a / n));
        }
    }
    std::string error;
    if (!platform::PngWriter::Save(argv[1], rgba, size, size, error)) {
        std::fprintf(stderr, "make_icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
