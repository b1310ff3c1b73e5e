#pragma once

// A screenshot the game wrote, as the window tests read it: RGBA pixels, top row first, with
// the few measures they take over boxes of it. Links zlib (through png_reader.h).

#include "tests/support/png_reader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <type_traits>
#include <vector>

namespace test_support {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // top row first

    // False if the file is not a PNG the game writes.
    bool Read(const std::filesystem::path& png) { return ReadPng(png, width, height, rgba); }

    const std::uint8_t* At(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    }
    // Pixels in [x0, x1) x [y0, y1) for which the test holds; it takes the pixel's address or its
    // r, g and b.
    template <class F> int Count(int x0, int y0, int x1, int y1, F test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = At(x, y);
                if constexpr (std::is_invocable_v<F, const std::uint8_t*>)
                    n += test(p);
                else
                    n += test(p[0], p[1], p[2]);
            }
        return n;
    }
    // Mean of r + g + b over the box.
    double Brightness(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = At(x, y);
                sum += p[0] + p[1] + p[2];
            }
        return sum / (static_cast<double>(x1 - x0) * (y1 - y0));
    }
    // Mean of r, g and b over the box, 0..255.
    double Mean(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = At(x, y);
                sum += (p[0] + p[1] + p[2]) / 3.0;
            }
        return sum / (static_cast<double>(x1 - x0) * (y1 - y0));
    }
    // Sums of r, g and b over the box.
    std::array<double, 3> Channels(int x0, int y0, int x1, int y1) const {
        std::array<double, 3> sum{};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c)
                    sum[c] += At(x, y)[c];
        return sum;
    }
    // How many different colours (r, g, b) the picture has: a blank one has few.
    std::size_t Colours() const {
        std::set<std::uint32_t> seen;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            seen.insert(std::uint32_t(rgba[i]) << 16 | std::uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
        return seen.size();
    }
    // Pixels in the box whose every channel is above 200: white text.
    int NearWhite(int x0, int y0, int x1, int y1) const {
        return Count(x0, y0, x1, y1, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
    }
};

} // namespace test_support
