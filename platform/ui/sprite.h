#pragma once

#include "platform/core/math.h"
#include "platform/core/reflection.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class AssetCatalog;

// A 2D picture for Images, named in scene files as "sprite:Name". Sprites are generated, not
// painted: `recipe` is the generator's description from assets/sprites.json (shape, colours,
// border...) that the renderer turns into a texture. Size in pixels.
class Sprite {
public:
    std::string name;
    Vec2 size{0, 0};
    Json recipe;

    // The sprite of that name from <assets>/sprites.json, or null with the reason in error.
    static std::shared_ptr<const Sprite> Load(const AssetCatalog& catalog, std::string_view spriteName,
                                              std::string& error);
    // What is wrong with a recipe (every key known, each of its type and range), or "".
    static std::string CheckRecipe(const Json& recipe);
};

template <> struct AssetKind<Sprite> { static constexpr const char* kind = "sprite"; };

} // namespace platform
