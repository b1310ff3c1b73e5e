// Rewarded videos (MAX only): loaded at start-up and after every show or failure, the reward
// handed to the caller's delegate once the network reports it.

#include "ads/Ads_Manager.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace game {

void Ads_Manager::InitializeRewardedAds() {
    world().log.Info("Initial Reward AppLovin");
    if (max) {
        platform::Ref<Ads_Manager> self(this);
        max->rewarded.onLoaded = [self](const std::string&, const platform::MaxAdInfo&) {
            Ads_Manager* m = self.Get();
            if (!m) return;
            m->world().log.Info("Rewarded ad loaded");
            m->rewardedRetryAttempt = 0;
        };
        max->rewarded.onLoadFailed = [self](const std::string&, const platform::MaxErrorInfo& e) {
            Ads_Manager* m = self.Get();
            if (!m) return;
            ++m->rewardedRetryAttempt;
            m->world().log.Info("Rewarded ad failed to load with error code: " + e.codeName);
            m->RestoreAudioAndTime();
            m->Invoke("LoadRewardedVideo", RetryDelay(m->rewardedRetryAttempt), [m] { m->LoadRewardedVideo(); });
        };
        max->rewarded.onDisplayFailed = [self](const std::string&, const platform::MaxErrorInfo& e,
                                               const platform::MaxAdInfo&) {
            Ads_Manager* m = self.Get();
            if (!m) return;
            m->world().log.Info("Rewarded ad failed to display with error code: " + e.codeName);
            m->LoadRewardedVideo();
        };
        max->rewarded.onClicked = [self](const std::string&, const platform::MaxAdInfo&) {
            Ads_Manager* m = self.Get();
            if (!m) return;
            m->world().log.Info("Rewarded ad clicked");
            m->ctx().OppenApp_Not_Shown = true;
            m->RestoreAudioAndTime();
        };
        max->rewarded.onHidden = [self](const std::string&, const platform::MaxAdInfo&) {
            if (Ads_Manager* m = self.Get()) m->OnRewardedHidden();
        };
        max->rewarded.onReceivedReward = [self](const std::string&, const platform::MaxAdInfo&) {
            if (Ads_Manager* m = self.Get()) m->OnRewardReceived();
        };
        max->rewarded.onRevenuePaid = [self](const std::string&, const platform::MaxAdInfo& info) {
            if (Ads_Manager* m = self.Get()) m->ReportMaxRevenue(info, false, false);
        };
    }
    LoadRewardedVideo();
}

void Ads_Manager::LoadRewardedVideo() {
    if (!Online() || !max) return;
    world().log.Info("Load Reward AppLovin");
    max->LoadRewardedAd(LovinRewarded);
}

bool Ads_Manager::ShowRewardedVideo() {
    if (!Online() || !max) return false;
    world().log.Info("Reward AppLovin Show Call");
    if (max->IsRewardedAdReady(LovinRewarded)) {
        world().log.Info("Reward AppLovin Will Display");
        max->ShowRewardedAd(LovinRewarded);
        return true;
    }
    world().log.Info("Reward AppLovin Not Loaded");
    LoadRewardedVideo();
    return false;
}

void Ads_Manager::ShowRewardedVideo(RewardUserDelegate _delegate) {
    if (!Online() || !max) return;
    world().log.Info("Reward AppLovin Show Call");
    if (max->IsRewardedAdReady(LovinRewarded)) {
        world().log.Info("Reward AppLovin Will Display");
        ctx().NotifyReward = std::move(_delegate);
        max->ShowRewardedAd(LovinRewarded);
        return;
    }
    world().log.Info("Reward AppLovin Not Loaded");
    LoadRewardedVideo();
}

bool Ads_Manager::ShowRewardedVideoForReward(RewardUserDelegate _delegate) {
    if (!Online() || !max) return false;
    const bool ready = max->IsRewardedAdReady(LovinRewarded);
    ShowRewardedVideo(std::move(_delegate));
    return ready;
}

bool Ads_Manager::ShowInterstitialForReward(RewardUserDelegate _delegate) {
    if (!ids().IfUseInetstitial || !Online() || !max) return false;
    if (!max->IsInterstitialReady(LovinInterstitial)) {
        world().log.Info("Inters AppLovin Not Loaded");
        LoadInterstitial();
        return false;
    }
    ctx().NotifyReward = std::move(_delegate);
    ctx().interReward = true;
    ShowInterstitial();
    return true;
}

void Ads_Manager::OnRewardReceived() {
    if (ctx().NotifyReward) ctx().NotifyReward();
    SendDesignEvent("rewarded_video_completed_dw");
    world().log.Info("Rewarded ad received reward");
    RestoreAudioAndTime();
}

void Ads_Manager::OnRewardedHidden() {
    SendDesignEvent("rewarded_video_shown_dw");
    world().log.Info("Rewarded ad dismissed");
    ctx().OppenApp_Not_Shown = true;
    RestoreAudioAndTime();
    LoadRewardedVideo();
    // Every n-th full-screen ad is followed by an app-open; an occurrence of 0 never matches
    // (the counter starts at 1), so no division by zero happens.
    const std::int64_t every = ids().AppOpenAfterRewardedOccurance;
    const bool due = every == 0 ? currentOccurrance == 0 : currentOccurrance % every == 0;
    if (ids().IfNeedAppOpen && due) ShowAdmobAppOpenAd();
    ++currentOccurrance;
    ResetGameplayAdTimer();
}

void Ads_Manager::DescribeRewarded(platform::TypeRegistry& registry) {
    using M = Ads_Manager;
    registry.Register<Ads_Manager>("Ads_Manager")
        .Property<bool>(
            "NotifyReward", [](const M& m) { return static_cast<bool>(m.ctx().NotifyReward); }, nullptr)
        .Field("LovinRewarded", &M::LovinRewarded)
        .Field("rewardedRetryAttempt", &M::rewardedRetryAttempt)
        .Field("currentOccurrance", &M::currentOccurrance)
        .Method("ShowRewardedVideo", static_cast<bool (M::*)()>(&M::ShowRewardedVideo))
        .Method("InitializeRewardedAds", &M::InitializeRewardedAds)
        .Method("LoadRewardedVideo", &M::LoadRewardedVideo);
}

} // namespace game
