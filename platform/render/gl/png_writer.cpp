/*
 * Builds a PNG file in memory and writes it to disk. Encode emits the signature, then a header
 * chunk, one chunk with all the compressed rows and the end chunk, and Save adds the file handling
 * and error texts. An empty result from Encode is the only sign of failure, and Save turns it into
 * a message.
 */
#include "platform/render/gl/png_writer.h"

#include <zlib.h>

#include <fstream>

namespace platform {

namespace {

// PNG numbers are big-endian: 1280 is written as 00 00 05 00 on any machine.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// Length, type, data, then the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    // The length counts the data alone, without the type or the CRC.
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

} // namespace

std::vector<std::uint8_t> PngWriter::Encode(const std::vector<std::uint8_t>& rgba, int width, int height) {
    std::vector<std::uint8_t> out;
    // The size is computed in size_t, so large pictures do not overflow int in the comparison.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return out;
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.insert(out.end(), signature, signature + 8);

    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter set, no interlace
    PutChunk(out, "IHDR", header);

    // Each row starts with its filter type (0: none).
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * rowBytes;
        raw.insert(raw.end(), row, row + rowBytes);
    }
    // compressBound gives the worst-case size for the buffer. compress2 then overwrites packedSize
    // with the real one, and the buffer is cut to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return {};
    packed.resize(packedSize);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

bool PngWriter::Save(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
                     std::string& error) {
    std::vector<std::uint8_t> bytes = Encode(rgba, width, height);
    if (bytes.empty()) {
        error = "cannot encode a " + std::to_string(width) + "x" + std::to_string(height) + " picture from " +
                std::to_string(rgba.size()) + " bytes";
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // The stream is tested both after opening and after writing, so a path that cannot be opened
    // gives the same error as a failed write.
    if (!file || !file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace platform
