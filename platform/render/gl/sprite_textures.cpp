/*
 * Caches one rasterised picture per sprite object, keyed by address, and queues each new id for
 * upload.
 */
#include "platform/render/gl/sprite_textures.h"

#include "platform/core/log.h"
#include "platform/ui/sprite.h"

namespace platform {

const SpriteTextures::Entry& SpriteTextures::Get(const std::shared_ptr<const Sprite>& sprite, Log& log) {
    if (auto it = index.find(sprite.get()); it != index.end()) return entries[it->second];
    Entry e;
    e.id = static_cast<std::uint32_t>(entries.size()) + FIRST_ID;
    e.sprite = sprite;
    std::string error;
    if (!SpriteRaster::Rasterize(sprite->recipe, RASTER_SCALE, e.picture, error))
        log.Warning("sprite \"" + sprite->name + "\": " + error + "; drawn as a white rectangle");
    // Runs before the push_back, while the size still equals the new entry's position.
    index.emplace(sprite.get(), entries.size());
    entries.push_back(std::move(e));
    waiting.push_back(entries.back().id);
    // Valid only until a Get adds another sprite, which can reallocate entries.
    return entries.back();
}

} // namespace platform
