/*
 * Passes a slot's ad request to the live Ads_Manager, looking Instance up on each call because the
 * manager may be absent, and discards the result of ShowRewardedVideo.
 */
#include "ads/AdRequests.h"

#include "ads/Ads_Manager.h"

namespace game {

void RequestSlotInterstitial(bool show, bool maxFirst) {
    Ads_Manager* ads = Ads_Manager::Instance.Get();
    if (!ads || !show) return;
    if (maxFirst)
        ads->ShowInterstitial();
    else
        ads->ShowAdmobInterstitial();
}

void RequestRewardSlot(bool show, bool rewarded) {
    Ads_Manager* ads = Ads_Manager::Instance.Get();
    if (!ads || !show) return;
    if (rewarded)
        ads->ShowRewardedVideo();
    else
        ads->ShowInterstitial();
}

} // namespace game
