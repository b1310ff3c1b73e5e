#include "frontend/MainPanelBanners.h"

#include "ads/Ads_Manager.h"
#include "platform/core/reflection.h"

namespace game {

void MainPanelBanners::OnEnable() {
    if (!shownOnce) {
        shownOnce = true;
        return;
    }
    if (Ads_Manager* ads = Ads_Manager::Of(world())) {
        ads->ShowSmallBanner();
        ads->ShowSmallBanner2();
    }
}

void MainPanelBanners::OnDisable() {
    if (Ads_Manager* ads = Ads_Manager::Of(world())) {
        ads->HideSmallBanner();
        ads->HideSmallBanner2();
    }
}

void MainPanelBanners::Describe(platform::TypeRegistry& registry) {
    registry.Register<MainPanelBanners>("MainPanelBanners")
        .EnabledProperty()
        .Property<bool>(
            "shownOnce", [](const MainPanelBanners& c) { return c.shownOnce; }, nullptr);
}

} // namespace game
