#include "ads/BannerAdz.h"

#include "ads/Ads_Manager.h"
#include "platform/core/reflection.h"

namespace game {

void BannerAdz::OnEnable() {
    if (Ads_Manager* ads = Ads_Manager::Of(world())) {
        ads->ShowSmallBanner();
        ads->ShowSmallBanner2();
    }
}

void BannerAdz::OnDisable() {
    if (Ads_Manager* ads = Ads_Manager::Of(world())) {
        ads->HideSmallBanner();
        ads->HideSmallBanner2();
    }
}

void BannerAdz::Describe(platform::TypeRegistry& registry) {
    registry.Register<BannerAdz>("BannerAdz").EnabledProperty();
}

} // namespace game
