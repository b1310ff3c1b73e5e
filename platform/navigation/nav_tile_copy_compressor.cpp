/*
 * Copies layer bytes unchanged in both directions, checking the size first each time and reporting
 * a byte count only on success.
 */
#include "platform/navigation/nav_tile_copy_compressor.h"

#include <cstring>

namespace platform {

dtStatus NavTileCopyCompressor::compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                                         const int maxCompressedSize, int* compressedSize) {
    // A refused copy leaves both the destination and *compressedSize untouched. A buffer exactly
    // at the limit still fits: 64 bytes into 64 pass, 65 fail.
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
}

dtStatus NavTileCopyCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                           unsigned char* buffer, const int maxBufferSize, int* bufferSize) {
    // A layer read from a damaged cache file can claim any size: never copy past the buffer.
    if (compressedSize < 0 || compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
}

} // namespace platform
