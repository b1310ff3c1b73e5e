#pragma once

#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace game {

class CatSelectionManager;
class GameManagerMainMenu;
class MainMenu_Canvas;
class Splash_Screen;

// What the front end keeps for one world: its controllers (the last one woken wins) and the
// once-per-run intro flag. One per world (`World::Context<FrontendState>()`), kept across scene
// loads, so the intro armed by the splash is still armed when the menu's play is pressed.
struct FrontendState {
    platform::Ref<CatSelectionManager> catSelection;
    platform::Ref<GameManagerMainMenu> mainMenu;
    platform::Ref<MainMenu_Canvas> mainMenuCanvas;
    platform::Ref<Splash_Screen> splash;
    // True from splash start until an intro scene starts: the menu's play opens the intro then.
    bool cutSceneShow = false;

    static FrontendState& Of(platform::World& world) { return world.Context<FrontendState>(); }
};

} // namespace game
