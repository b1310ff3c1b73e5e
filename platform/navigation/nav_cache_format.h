#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/navigation/nav_results.h"
#include "platform/navigation/nav_tile_layers.h"

namespace platform {

// Byte layout of a navmesh cache blob: a fixed header (magic "ZNAV", format version, input hash,
// payload size and FNV-1a checksum) followed by the tile cache and navmesh parameters and every
// compressed layer. Written and read on the same device, so numbers are in native byte order.
// Reading checks every size before it touches a byte: a cut-off or garbled file is a clean failure.
class NavCacheFormat {
public:
    // Bump when the blob layout or the bake pipeline changes; old cache files then miss.
    static constexpr std::uint32_t VERSION = 1;

    static void Write(const NavTileLayout& layout, std::span<const NavLayerView> layers, std::uint64_t inputHash,
                      std::vector<std::byte>& out);
    [[nodiscard]] static NavCacheResult Read(std::span<const std::byte> blob, NavTileLayers& out,
                                             std::uint64_t& inputHash);
};

} // namespace platform
