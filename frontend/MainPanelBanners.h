#pragma once

#include "platform/core/component.h"

namespace game {

// Sits on the main menu's main panel: the two small banners go while the panel is hidden (the
// cat shop, the settings and the loading panel have their own buttons in the top corners) and
// come back when it shows again. Their first showing is the menu's own, at scene start, so it
// does nothing on its first enable. Without an ad manager it does nothing.
class MainPanelBanners : public platform::Component {
public:
    static void Describe(platform::TypeRegistry& registry);

    void OnEnable() override;
    void OnDisable() override;

    bool shownOnce = false; // the panel has been enabled before
};

} // namespace game
