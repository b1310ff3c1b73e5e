#include "ads/AdRequests.h"

#include "ads/Ads_Manager.h"

namespace game {

void RequestSlotInterstitial(platform::World& world, const InterstitialSlot& slot) {
    Ads_Manager* ads = Ads_Manager::Of(world);
    const Qor_AdIDs& ids = Qor_AdIDs::Of(world);
    if (!ads || !(ids.*slot.show)) return;
    if (ids.*slot.maxFirst)
        ads->ShowInterstitial();
    else
        ads->ShowAdmobInterstitial();
}

void RequestRewardSlot(platform::World& world, const RewardSlot& slot) {
    Ads_Manager* ads = Ads_Manager::Of(world);
    const Qor_AdIDs& ids = Qor_AdIDs::Of(world);
    if (!ads || !(ids.*slot.show)) return;
    if (ids.*slot.rewarded)
        ads->ShowRewardedVideo();
    else
        ads->ShowInterstitial();
}

} // namespace game
