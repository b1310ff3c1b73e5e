/*
 * Packs a navmesh layout and its compressed tile cache layers into one contiguous blob, and
 * unpacks such a blob again. Writing fills the payload first and the header last, because the size
 * and checksum are known only then. Reading narrows down in order: header fields, exact length,
 * checksum, grid parameters, then each layer before memory is allocated for it. Later checks lean
 * on earlier ones, so their order matters. A failed read can leave the output partly filled and
 * the caller's input hash untouched, so both are meaningful only on Ok.
 */
#include "platform/navigation/nav_cache_format.h"

#include <cmath>
#include <cstring>

#include <DetourCommon.h>
#include <DetourTileCacheBuilder.h>

namespace platform {
namespace {

constexpr char MAGIC[4] = {'Z', 'N', 'A', 'V'};

// Copied to and from the blob as raw bytes, so changing a field changes the format and needs a new
// VERSION. The fields add up to 40 bytes without gaps; reserved fills what would otherwise be tail
// padding.
struct BlobHeader {
    char magic[4];
    std::uint32_t version;
    // Read hands this back without comparing it; deciding whether it matches the current input is
    // left to the caller.
    std::uint64_t inputHash;
    std::uint64_t payloadChecksum;
    std::uint64_t payloadSize; // bytes after this header
    std::uint32_t layerCount;
    std::uint32_t reserved;
};

// Each byte is mixed in before the multiply, so the result depends on byte order as well as byte
// values. Empty input returns the starting value.
std::uint64_t Checksum(const std::byte* data, std::size_t size) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= static_cast<std::uint8_t>(data[i]);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Copies the object's raw bytes, so T must be trivially copyable. No alignment is added between
// values, which is why Cursor::Take reads with memcpy.
template <typename T> void Append(std::vector<std::byte>& out, const T& value) {
    const auto* bytes = reinterpret_cast<const std::byte*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Bounded reader over the payload.
struct Cursor {
    std::span<const std::byte> bytes;
    std::size_t offset = 0;
    template <typename T> bool Take(T& value) {
        // The offset never passes the end, so this subtraction cannot wrap, whereas adding to the
        // offset could. On failure neither the value nor the offset changes.
        if (bytes.size() - offset < sizeof(T)) return false;
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
        offset += sizeof(T);
        return true;
    }
};

bool ParamsLookSane(const NavTileLayout& layout) {
    const dtTileCacheParams& c = layout.cacheParams;
    const dtNavMeshParams& m = layout.meshParams;
    const bool finite = std::isfinite(c.orig[0]) && std::isfinite(c.orig[1]) && std::isfinite(c.orig[2]) &&
                        std::isfinite(c.cs) && std::isfinite(c.ch) && std::isfinite(m.tileWidth) &&
                        std::isfinite(m.tileHeight);
    // A power of two shares no bits with its predecessor: 64 & 63 is 0, but 96 & 95 is 64 and is
    // rejected.
    const bool powerOfTwo = m.maxTiles > 0 && (m.maxTiles & (m.maxTiles - 1)) == 0;
    const bool polyPowerOfTwo = m.maxPolys > 0 && (m.maxPolys & (m.maxPolys - 1)) == 0;
    const bool agent = std::isfinite(c.walkableHeight) && std::isfinite(c.walkableRadius) &&
                       std::isfinite(c.walkableClimb) && std::isfinite(c.maxSimplificationError) &&
                       c.walkableHeight > 0.0f && c.walkableRadius > 0.0f && c.walkableClimb >= 0.0f;
    // The navmesh grid is the tile cache's: same origin, tiles of width cells.
    const bool sameGrid = std::isfinite(m.orig[0]) && std::isfinite(m.orig[1]) && std::isfinite(m.orig[2]) &&
                          m.orig[0] == c.orig[0] && m.orig[1] == c.orig[1] && m.orig[2] == c.orig[2] &&
                          c.width == c.height && m.tileWidth == m.tileHeight &&
                          m.tileWidth == static_cast<float>(c.width) * c.cs;
    // The products are taken in 64 bits because two large ints could overflow. Detour packs tile
    // index, polygon index and salt into one reference; with 32-bit references the 22-bit cap
    // leaves 10 bits for the salt. For example, 1024 tiles of 4096 polygons just fit.
    return finite && agent && sameGrid && c.cs > 0.0f && c.ch > 0.0f && c.width > 0 && c.width <= 255 && c.height > 0 &&
           c.height <= 255 && c.maxTiles > 0 && c.maxTiles <= (1 << 14) && c.maxObstacles > 0 &&
           c.maxObstacles < 65535 && powerOfTwo && polyPowerOfTwo && m.maxTiles <= (1 << 14) &&
           static_cast<long long>(m.maxTiles) * m.maxPolys <= (1LL << 22) && layout.tilesX > 0 && layout.tilesZ > 0 &&
           static_cast<long long>(layout.tilesX) * layout.tilesZ <= c.maxTiles && c.maxTiles <= m.maxTiles;
}

// A layer lies on a tile of the grid, within that tile's cells (plus the border), with finite
// bounds in the grid's box.
bool LayerLooksSane(const dtTileCacheLayerHeader& h, const NavTileLayout& layout) {
    const dtTileCacheParams& c = layout.cacheParams;
    if (h.tx < 0 || h.tx >= layout.tilesX || h.ty < 0 || h.ty >= layout.tilesZ || h.tlayer < 0 || h.tlayer > 255)
        return false;
    // The cell ranges are inclusive, so in a layer 52 cells wide the largest accepted maxx is 51.
    if (h.width == 0 || h.height == 0 || h.minx > h.maxx || h.maxx >= h.width || h.miny > h.maxy ||
        h.maxy >= h.height || h.hmin > h.hmax)
        return false;
    // The finite tests are needed separately: a NaN bound would pass the greater-than comparison.
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(h.bmin[k]) || !std::isfinite(h.bmax[k]) || h.bmin[k] > h.bmax[k]) return false;
    const float tileWorld = static_cast<float>(c.width) * c.cs;
    // With 48-cell tiles of 0.25 m cells, a tile spans 12 m; a 56-cell layer then gets a margin of
    // 14 + 12 = 26 m on each side of the grid.
    const float margin = static_cast<float>(h.width) * c.cs + tileWorld; // the border, generously
    const float lo[2] = {c.orig[0] - margin, c.orig[2] - margin};
    const float hi[2] = {c.orig[0] + static_cast<float>(layout.tilesX) * tileWorld + margin,
                         c.orig[2] + static_cast<float>(layout.tilesZ) * tileWorld + margin};
    // Vertically only the lower bound is tied to the origin; the top is limited by the layer's own
    // extent, at most 65535 height cells.
    return h.bmin[0] >= lo[0] && h.bmax[0] <= hi[0] && h.bmin[2] >= lo[1] && h.bmax[2] <= hi[1] &&
           h.bmin[1] >= c.orig[1] - margin && h.bmax[1] - h.bmin[1] <= 65535.0f * c.ch;
}

} // namespace

void NavCacheFormat::Write(const NavTileLayout& layout, std::span<const NavLayerView> layers, std::uint64_t inputHash,
                           std::vector<std::byte>& out) {
    out.clear();
    // Holds the header's place so the payload lands at its final offset.
    out.resize(sizeof(BlobHeader));
    Append(out, layout.cacheParams);
    Append(out, layout.meshParams);
    Append(out, static_cast<std::int32_t>(layout.tilesX));
    Append(out, static_cast<std::int32_t>(layout.tilesZ));
    for (const NavLayerView& layer : layers) {
        Append(out, static_cast<std::uint32_t>(layer.size));
        const auto* bytes = reinterpret_cast<const std::byte*>(layer.data);
        out.insert(out.end(), bytes, bytes + layer.size);
    }
    BlobHeader header{};
    std::memcpy(header.magic, MAGIC, sizeof(MAGIC));
    header.version = VERSION;
    header.inputHash = inputHash;
    header.payloadSize = out.size() - sizeof(BlobHeader);
    // Covers only the payload. The header's own fields, such as layerCount, have to be checked by
    // other means in Read.
    header.payloadChecksum = Checksum(out.data() + sizeof(BlobHeader), header.payloadSize);
    header.layerCount = static_cast<std::uint32_t>(layers.size());
    std::memcpy(out.data(), &header, sizeof(header));
}

NavCacheResult NavCacheFormat::Read(std::span<const std::byte> blob, NavTileLayers& out, std::uint64_t& inputHash) {
    out = NavTileLayers{};
    if (blob.size() < sizeof(BlobHeader)) return NavCacheResult::Truncated;
    BlobHeader header{};
    std::memcpy(&header, blob.data(), sizeof(header));
    if (std::memcmp(header.magic, MAGIC, sizeof(MAGIC)) != 0) return NavCacheResult::Corrupt;
    // Tested before length and checksum, so a blob from another version reports WrongVersion
    // rather than Corrupt.
    if (header.version != VERSION) return NavCacheResult::WrongVersion;
    const std::span<const std::byte> payload = blob.subspan(sizeof(BlobHeader));
    if (payload.size() < header.payloadSize) return NavCacheResult::Truncated;
    if (payload.size() > header.payloadSize) return NavCacheResult::Corrupt;
    if (Checksum(payload.data(), payload.size()) != header.payloadChecksum) return NavCacheResult::Corrupt;

    Cursor cursor{payload};
    std::int32_t tilesX = 0, tilesZ = 0;
    NavTileLayout& layout = out.layout;
    if (!cursor.Take(layout.cacheParams) || !cursor.Take(layout.meshParams) || !cursor.Take(tilesX) ||
        !cursor.Take(tilesZ))
        return NavCacheResult::Corrupt;
    layout.tilesX = tilesX;
    layout.tilesZ = tilesZ;
    // ParamsLookSane must come first: it guarantees a positive maxTiles, which makes the cast
    // valid and bounds the reserve below.
    if (!ParamsLookSane(layout) || header.layerCount == 0 ||
        header.layerCount > static_cast<std::uint32_t>(layout.cacheParams.maxTiles))
        return NavCacheResult::Corrupt;

    const int headerSize = dtAlign4(sizeof(dtTileCacheLayerHeader));
    out.layers.reserve(header.layerCount);
    for (std::uint32_t i = 0; i < header.layerCount; ++i) {
        std::uint32_t size = 0;
        // The minimum size guarantees that the header copy below stays within this layer's bytes.
        if (!cursor.Take(size) || size < static_cast<std::uint32_t>(headerSize) ||
            payload.size() - cursor.offset < size)
            return NavCacheResult::Corrupt;
        dtTileCacheLayerHeader layerHeader{};
        std::memcpy(&layerHeader, payload.data() + cursor.offset, sizeof(layerHeader));
        // The copy compressor stores heights, areas and connections: three bytes per cell.
        const std::uint32_t expected = static_cast<std::uint32_t>(headerSize) +
                                       3u * layerHeader.width * static_cast<std::uint32_t>(layerHeader.height);
        // The size must match exactly: a 48 by 48 layer needs 3 * 2304 = 6912 bytes after the
        // aligned header.
        if (layerHeader.magic != DT_TILECACHE_MAGIC || layerHeader.version != DT_TILECACHE_VERSION ||
            size != expected || !LayerLooksSane(layerHeader, layout))
            return NavCacheResult::Corrupt;
        NavTileBlob layer;
        // The size is already verified here, so a garbled length cannot trigger a huge allocation.
        // Running out of memory is reported apart from bad data.
        layer.data.reset(static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM)));
        if (!layer.data) return NavCacheResult::BuildFailed;
        std::memcpy(layer.data.get(), payload.data() + cursor.offset, size);
        layer.size = static_cast<int>(size);
        cursor.offset += size;
        out.layers.push_back(std::move(layer));
    }
    // Leftover bytes mean layerCount is lower than what was written, which the checksum cannot
    // reveal.
    if (cursor.offset != payload.size()) return NavCacheResult::Corrupt;
    inputHash = header.inputHash;
    return NavCacheResult::Ok;
}

} // namespace platform
