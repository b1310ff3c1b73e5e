#include "platform/ui/sprite.h"

#include "platform/core/assets.h"
#include "platform/core/json_input.h"

#include <fstream>

namespace platform {

std::shared_ptr<const Sprite> Sprite::Load(const AssetCatalog& catalog, std::string_view spriteName,
                                           std::string& error) {
    auto path = catalog.root() / "sprites.json";
    Json all;
    std::string pointer, why;
    if (!ReadInputJson(path, all, pointer, why)) {
        error = "sprite list " + path.string() + ": " + pointer + ": " + why;
        return nullptr;
    }
    if (!all.is_object()) {
        error = "sprite list " + path.string() + " is not a JSON object";
        return nullptr;
    }
    auto it = all.find(std::string(spriteName));
    if (it == all.end()) {
        error = "unknown sprite \"" + std::string(spriteName) + "\" (not in sprites.json)";
        return nullptr;
    }
    const Json& recipe = *it;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(spriteName);
    sprite->recipe = recipe;
    const Json* size = recipe.is_object() && recipe.contains("size") ? &recipe["size"] : nullptr;
    if (!size || !size->is_array() || size->size() != 2 || !(*size)[0].is_number() || !(*size)[1].is_number() ||
        (*size)[0].get<float>() <= 0 || (*size)[1].get<float>() <= 0) {
        error = "sprite \"" + std::string(spriteName) + "\" needs \"size\": [width, height] in pixels";
        return nullptr;
    }
    sprite->size = Vec2{(*size)[0].get<float>(), (*size)[1].get<float>()};
    return sprite;
}

} // namespace platform
