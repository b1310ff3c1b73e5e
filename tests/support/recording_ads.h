#pragma once

#include "ads/Ads_Manager.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test_support {

// An ad manager that notes which requests reached it, in order: "max" (MAX interstitial),
// "admob" (AdMob interstitial), "rewarded", and the banners ("show 1", "hide 2", ...). The paying
// requests put an ad up only while `ready`; their reward waits in `reward` until the test reports
// it, as a network would.
class RecordingAds : public game::Ads_Manager {
public:
    std::vector<std::string> requests;
    bool ready = true;
    RewardUserDelegate reward;
    void ShowSmallBanner() override { requests.emplace_back("show 1"); }
    void ShowSmallBanner2() override { requests.emplace_back("show 2"); }
    void HideSmallBanner() override { requests.emplace_back("hide 1"); }
    void HideSmallBanner2() override { requests.emplace_back("hide 2"); }
    void ShowInterstitial() override { requests.emplace_back("max"); }
    void ShowAdmobInterstitial() override { requests.emplace_back("admob"); }
    bool ShowRewardedVideo() override {
        requests.emplace_back("rewarded");
        return true;
    }
    bool ShowRewardedVideoForReward(RewardUserDelegate d) override { return Put("rewarded", std::move(d)); }
    bool ShowInterstitialForReward(RewardUserDelegate d) override { return Put("max", std::move(d)); }
    // The network reports the reward of the ad that is up (once).
    void Reward() {
        RewardUserDelegate d = std::move(reward);
        reward = nullptr;
        if (d) d();
    }
    // How many of the requests so far were `what`.
    int Count(std::string_view what) const {
        return static_cast<int>(std::count(requests.begin(), requests.end(), what));
    }

private:
    bool Put(const char* what, RewardUserDelegate d) {
        requests.emplace_back(what);
        if (ready) reward = std::move(d);
        return ready;
    }
};

} // namespace test_support
