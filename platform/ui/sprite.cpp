/*
 * Loads a sprite's description from sprites.json and checks it before use. Load reads the file,
 * finds the entry by name and passes it to CheckRecipe, whose complaint it wraps with the sprite's
 * name. The pixels are not made here; the recipe is carried along in the Sprite.
 */
#include "platform/ui/sprite.h"

#include "platform/core/assets.h"
#include "platform/core/json_input.h"

#include <algorithm>
#include <iterator>

namespace platform {

// Walks the keys that are present and returns the first problem it meets, so a recipe with several
// mistakes reveals them one at a time.
std::string Sprite::CheckRecipe(const Json& recipe) {
    if (!recipe.is_object()) return "a sprite recipe must be an object";
    // The type test comes first, so get is only reached for a number. Both limits are allowed
    // values.
    auto number = [](const Json& j, double lo, double hi) {
        return j.is_number() && j.get<double>() >= lo && j.get<double>() <= hi;
    };
    // Three or four channels, each from 0 to 1; alpha may be left out.
    auto colour = [&](const Json& j) {
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
        return std::all_of(j.begin(), j.end(), [&](const Json& c) { return number(c, 0, 1); });
    };
    // The message under "shape" spells these names out again, so a new shape has to be added in
    // both places.
    static const char* const SHAPES[] = {"rect", "rounded_rect", "circle", "ring", "cross", "triangle"};
    for (auto it = recipe.begin(); it != recipe.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = *it;
        if (key == "size") {
            // The length is tested before v[0] and v[1] are read; keep that order.
            if (!v.is_array() || v.size() != 2 || !number(v[0], 1, 4096) || !number(v[1], 1, 4096))
                return "\"size\" must be [width, height] between 1 and 4096 pixels";
        } else if (key == "shape") {
            if (!v.is_string() ||
                std::none_of(std::begin(SHAPES), std::end(SHAPES), [&](const char* s) { return v == s; }))
                return (v.is_string() ? "unknown sprite shape \"" + v.get<std::string>() + "\": " : std::string()) +
                       "\"shape\" must be one of rect, rounded_rect, circle, ring, cross, triangle";
        } else if (key == "fill") {
            if (!colour(v)) return "\"fill\" must be [r, g, b] or [r, g, b, a] in 0..1";
        } else if (key == "border") {
            // color is required and width optional. Counting the keys, two with width and one
            // without, refuses any other key inside border.
            if (!v.is_object() || !v.contains("color") || !colour(v["color"]) ||
                (v.contains("width") && !number(v["width"], 0, 4096)) || v.size() > (v.contains("width") ? 2u : 1u))
                return "\"border\" must be {\"width\": pixels, \"color\": [r, g, b, a] in 0..1}";
        } else if (key == "radius" || key == "thickness" || key == "gap") {
            if (!number(v, 0, 4096)) return "\"" + key + "\" must be pixels, 0 to 4096";
        } else if (key == "slice") {
            if (!v.is_array() || v.size() != 4 ||
                !std::all_of(v.begin(), v.end(), [&](const Json& c) { return number(c, 0, 4096); }))
                return "\"slice\" must be [left, bottom, right, top] in pixels";
        } else {
            // Refusing unknown keys makes a misspelt name an error instead of a setting silently
            // ignored.
            return "unknown key \"" + key + "\"";
        }
    }
    // The loop sees only keys that exist, so a missing size needs its own test.
    if (!recipe.contains("size")) return "needs \"size\": [width, height] in pixels";
    return {};
}

// Reads and parses the whole file on each call. Every failure returns null with the reason in
// error; success leaves error as it was.
std::shared_ptr<const Sprite> Sprite::Load(const AssetCatalog& catalog, std::string_view spriteName,
                                           std::string& error) {
    auto path = catalog.root() / "sprites.json";
    Json all;
    std::string pointer, why;
    // pointer and why come back from the reader and go into the message to show where and why
    // reading failed.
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
    if (std::string problem = CheckRecipe(recipe); !problem.empty()) {
        error = "sprite \"" + std::string(spriteName) + "\": " + problem;
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(spriteName);
    // Copies the recipe, since the parsed file is gone when this function returns.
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
