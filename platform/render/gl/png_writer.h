#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes 8-bit RGBA pictures as PNG files (zlib-compressed, no filtering). Rows are given top
// row first, as a screenshot reads.
class PngWriter {
public:
    // The PNG file bytes; empty when the size is not positive or does not match the pixels.
    static std::vector<std::uint8_t> Encode(const std::vector<std::uint8_t>& rgba, int width, int height);
    // False (with the reason in error) when the picture is malformed or the file cannot be written.
    [[nodiscard]] static bool Save(const std::string& path, const std::vector<std::uint8_t>& rgba, int width,
                                   int height, std::string& error);
};

} // namespace platform
