#pragma once

#include "platform/render/sprite_raster.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class Log;
class Sprite;

// The pictures of the sprites a frame draws, rasterised once on first use (CPU side). Each
// gets a texture id (FIRST_ID and up) that the renderer maps to a GL texture; entries not yet
// uploaded are listed by pending. A sprite whose recipe is bad logs one line and draws as a
// plain white rectangle.
class SpriteTextures {
public:
    static constexpr std::uint32_t FIRST_ID = 2;
    static constexpr float RASTER_SCALE = 2; // sprite pictures are drawn at twice their size

    struct Entry {
        std::uint32_t id = 0;
        SpriteImage picture;
        std::shared_ptr<const Sprite> sprite; // keeps the address from being reused
    };

    const Entry& Get(const std::shared_ptr<const Sprite>& sprite, Log& log);
    // Entries added since the last MarkUploaded.
    const std::vector<std::uint32_t>& pending() const { return waiting; }
    void MarkUploaded() { waiting.clear(); }
    const Entry& ById(std::uint32_t id) const { return entries[id - FIRST_ID]; }
    std::size_t size() const { return entries.size(); }

private:
    std::vector<Entry> entries;
    std::unordered_map<const Sprite*, std::size_t> index;
    std::vector<std::uint32_t> waiting;
};

} // namespace platform
