#include "ads/registration.h"

#include "ads/Ads_Manager.h"
#include "ads/BannerAdz.h"
#include "ads/ForIAPandAds.h"
#include "ads/Qor_FirebaseHandler.h"
#include "ads/ShowExitInterstitialAd.h"
#include "ads/ShowMediumRectangle.h"
#include "ads/Show_InterstitialAd.h"
#include "platform/core/reflection.h"

namespace game {

void RegisterAdsTypes(platform::TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<Ads_Manager>()) return;
    Ads_Manager::Describe(registry);
    Qor_FirebaseHandler::Describe(registry);
    ForIAPandAds::Describe(registry);
    Show_InterstitialAd::Describe(registry);
    ShowExitInterstitialAd::Describe(registry);
    ShowMediumRectangle::Describe(registry);
    BannerAdz::Describe(registry);
}

} // namespace game
