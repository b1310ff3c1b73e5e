/*
 * Reads its two Qor_AdIDs switches at each enable, not at load, and leaves the request itself to
 * the shared helper.
 */
#include "ads/Show_InterstitialAd.h"

#include "ads/AdRequests.h"
#include "ads/Qor_AdIDs.h"
#include "platform/core/reflection.h"

namespace game {

void Show_InterstitialAd::OnEnable() {
    RequestSlotInterstitial(Qor_AdIDs::isGPIntersitialShow, Qor_AdIDs::isSecondIntersitialMax);
}

void Show_InterstitialAd::Describe(platform::TypeRegistry& registry) {
    registry.Register<Show_InterstitialAd>("Show_InterstitialAd").EnabledProperty();
}

} // namespace game
