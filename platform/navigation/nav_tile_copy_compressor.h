#pragma once

#include <DetourTileCacheBuilder.h>

namespace platform {

// dtTileCache insists on a compressor for its layers. Levels are small and the cache file is local,
// so this one stores the bytes as they are: "compression" is a bounded copy.
class NavTileCopyCompressor final : public dtTileCacheCompressor {
public:
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override;
};

} // namespace platform
