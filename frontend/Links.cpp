/*
 * Turns a link key into an address from a JSON file and opens it through the device. The file is
 * read on every call and nothing is cached.
 */
#include "frontend/Links.h"

#include "platform/core/world.h"
#include "platform/scene/scene_description.h"
#include "platform/services/device.h"

namespace game {

std::string LinkAddress(platform::World& world, std::string_view key) {
    const auto file = world.assets.root() / "links.json";
    platform::Json links;
    platform::SceneProblem problem;
    if (!platform::ReadJsonFile(file.string(), links, problem)) {
        world.log.Warning("links: " + problem.ToString());
        return {};
    }
    // The object test comes first because the key lookups make sense only on an object; a value
    // that is not a string counts as missing.
    if (!links.is_object() || !links.contains(key) || !links[std::string(key)].is_string()) {
        world.log.Warning("links: " + file.string() + " has no address \"" + std::string(key) + "\"");
        return {};
    }
    return links[std::string(key)].get<std::string>();
}

void OpenLink(platform::World& world, std::string_view key) {
    std::string address = LinkAddress(world, key);
    // LinkAddress has already logged the reason.
    if (address.empty()) return;
    if (auto* device = world.Get<platform::Device>()) device->OpenURL(address);
}

} // namespace game
