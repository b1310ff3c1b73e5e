#include "gameplay/SurfaceTextures.h"

#include "platform/render/texture_library.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace game {

using platform::PixelImage;

namespace {

// Repeatable value noise in 0..1 (the same picture on every run and device).
float Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// Smooth noise that wraps around every `period` cells, so the texture tiles seamlessly.
float Noise(float x, float y, int period, int seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int ix, int iy) {
        return Hash(((ix % period) + period) % period, ((iy % period) + period) % period, seed);
    };
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

void Put(PixelImage& img, int x, int y, float r, float g, float b, float a = 1) {
    std::uint8_t* p = img.At(x, y);
    p[0] = static_cast<std::uint8_t>(std::clamp(r, 0.0f, 1.0f) * 255.0f + 0.5f);
    p[1] = static_cast<std::uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255.0f + 0.5f);
    p[2] = static_cast<std::uint8_t>(std::clamp(b, 0.0f, 1.0f) * 255.0f + 0.5f);
    p[3] = static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

void SurfaceTextures::AddTo(platform::TextureLibrary& library) {
    for (std::string_view name : NAMES)
        library.Add(std::string(name), [name](PixelImage& out) { (void)Paint(name, out); });
}

bool SurfaceTextures::Paint(std::string_view name, PixelImage& out) {
    const int n = SIZE;
    const float fn = static_cast<float>(n);
    out.Resize(n, n);
    if (name == "Tiles") {
        // 4 x 4 light tiles with dark grout and a little dirt.
        const int tile = n / 4;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                bool grout = x % tile < 3 || y % tile < 3;
                float dirt = Noise(static_cast<float>(x) / 16, static_cast<float>(y) / 16, n / 16, 1) * 0.12f;
                float shade = 0.03f * Hash(x / tile, y / tile, 2);
                float v = grout ? 0.45f : 0.92f - dirt - shade;
                Put(out, x, y, v, v, v * 0.97f);
            }
    } else if (name == "ShelfWood") {
        // Planks along u with wavy grain.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float fx = static_cast<float>(x), fy = static_cast<float>(y);
                float warp = Noise(fx / 32, fy / 32, n / 32, 3) * 6;
                float grain = 0.5f + 0.5f * std::sin((fy + warp) * 0.35f);
                float fine = Noise(fx / 4, fy / 2, n / 4, 4);
                bool seam = y % (n / 4) < 2;
                float v = seam ? 0.35f : 0.7f + grain * 0.15f + fine * 0.1f;
                Put(out, x, y, v, v * 0.78f, v * 0.55f);
            }
    } else if (name == "Concrete") {
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float fx = static_cast<float>(x), fy = static_cast<float>(y);
                float v = 0.6f + Noise(fx / 32, fy / 32, n / 32, 5) * 0.15f + Noise(fx / 4, fy / 4, n / 4, 6) * 0.1f +
                          Hash(x, y, 7) * 0.06f;
                Put(out, x, y, v, v, v);
            }
    } else if (name == "Metal") {
        // Brushed along u.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float v = 0.72f + Noise(static_cast<float>(x) / 64, static_cast<float>(y), n / 64, 8) * 0.18f;
                Put(out, x, y, v, v, v * 1.02f);
            }
    } else if (name == "Cardboard") {
        // Brown with faint corrugation lines and a tape strip across the middle.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float fx = static_cast<float>(x), fy = static_cast<float>(y);
                float v = 0.85f + 0.05f * std::sin(fx * 0.8f) + Noise(fx / 8, fy / 8, n / 8, 9) * 0.08f;
                bool tape = std::abs(fy - fn / 2) < fn / 14;
                if (tape)
                    Put(out, x, y, 0.8f, 0.72f, 0.5f);
                else
                    Put(out, x, y, v * 0.75f, v * 0.55f, v * 0.33f);
            }
    } else if (name == "Checker") {
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float v = ((x / 32) + (y / 32)) % 2 ? 1.0f : 0.25f;
                Put(out, x, y, v, v, v);
            }
    } else if (name.starts_with("Fur")) {
        // Fine fur grain everywhere, then the pattern: dark wavy tabby bands, round spots or
        // large soft patches.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float fx = static_cast<float>(x), fy = static_cast<float>(y);
                float v = 0.9f - 0.12f * Noise(fx / 4, fy / 4, n / 4, 11) - 0.05f * Hash(x, y, 12);
                if (name == "FurStripes") {
                    float wave = std::sin((fx / fn) * 6.2831853f * 6 + 1.5f * std::sin(fy / fn * 6.2831853f * 2));
                    if (wave > 0.45f) v *= 0.45f;
                } else if (name == "FurSpots") {
                    const int cell = n / 4;
                    float cx =
                        static_cast<float>((x / cell) * cell + cell / 2) + (Hash(x / cell, y / cell, 13) - 0.5f) * 20;
                    float cy =
                        static_cast<float>((y / cell) * cell + cell / 2) + (Hash(x / cell, y / cell, 14) - 0.5f) * 20;
                    float d = std::sqrt((fx - cx) * (fx - cx) + (fy - cy) * (fy - cy));
                    if (d < static_cast<float>(cell) * 0.22f) v *= 0.35f;
                } else if (name == "FurPatches") {
                    float blob = Noise(fx / 32, fy / 32, n / 32, 15);
                    if (blob > 0.62f)
                        v *= 0.3f;
                    else if (blob < 0.3f)
                        v *= 0.7f;
                } else if (name != "FurPlain") {
                    out = PixelImage{};
                    return false;
                }
                Put(out, x, y, v, v * 0.98f, v * 0.95f);
            }
    } else {
        out = PixelImage{};
        return false;
    }
    return true;
}

} // namespace game
