#include "ads/ShowExitInterstitialAd.h"

#include "ads/AdRequests.h"
#include "platform/core/reflection.h"

namespace game {

void ShowExitInterstitialAd::OnEnable() {
    RequestSlotInterstitial(world(), AdSlots::Exit);
}

void ShowExitInterstitialAd::Describe(platform::TypeRegistry& registry) {
    registry.Register<ShowExitInterstitialAd>("ShowExitInterstitialAd").EnabledProperty();
}

} // namespace game
