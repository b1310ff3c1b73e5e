#pragma once

namespace platform {
class World;
} // namespace platform

namespace app {

// Whether the player steers the cat now, so the desktop may capture the mouse for looking: a
// first-person controller is in play with its look switched on, game time runs, no full-screen
// ad is up, and no panel covers the middle of the screen (where the crosshair is). Splash,
// menus, the pause screen, end panels, ads and cutscenes all say no, so the pointer is free
// there for the buttons.
bool PlayerSteers(const platform::World& world);

} // namespace app
