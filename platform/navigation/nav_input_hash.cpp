/*
 * Folds the bytes of the bake inputs into one 64-bit number. HashNavInputs starts from the FNV
 * offset and passes that single running value through MixValue and Mix in a fixed sequence, so the
 * order of the fields is part of the result.
 */
#include "platform/navigation/nav_input_hash.h"

#include <cstring>

#include "platform/navigation/nav_cache_format.h"

namespace platform {
namespace {

constexpr std::uint64_t FNV_OFFSET = 0xcbf29ce484222325ull;
constexpr std::uint64_t FNV_PRIME = 0x100000001b3ull;

// Xor comes before the multiply for each byte, and unsigned overflow wraps, as FNV-1a requires.
void Mix(std::uint64_t& hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= FNV_PRIME;
    }
}

template <typename T> void MixValue(std::uint64_t& hash, const T& value) {
    Mix(hash, &value, sizeof(value));
}

} // namespace

std::uint64_t HashNavInputs(const NavGeometry& geometry, const NavBakeSettings& settings) {
    std::uint64_t hash = FNV_OFFSET;
    MixValue(hash, NavCacheFormat::VERSION);
    const auto& vertices = geometry.Vertices();
    const auto& indices = geometry.Indices();
    // Mixing each count before its data keeps vertex bytes from passing for index bytes.
    MixValue(hash, static_cast<std::uint64_t>(vertices.size()));
    for (const glm::vec3& v : vertices) {
        MixValue(hash, v.x);
        MixValue(hash, v.y);
        MixValue(hash, v.z);
    }
    MixValue(hash, static_cast<std::uint64_t>(indices.size()));
    // An empty vector may return a null data pointer, so it adds only its zero count.
    if (!indices.empty()) Mix(hash, indices.data(), indices.size() * sizeof(std::uint32_t));
    // Field by field: struct padding bytes are not part of the content.
    MixValue(hash, settings.agentRadius);
    MixValue(hash, settings.agentHeight);
    MixValue(hash, settings.maxClimb);
    MixValue(hash, settings.maxSlopeDegrees);
    MixValue(hash, settings.cellSize);
    MixValue(hash, settings.cellHeight);
    MixValue(hash, settings.tileSizeCells);
    MixValue(hash, settings.maxObstacles);
    return hash;
}

} // namespace platform
