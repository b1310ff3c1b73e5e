/*
 * Hands the exit slot's two switches to the shared interstitial request on each enable, so values
 * stored before that moment are the ones used.
 */
#include "ads/ShowExitInterstitialAd.h"

#include "ads/AdRequests.h"
#include "ads/Qor_AdIDs.h"
#include "platform/core/reflection.h"

namespace game {

void ShowExitInterstitialAd::OnEnable() {
    RequestSlotInterstitial(Qor_AdIDs::isExitIntersitialShow, Qor_AdIDs::isExitIntersitialMax);
}

void ShowExitInterstitialAd::Describe(platform::TypeRegistry& registry) {
    registry.Register<ShowExitInterstitialAd>("ShowExitInterstitialAd").EnabledProperty();
}

} // namespace game
