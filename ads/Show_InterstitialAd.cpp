#include "ads/Show_InterstitialAd.h"

#include "ads/AdRequests.h"
#include "platform/core/reflection.h"

namespace game {

void Show_InterstitialAd::OnEnable() {
    RequestSlotInterstitial(world(), AdSlots::Gameplay);
}

void Show_InterstitialAd::Describe(platform::TypeRegistry& registry) {
    registry.Register<Show_InterstitialAd>("Show_InterstitialAd").EnabledProperty();
}

} // namespace game
