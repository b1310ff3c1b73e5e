/*
 * Loads the whole file, walks its chunks to gather the size and the compressed data, inflates that
 * in one call and copies the rows out without their filter bytes. A false return can come after
 * width and height were set, so the outputs count only on true.
 */
#pragma once

// Reads the screenshots the game writes (8-bit RGBA PNG, rows unfiltered), for the window
// tests. Links zlib.

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

// Each byte passes through uint8_t because a plain char may be signed and would spread its sign
// over the higher bits. Bytes 0, 0, 1, 2 give 258. The caller ensures that at + 3 lies inside s.
inline std::uint32_t BigEndian(const std::string& s, std::size_t at) {
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

// False if the file is not such a PNG.
inline bool ReadPng(const std::filesystem::path& file, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string data = ss.str();
    if (data.size() < 8 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
    width = height = 0;
    std::string idat;
    for (std::size_t at = 8; at + 8 <= data.size();) {
        std::uint32_t length = BigEndian(data, at);
        std::string type = data.substr(at + 4, 4);
        // The 12 is 4 bytes of length, 4 of type and 4 of checksum around the data.
        if (at + 12 + length > data.size()) return false;
        if (type == "IHDR") {
            width = static_cast<int>(BigEndian(data, at + 8));
            height = static_cast<int>(BigEndian(data, at + 12));
            if (data[at + 16] != 8 || data[at + 17] != 6) return false;
        } else if (type == "IDAT") {
            // The compressed stream may be split over several chunks, so the pieces are joined in
            // file order.
            idat += data.substr(at + 8, length);
        }
        at += 12 + length;
    }
    if (width <= 0 || height <= 0) return false;
    // One filter byte precedes each row's pixels: a row 2 pixels wide takes 9 bytes.
    std::size_t stride = static_cast<std::size_t>(width) * 4 + 1;
    std::vector<std::uint8_t> raw(stride * static_cast<std::size_t>(height));
    uLongf size = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), static_cast<uLong>(idat.size())) !=
            Z_OK ||
        size != raw.size())
        return false;
    rgba.clear();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = raw.data() + static_cast<std::size_t>(y) * stride;
        if (row[0] != 0) return false;
        rgba.insert(rgba.end(), row + 1, row + stride);
    }
    return true;
}

} // namespace test_support
