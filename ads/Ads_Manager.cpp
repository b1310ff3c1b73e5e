#include "ads/Ads_Manager.h"

#include "ads/AdGameHooks.h"
#include "ads/Qor_AdIDs.h"
#include "ads/Qor_FirebaseHandler.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/device.h"

#include <algorithm>
#include <cmath>

namespace game {

platform::Ref<Ads_Manager> Ads_Manager::Instance;
bool Ads_Manager::OppenApp_Not_Shown = false;
Ads_Manager::RewardUserDelegate Ads_Manager::NotifyReward;
double Ads_Manager::TimeForAppOpenAds = Ads_Manager::NEVER;
double Ads_Manager::TimeForInterAds = Ads_Manager::NEVER;
bool Ads_Manager::firstOpen = true;
bool Ads_Manager::interReward = false;
AdLoadingStatus Ads_Manager::smallBannerStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus Ads_Manager::smallBanner_2Status = AdLoadingStatus::NotLoaded;
AdLoadingStatus Ads_Manager::iAdStatus = AdLoadingStatus::NotLoaded;
bool Ads_Manager::isSmallBannerLoaded = false;
bool Ads_Manager::isSmallBanner_2Loaded = false;

namespace {
// Devices with this much memory or less run at the lowest quality level.
constexpr int LOW_MEMORY_MB = 1024;
constexpr double RESUME_GATE_SECONDS = 5;

// 2, 4, 8, 16, 32, then 64 seconds for every further failure.
float RetryDelay(int attempt) {
    return static_cast<float>(std::pow(2.0, std::min(6, std::max(0, attempt))));
}

platform::AdmobAdSize SizeOf(BannerSize s, const platform::AdmobAdSize& current) {
    switch (s) {
    case BannerSize::Small:
        return platform::AdmobAdSize::Banner();
    case BannerSize::Smart:
        return platform::AdmobAdSize::SmartBanner();
    case BannerSize::LeaderBoard:
        return platform::AdmobAdSize::Leaderboard();
    case BannerSize::Adaptive:
        return platform::AdmobAdSize::AnchoredAdaptive();
    }
    return current; // a value outside the enumeration leaves the size as it was
}

platform::AdmobAdPosition PositionOf(BannerPos p, platform::AdmobAdPosition current) {
    using P = platform::AdmobAdPosition;
    switch (p) {
    case BannerPos::Top:
        return P::Top;
    case BannerPos::TopLeft:
        return P::TopLeft;
    case BannerPos::TopRight:
        return P::TopRight;
    case BannerPos::Bottom:
        return P::Bottom;
    case BannerPos::BottomLeft:
        return P::BottomLeft;
    case BannerPos::BottomRight:
        return P::BottomRight;
    }
    return current;
}
} // namespace

// ---- lifecycle ----------------------------------------------------------------

void Ads_Manager::Awake() {
    world().SetTimeScale(1);
    auto* device = world().Get<platform::Device>();
    if (device) device->SetSleepTimeout(platform::Device::SLEEP_NEVER);
    // A later scene may bring its own manager: the first one stays, the newcomer goes.
    if (Ads_Manager* live = Instance.Get(); live && live != this) {
        world().Destroy(gameObject());
        return;
    }
    // The first manager of a launch starts from the launch's state.
    OppenApp_Not_Shown = false;
    NotifyReward = nullptr;
    TimeForAppOpenAds = NEVER;
    TimeForInterAds = NEVER;
    firstOpen = true;
    interReward = false;
    smallBannerStatus = smallBanner_2Status = iAdStatus = AdLoadingStatus::NotLoaded;
    isSmallBannerLoaded = isSmallBanner_2Loaded = false;
    Instance = this;
    if (gameObject().parent() == nullptr) world().DontDestroyOnLoad(gameObject());
    if (device && device->systemMemorySize() <= LOW_MEMORY_MB) device->SetQualityLevel(0);
    bannerSize = SizeOf(_AdmobBannerSize, bannerSize);
    banner2Size = SizeOf(_AdmobBanner2Size, banner2Size);
    AdmobBannerPos = PositionOf(_AdmobBannerPos, AdmobBannerPos);
    AdmobBanner2Pos = PositionOf(_AdmobBanner2Pos, AdmobBanner2Pos);
    max = world().Get<platform::MaxClient>();
    admob = world().Get<platform::AdmobClient>();
}

void Ads_Manager::OnDestroy() {
    if (Instance.Get() != this) return;
    Instance = nullptr;
    // The networks must not call a manager that is gone.
    if (max) max->onSdkInitialized = nullptr;
}

void Ads_Manager::Start() {
    randomPercentage = world().random.Range(1, 100);
    Invoke("SendPercentageEvent", 4, [this] { SendPercentageEvent(); });
    OppenApp_Not_Shown = false;
    interReward = false;
    InitializeMaxlovin();
}

void Ads_Manager::SendPercentageEvent() {
    SendDesignEvent("first_app_open_called_times_" + std::to_string(Qor_AdIDs::App_open_count) + "_dw");
}

void Ads_Manager::InitializeMaxlovin() {
    if (!max) return;
    max->SetHasUserConsent(true);
    world().log.Info("Initial Max AppLovin");
    platform::Ref<Ads_Manager> self(this);
    max->onSdkInitialized = [self] {
        Ads_Manager* m = self.Get();
        if (!m) return;
        m->world().log.Info("InitSuccess");
        m->InitializeSmallBanner();
        if (!m->isAdmobAppOpen) m->InitializeAppOppen();
        m->InitializeMediumBanner();
        m->InitializeInterstitialAds();
        if (!m->isAdmobAppOpen) m->LoadAppOpen();
        m->LoadMediumBanner();
        m->LoadInterstitial();
        m->InitializeRewardedAds();
    };
    max->SetSdkKey(MaxSdkKey);
    max->InitializeSdk();
    LoadAllAds();
}

void Ads_Manager::OnApplicationPause(bool paused) {
    if (paused) return;
    RestoreAudioAndTime();
    if (firstOpen) return;
    if (OppenApp_Not_Shown) {
        // Back from an ad the player left through: no app-open on top of it.
        OppenApp_Not_Shown = false;
        return;
    }
    if (!isDealayCompleteForAppOpenAds()) return;
    if (isAdmobAppOpen) {
        world().log.Info(">>>>>show addmob app oppen");
        ShowAdmobAppOpenAd();
    } else {
        ShowAppOpen();
    }
}

bool Ads_Manager::isDealayCompleteForAppOpenAds() {
    if (!(Now() - TimeForAppOpenAds > RESUME_GATE_SECONDS)) return false;
    setTime1ForAds();
    return true;
}

void Ads_Manager::setTime1ForAds() {
    TimeForAppOpenAds = Now();
}
void Ads_Manager::setTime1ForInterAds() {
    TimeForInterAds = Now();
}

// ---- MAX banners ----------------------------------------------------------------

Ads_Manager::MaxBannerSlot Ads_Manager::MaxSlot(int index) {
    if (index == 2)
        return {2,
                LovinBanner2,
                _BannerPosition2,
                isBanner2Showing,
                maxBanner2Ready,
                banner2RetryAttempt,
                maxBanner2EverShown,
                shouldShowAdmobBanner2,
                wantBanner2Visible};
    return {1,
            LovinBanner,
            _BannerPosition,
            isBannerShowing,
            maxBanner1Ready,
            banner1RetryAttempt,
            maxBanner1EverShown,
            shouldShowAdmobBanner1,
            wantBanner1Visible};
}

void Ads_Manager::InitializeSmallBanner() {
    if (max) {
        platform::Ref<Ads_Manager> self(this);
        max->banner.onLoaded = [self](const std::string& unit, const platform::MaxAdInfo&) {
            if (Ads_Manager* m = self.Get()) m->OnMaxBannerLoaded(unit);
        };
        max->banner.onLoadFailed = [self](const std::string& unit, const platform::MaxErrorInfo& e) {
            if (Ads_Manager* m = self.Get()) m->OnMaxBannerFailed(unit, e);
        };
        max->banner.onClicked = [self](const std::string&, const platform::MaxAdInfo&) {
            if (Ads_Manager* m = self.Get()) m->OnMaxBannerClicked();
        };
        max->banner.onRevenuePaid = [self](const std::string& unit, const platform::MaxAdInfo& info) {
            if (Ads_Manager* m = self.Get()) m->OnAdRevenuePaidEventBanner(unit, info);
        };
    }
    LoadSmallBanner();
    LoadSmallBanner2();
}

void Ads_Manager::LoadMaxBanner(MaxBannerSlot s) {
    if (!Qor_AdIDs::IfUseSmallBanner || !max) return;
    world().log.Info(s.index == 1 ? "Initialized Banner" : "Initialized Banner2");
    max->CreateBanner(s.unit, s.position);
    max->SetBannerBackgroundColor(s.unit, platform::Color{0, 0, 0, 1});
    max->ShowBanner(s.unit);
}
void Ads_Manager::LoadSmallBanner() {
    LoadMaxBanner(MaxSlot(1));
}
void Ads_Manager::LoadSmallBanner2() {
    LoadMaxBanner(MaxSlot(2));
}

void Ads_Manager::OnMaxBannerLoaded(const std::string& unit) {
    // The unit tells the slot; units of neither slot are not ours.
    const int index = unit == LovinBanner ? 1 : unit == LovinBanner2 ? 2 : 0;
    if (index == 0) return;
    MaxBannerSlot s = MaxSlot(index);
    world().log.Info(index == 1 ? "MaxBanner1 ad loaded" : "MaxBanner2 ad loaded");
    s.retryAttempt = 0;
    s.isShowing = true;
    s.ready = true;
    s.shouldShowAdmob = false;
    if (index == 1) {
        HideAdmobSmallBanner();
        ShowSmallBanner();
        SendDesignEvent("banner_shown_right_dw");
    } else {
        HideAdmobSmallBanner2();
        ShowSmallBanner2();
        SendDesignEvent("banner_shown_left_dw");
    }
}

void Ads_Manager::ShowMaxBanner(MaxBannerSlot s) {
    s.wantVisible = true;
    if (Qor_AdIDs::IfUseSmallBanner && Online() && s.isShowing && max) {
        max->ShowBanner(s.unit);
        world().log.Info(s.index == 1 ? "Show Banner" : "Show Banner2");
        s.everShown = true;
    }
}
void Ads_Manager::ShowSmallBanner() {
    ShowMaxBanner(MaxSlot(1));
}
void Ads_Manager::ShowSmallBanner2() {
    ShowMaxBanner(MaxSlot(2));
}

void Ads_Manager::HideMaxBanner(MaxBannerSlot s) {
    s.wantVisible = false;
    if (max) max->HideBanner(s.unit);
    world().log.Info(s.index == 1 ? "Hide Banner" : "Hide Banner2");
}
void Ads_Manager::HideSmallBanner() {
    HideMaxBanner(MaxSlot(1));
}
void Ads_Manager::HideSmallBanner2() {
    HideMaxBanner(MaxSlot(2));
}

void Ads_Manager::OnMaxBannerFailed(const std::string& unit, const platform::MaxErrorInfo& error) {
    const int index = unit == LovinBanner ? 1 : unit == LovinBanner2 ? 2 : 0;
    if (index == 0) return;
    MaxBannerSlot s = MaxSlot(index);
    world().log.Info(std::string(index == 1 ? "MaxBanner1" : "MaxBanner2") +
                     " ad failed to load with error code: " + error.codeName);
    s.isShowing = false;
    s.ready = false;
    ++s.retryAttempt;
    // A banner never shown hands its slot to AdMob at once; a shown one keeps it through one failure.
    if (!s.everShown || s.retryAttempt >= MaxFailsBeforeFallback) s.shouldShowAdmob = true;
    if (s.shouldShowAdmob) {
        if (index == 1) {
            LoadAdmobSmallBanner();
            ShowAdmobSmallBanner();
        } else {
            LoadAdmobSmallBanner2();
            ShowAdmobSmallBanner2();
        }
    }
    const std::string retry = index == 1 ? "ForceRetryMaxBanner1" : "ForceRetryMaxBanner2";
    CancelInvoke(retry);
    Invoke(retry, RetryDelay(s.retryAttempt), [this, index] { ForceRetryMaxBanner(MaxSlot(index)); });
}

void Ads_Manager::ForceRetryMaxBanner(MaxBannerSlot s) {
    if (!Qor_AdIDs::IfUseSmallBanner || !max) return;
    world().log.Info(s.index == 1 ? "Force retry MAX Banner1..." : "Force retry MAX Banner2...");
    max->HideBanner(s.unit);
    max->DestroyBanner(s.unit);
    LoadMaxBanner(s);
    if (!s.wantVisible) max->HideBanner(s.unit);
}
void Ads_Manager::ForceRetryMaxBanner1() {
    ForceRetryMaxBanner(MaxSlot(1));
}
void Ads_Manager::ForceRetryMaxBanner2() {
    ForceRetryMaxBanner(MaxSlot(2));
}

void Ads_Manager::OnMaxBannerClicked() {
    world().log.Info("Banner ad clicked");
    OppenApp_Not_Shown = true;
}

void Ads_Manager::ResetBannerPos(platform::MaxAdViewPosition) {
    // The banner comes back where it is configured; the position asked for is not used.
    if (max) {
        max->HideBanner(LovinBanner);
        max->DestroyBanner(LovinBanner);
    }
    LoadSmallBanner();
    world().log.Info("Show Banner on New Position");
}

void Ads_Manager::ResetBanner2Pos(platform::MaxAdViewPosition) {
    if (max) {
        max->HideBanner(LovinBanner2);
        max->DestroyBanner(LovinBanner2);
    }
    LoadSmallBanner2();
    world().log.Info("Show Banner2 on New Position");
}

// ---- medium rectangle -------------------------------------------------------------

void Ads_Manager::InitializeMediumBanner() {
    if (!max) return;
    platform::Ref<Ads_Manager> self(this);
    max->mrec.onLoaded = [self](const std::string&, const platform::MaxAdInfo&) {
        Ads_Manager* m = self.Get();
        if (!m) return;
        m->world().log.Info("MRec ad loaded");
        m->isMRecShowing = true;
        m->SendDesignEvent("medium_banner_shown_dw");
    };
    max->mrec.onLoadFailed = [self](const std::string&, const platform::MaxErrorInfo& e) {
        Ads_Manager* m = self.Get();
        if (!m) return;
        m->world().log.Info("MRec ad failed to load with error code: " + e.codeName);
        m->isMRecShowing = false;
    };
    max->mrec.onClicked = [self](const std::string&, const platform::MaxAdInfo&) {
        Ads_Manager* m = self.Get();
        if (!m) return;
        m->world().log.Info("MRec ad clicked");
        OppenApp_Not_Shown = true;
    };
    max->mrec.onRevenuePaid = [self](const std::string& unit, const platform::MaxAdInfo& info) {
        if (Ads_Manager* m = self.Get()) m->OnAdRevenuePaidEventBannerMRec(unit, info);
    };
}

void Ads_Manager::LoadMediumBanner() {
    world().log.Info("Initial MRec AppLovin");
    if (max) max->CreateMRec(LovinMRec, platform::MaxAdViewPosition::BottomLeft);
}

void Ads_Manager::ShowMediumBanner() {
    if (!Qor_AdIDs::IfUseMRec || !Online() || !isMRecShowing || !max) return;
    world().log.Info("Show MRec AppLovin");
    max->ShowMRec(LovinMRec);
}

void Ads_Manager::HideMediumBanner() {
    world().log.Info("Hide MRec AppLovin");
    if (max) max->HideMRec(LovinMRec);
}

void Ads_Manager::ResetMediumBannerPos(platform::MaxAdViewPosition pos) {
    if (!max) return;
    max->HideMRec(LovinMRec);
    max->UpdateMRecPosition(LovinMRec, pos);
    max->ShowMRec(LovinMRec);
    world().log.Info("Show MRec on New Position");
}

// ---- MAX interstitial --------------------------------------------------------------

void Ads_Manager::InitializeInterstitialAds() {
    world().log.Info("Initial Inters AppLovin");
    if (!max) return;
    platform::Ref<Ads_Manager> self(this);
    max->interstitial.onLoaded = [self](const std::string&, const platform::MaxAdInfo&) {
        Ads_Manager* m = self.Get();
        if (!m) return;
        m->world().log.Info("Interstitial loaded");
        m->interstitialRetryAttempt = 0;
    };
    max->interstitial.onLoadFailed = [self](const std::string&, const platform::MaxErrorInfo& e) {
        Ads_Manager* m = self.Get();
        if (!m) return;
        ++m->interstitialRetryAttempt;
        m->world().log.Info("Interstitial failed to load with error code: " + e.codeName);
        m->Invoke("LoadInterstitial", RetryDelay(m->interstitialRetryAttempt), [m] { m->LoadInterstitial(); });
    };
    max->interstitial.onDisplayFailed = [self](const std::string&, const platform::MaxErrorInfo& e,
                                               const platform::MaxAdInfo&) {
        Ads_Manager* m = self.Get();
        if (!m) return;
        m->world().log.Info("Interstitial failed to display with error code: " + e.codeName);
        m->LoadInterstitial();
    };
    max->interstitial.onHidden = [self](const std::string&, const platform::MaxAdInfo&) {
        if (Ads_Manager* m = self.Get()) m->OnInterstitialHidden();
    };
    max->interstitial.onRevenuePaid = [self](const std::string& unit, const platform::MaxAdInfo& info) {
        if (Ads_Manager* m = self.Get()) m->OnAdRevenuePaidEvent(unit, info);
    };
    max->interstitial.onClicked = [self](const std::string&, const platform::MaxAdInfo&) {
        if (Ads_Manager* m = self.Get()) m->world().log.Info("Interstitial Ad is Clicked");
    };
}

void Ads_Manager::LoadInterstitial() {
    if (!Online() || !max) return;
    world().log.Info("Load Inters AppLovin");
    max->LoadInterstitial(LovinInterstitial);
}

void Ads_Manager::ShowInterstitial() {
    if (!Qor_AdIDs::IfUseInetstitial || !Online() || !max) return;
    world().log.Info("Inters AppLovin Show Call");
    if (max->IsInterstitialReady(LovinInterstitial)) {
        world().log.Info("Inters AppLovin Will Display");
        max->ShowInterstitial(LovinInterstitial);
        return;
    }
    if (isAdmobInitialized && IsInterstitialAdAvailable())
        ShowAdmobInterstitial();
    else
        LoadAdmobInterstitial();
    world().log.Info("Inters AppLovin Not Loaded");
    LoadInterstitial();
}

void Ads_Manager::OnInterstitialHidden() {
    SendDesignEvent("interstitial_shown_max_dw");
    if (interReward) {
        interReward = false;
        world().log.Info("Give Reward On Inter Dismissed");
        if (NotifyReward) NotifyReward();
    }
    world().log.Info("Interstitial dismissed");
    RestoreAudioAndTime();
    LoadInterstitial();
    OppenApp_Not_Shown = true;
    ShowAppOpenWithCountForInter();
    ++currentOccurrance;
    ResetGameplayAdTimer();
}

// ---- rewarded video ------------------------------------------------------------------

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
            OppenApp_Not_Shown = true;
            m->RestoreAudioAndTime();
        };
        max->rewarded.onHidden = [self](const std::string&, const platform::MaxAdInfo&) {
            if (Ads_Manager* m = self.Get()) m->OnRewardedHidden();
        };
        max->rewarded.onReceivedReward = [self](const std::string&, const platform::MaxAdInfo&) {
            if (Ads_Manager* m = self.Get()) m->OnRewardReceived();
        };
        max->rewarded.onRevenuePaid = [self](const std::string& unit, const platform::MaxAdInfo& info) {
            if (Ads_Manager* m = self.Get()) m->OnAdRevenuePaidEventRewarded(unit, info);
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
        NotifyReward = std::move(_delegate);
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
    if (!Qor_AdIDs::IfUseInetstitial || !Online() || !max) return false;
    if (!max->IsInterstitialReady(LovinInterstitial)) {
        world().log.Info("Inters AppLovin Not Loaded");
        LoadInterstitial();
        return false;
    }
    NotifyReward = std::move(_delegate);
    interReward = true;
    ShowInterstitial();
    return true;
}

void Ads_Manager::OnRewardReceived() {
    if (NotifyReward) NotifyReward();
    SendDesignEvent("rewarded_video_completed_dw");
    world().log.Info("Rewarded ad received reward");
    RestoreAudioAndTime();
}

void Ads_Manager::OnRewardedHidden() {
    SendDesignEvent("rewarded_video_shown_dw");
    world().log.Info("Rewarded ad dismissed");
    OppenApp_Not_Shown = true;
    RestoreAudioAndTime();
    LoadRewardedVideo();
    // Every n-th full-screen ad is followed by an app-open; an occurrence of 0 never matches
    // (the counter starts at 1), so no division by zero happens.
    const std::int64_t every = Qor_AdIDs::AppOpenAfterRewardedOccurance;
    const bool due = every == 0 ? currentOccurrance == 0 : currentOccurrance % every == 0;
    if (Qor_AdIDs::IfNeedAppOpen && due) ShowAdmobAppOpenAd();
    ++currentOccurrance;
    ResetGameplayAdTimer();
}

// ---- MAX app-open -------------------------------------------------------------------

void Ads_Manager::InitializeAppOppen() {
    world().log.Info("Initial AppOpen AppLovin");
    if (!max) return;
    platform::Ref<Ads_Manager> self(this);
    max->appOpen.onHidden = [self](const std::string&, const platform::MaxAdInfo&) {
        if (Ads_Manager* m = self.Get()) m->OnAppOpenDismissedEvent();
    };
    max->appOpen.onClicked = [self](const std::string&, const platform::MaxAdInfo&) {
        if (Ads_Manager* m = self.Get()) m->OnAppOpenClickedEvent();
    };
    max->appOpen.onRevenuePaid = [self](const std::string& unit, const platform::MaxAdInfo& info) {
        if (Ads_Manager* m = self.Get()) m->OnAdRevenuePaidEventAppOpen(unit, info);
    };
    max->appOpen.onLoaded = [self](const std::string&, const platform::MaxAdInfo&) {
        Ads_Manager* m = self.Get();
        if (!m || !firstOpen) return;
        firstOpen = false;
        m->world().log.Info("FirstOpen AppOpen Ad");
        m->ShowAppOpen();
    };
}

void Ads_Manager::LoadAppOpen() {
    if (!Online() || !max) return;
    world().log.Info("Load AppOpen AppLovin");
    max->LoadAppOpenAd(LovinAppOpen);
}

void Ads_Manager::ShowAppOpen() {
    if (!Qor_AdIDs::IfUseAppOpen || !Online() || !max) return;
    world().log.Info("AppOpen AppLovin Show Call");
    if (max->IsAppOpenAdReady(LovinAppOpen)) {
        world().log.Info("Ready To Show AppOpen AppLovin");
        max->ShowAppOpenAd(LovinAppOpen);
    } else {
        auto* scenes = world().Get<platform::SceneManager>();
        if (scenes && scenes->activeSceneName() == "Splash") ShowInterstitial();
    }
    LoadAppOpen();
}

void Ads_Manager::OnAppOpenDismissedEvent() {
    RestoreAudioAndTime();
    OppenApp_Not_Shown = true;
    LoadAppOpen();
}

void Ads_Manager::OnAppOpenClickedEvent() {
    world().log.Info("AppOpen AD is Clicked");
}

// ---- app-open bursts -------------------------------------------------------------------

void Ads_Manager::AppOpenBurst(std::int64_t percent, std::int64_t count) {
    if (percent < randomPercentage) {
        ShowAdmobAppOpenAd();
        return;
    }
    if (count <= 0) return;
    ShowAdmobAppOpenAd();
    if (count >= 2) Invoke("ShowAdmobAppOpenAd2", 0.25f, [this] { ShowAdmobAppOpenAd2(); });
    if (count >= 3) Invoke("ShowAdmobAppOpenAd3", 0.5f, [this] { ShowAdmobAppOpenAd3(); });
}

void Ads_Manager::ShowAppOpenWithCount() {
    AppOpenBurst(Qor_AdIDs::App_open_percent, Qor_AdIDs::App_open_count);
}

void Ads_Manager::ShowAppOpenWithCountForInter() {
    AppOpenBurst(Qor_AdIDs::App_open_percent_For_Inter, Qor_AdIDs::App_open_count_For_InterCross);
}

// ---- helpers -------------------------------------------------------------------------------

void Ads_Manager::RestoreAudioAndTime() {
    platform::AudioSystem::SetListenerPause(world(), false);
    world().SetTimeScale(1);
}

void Ads_Manager::ResetGameplayAdTimer() {
    if (const auto* hooks = world().Get<AdGameHooks>(); hooks && hooks->resetGameplayAdTimer)
        hooks->resetGameplayAdTimer();
}

void Ads_Manager::SendDesignEvent(const std::string& name) {
    if (Qor_FirebaseHandler* h = Qor_FirebaseHandler::Instance.Get()) h->DesignEvent(name);
}

bool Ads_Manager::Online() const {
    const auto* device = world().Get<platform::Device>();
    return device && device->internetReachability() != platform::NetworkReachability::NotReachable;
}

double Ads_Manager::Now() const {
    return world().time().unscaledTimeExact();
}

std::string Ads_Manager::Masked(const std::string& unitId) const {
    return platform::MaskIdentifier(unitId);
}

} // namespace game
