/*
 * Checks the PNG encoder by taking its output apart independently: ReadChunks splits the bytes and
 * verifies the checksums, then zlib unpacks the pixel rows for comparison with the input. A second
 * test covers refused input and saving to disk.
 */
#include "platform/render/png_writer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

// PNG stores integers with the highest byte first. The caller must make sure that four bytes
// remain.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// Splits a PNG into chunks, checking every CRC on the way.
std::vector<Chunk> ReadChunks(const std::vector<std::uint8_t>& png) {
    std::vector<Chunk> chunks;
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(png.size() > 8 && std::equal(signature, signature + 8, png.begin()));
    // The signature takes 8 bytes, and every chunk adds 12 to its data: length, type and CRC of 4
    // bytes each.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        std::uint32_t length = U32(png, at);
        EXPECT_LE(at + 12 + length, png.size());
        // EXPECT_LE only records the failure, so the loop must stop here before it reads past the
        // end.
        if (at + 12 + length > png.size()) break;
        Chunk c{std::string(png.begin() + long(at) + 4, png.begin() + long(at) + 8),
                std::vector<std::uint8_t>(png.begin() + long(at) + 8, png.begin() + long(at + 8 + length))};
        // The CRC covers the type and the data but not the length field.
        uLong crc = crc32(0, png.data() + at + 4, uInt(4 + length));
        EXPECT_EQ(U32(png, at + 8 + length), std::uint32_t(crc)) << c.type;
        chunks.push_back(std::move(c));
        at += 12 + length;
    }
    return chunks;
}

TEST(PngWriter, EncodedPictureDecodesToTheSamePixels) {
    const int w = 3, h = 2;
    std::vector<std::uint8_t> rgba;
    // The 24 values run from 0 to 253 without repeating, so any swapped channel or pixel shows up.
    for (int i = 0; i < w * h * 4; ++i)
        rgba.push_back(std::uint8_t(i * 11));
    std::vector<std::uint8_t> png = PngWriter::Encode(rgba, w, h);
    std::vector<Chunk> chunks = ReadChunks(png);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    ASSERT_EQ(chunks[0].data.size(), 13u);
    EXPECT_EQ(U32(chunks[0].data, 0), 3u);
    EXPECT_EQ(U32(chunks[0].data, 4), 2u);
    EXPECT_EQ(chunks[0].data[8], 8); // bits per channel
    EXPECT_EQ(chunks[0].data[9], 6); // RGBA

    // Each row is one filter byte plus 3 * 4 colour bytes, so two rows take 26.
    std::vector<std::uint8_t> raw(std::size_t(h) * (1 + w * 4));
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawSize, chunks[1].data.data(), uLong(chunks[1].data.size())), Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = &raw[std::size_t(y) * (1 + w * 4)];
        EXPECT_EQ(row[0], 0); // no filter
        EXPECT_TRUE(std::equal(row + 1, row + 1 + w * 4, rgba.begin() + y * w * 4)) << "row " << y;
    }
}

TEST(PngWriter, RefusesMalformedPicturesAndUnwritablePaths) {
    // One RGBA pixel needs four bytes, not three.
    EXPECT_TRUE(PngWriter::Encode({1, 2, 3}, 1, 1).empty());
    EXPECT_TRUE(PngWriter::Encode({}, 0, 0).empty());
    std::string error;
    EXPECT_FALSE(PngWriter::Save("/nonexistent-dir/x.png", std::vector<std::uint8_t>(4, 255), 1, 1, error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);

    test_support::TempDir temp("png-writer");
    auto path = temp.Path() / "zadizu-png-writer-test.png";
    ASSERT_TRUE(PngWriter::Save(path.string(), std::vector<std::uint8_t>(16, 200), 2, 2, error)) << error;
    // Signature, header and chunk framing alone take 8 + 13 + 3 * 12 = 57 bytes.
    EXPECT_GT(std::filesystem::file_size(path), 50u);
    std::filesystem::remove(path);
}

} // namespace
