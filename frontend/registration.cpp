#include "frontend/registration.h"

#include "frontend/CatSelectionManager.h"
#include "frontend/GameManagerMainMenu.h"
#include "frontend/InternetChecker.h"
#include "frontend/MainMenu_Canvas.h"
#include "frontend/MainPanelBanners.h"
#include "frontend/SettingsScript.h"
#include "frontend/Splash_Screen.h"
#include "platform/core/reflection.h"

namespace game {

void RegisterFrontendTypes(platform::TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<Splash_Screen>()) return;
    Splash_Screen::Describe(registry);
    InternetChecker::Describe(registry);
    MainMenu_Canvas::Describe(registry);
    MainPanelBanners::Describe(registry);
    CatSelectionManager::Describe(registry);
    SettingsScript::Describe(registry);
    GameManagerMainMenu::Describe(registry);
}

} // namespace game
