/*
 * Registers Ads_Manager with the type registry under its name, with the static Instance read
 * through a getter that ignores its object argument, and the two interstitial calls callable by
 * name.
 */
#include "ads/AdsTypes.h"

#include "ads/Ads_Manager.h"
#include "platform/core/reflection.h"

namespace game {

void RegisterAdsTypes(platform::TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<Ads_Manager>()) return;
    registry.Register<Ads_Manager>("Ads_Manager")
        .Property<platform::Ref<Ads_Manager>>(
            "Instance", [](const Ads_Manager&) { return Ads_Manager::Instance; }, nullptr)
        .Method("ShowInterstitial", &Ads_Manager::ShowInterstitial)
        .Method("ShowAdmobInterstitial", &Ads_Manager::ShowAdmobInterstitial);
}

} // namespace game
