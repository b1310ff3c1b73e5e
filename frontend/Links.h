#pragma once

#include <string>
#include <string_view>

namespace platform {
class World;
}

namespace game {

// The external pages of the front end, kept in assets/links.json: "privacyPolicy",
// "developerPage" (the developer's store page) and "gameStorePage" (this game's store page).
// A missing file or key logs a warning and gives an empty address.
std::string LinkAddress(platform::World& world, std::string_view key);

// Opens the page of that key through the device (http and https only, traced by the runner).
void OpenLink(platform::World& world, std::string_view key);

} // namespace game
