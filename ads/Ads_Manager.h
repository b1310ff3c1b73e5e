#pragma once

#include "ads/AdStatus.h"
#include "ads/AdmobId.h"
#include "ads/AdsContext.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/services/admob_client.h"
#include "platform/services/max_client.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

// The revenue factor of the remote switch: a decimal number (white space around it, a sign, a
// point and an exponent allowed; no thousands separators). Text that does not parse counts as 1,
// and so does one that parses to no finite number ("1e400", "NaN"): a revenue that is not a
// number would poison every report. Negative and zero factors apply as they are.
double RevenueFactor(const std::string& text);

// The one ad component of the game: created in the first scene, kept across scene loads, and
// reached by every other component through its world (Of; callers skip the ad when it is absent;
// a duplicate a later scene brings destroys itself). It drives both ad networks: AppLovin MAX
// for the two small banners, the medium rectangle, interstitials, rewarded videos and (when so
// set) app-open ads, and AdMob for the fallback banners, a second interstitial source and the
// three app-open slots. It applies the banner fallback and retry, the interstitial fallbacks,
// the app-open policy (first launch, return from the background, after interstitials and
// rewarded videos), restores audio and time after every full-screen ad, and reports every paid
// impression. Its launch state and switches are the world's (AdsContext). Times are seconds of
// unscaled run time unless said otherwise; the retries and the bursts are delayed calls on game
// time. One file per concern, each with its reflection: Ads_Manager.cpp (start-up), _Banners,
// _MediumRectangle, _Interstitials, _Rewarded, _AppOpen, _Revenue.
class Ads_Manager : public platform::Component {
public:
    static void Describe(platform::TypeRegistry& registry);

    using RewardUserDelegate = std::function<void()>;

    // The world's live manager, or null.
    static Ads_Manager* Of(platform::World& world) { return AdsContext::Of(world).manager.Get(); }

    // ---- MAX ----
    std::string MaxSdkKey;
    std::string LovinBanner, LovinBanner2, LovinMRec, LovinInterstitial, LovinRewarded, LovinAppOpen;
    platform::MaxAdViewPosition _BannerPosition = platform::MaxAdViewPosition::TopRight;
    platform::MaxAdViewPosition _BannerPosition2 = platform::MaxAdViewPosition::TopLeft;
    bool isBannerShowing = false, isBanner2Showing = false;
    bool maxBanner1Ready = false, maxBanner2Ready = false;
    int banner1RetryAttempt = 0, banner2RetryAttempt = 0;
    bool maxBanner1EverShown = false, maxBanner2EverShown = false;
    bool shouldShowAdmobBanner1 = false, shouldShowAdmobBanner2 = false;
    static constexpr int MaxFailsBeforeFallback = 2;
    bool isMRecShowing = false;
    int interstitialRetryAttempt = 0, rewardedRetryAttempt = 0;
    bool isAdmobAppOpen = true;

    // ---- AdMob ----
    AdLoadingStatus smallBannerStatus = AdLoadingStatus::NotLoaded;
    AdLoadingStatus smallBanner_2Status = AdLoadingStatus::NotLoaded;
    AdLoadingStatus iAdStatus = AdLoadingStatus::NotLoaded;
    platform::AdmobAdPosition AdmobBannerPos = platform::AdmobAdPosition::TopRight;
    platform::AdmobAdPosition AdmobBanner2Pos = platform::AdmobAdPosition::TopLeft;
    BannerPos _AdmobBannerPos = BannerPos::TopRight;
    BannerSize _AdmobBannerSize = BannerSize::Small;
    platform::AdmobAdSize bannerSize;
    BannerPos _AdmobBanner2Pos = BannerPos::TopLeft;
    BannerSize _AdmobBanner2Size = BannerSize::Small;
    platform::AdmobAdSize banner2Size;
    AdmobId ADMOB_ID;
    bool isAdmobInitialized = false;
    bool isAdmobBannerInitialized = false;
    bool admobLoadTriggered = false;
    std::shared_ptr<platform::AdmobBannerView> banner, banner2;
    bool isSmallBannerLoaded = false, isSmallBanner_2Loaded = false;
    std::shared_ptr<platform::AdmobFullScreenAd> interstitialAd;
    std::shared_ptr<platform::AdmobFullScreenAd> appOpenAd, appOpenAd2, appOpenAd3;
    static constexpr double APPOPEN_TIMEOUT = 4 * 3600.0; // seconds
    double appOpenExpireTime = AdsContext::NEVER;         // one expiry for all three slots

    bool wantBanner1Visible = true, wantBanner2Visible = true;
    int currentOccurrance = 1;
    int randomPercentage = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // ---- what other components call ----
    virtual void ShowSmallBanner();
    virtual void ShowSmallBanner2();
    virtual void HideSmallBanner();
    virtual void HideSmallBanner2();
    void ShowMediumBanner();
    void HideMediumBanner();
    // MAX-first interstitial with AdMob as fallback.
    virtual void ShowInterstitial();
    // AdMob-first interstitial with MAX as fallback.
    virtual void ShowAdmobInterstitial();
    // True when a MAX rewarded video was started; when none was ready a load starts.
    virtual bool ShowRewardedVideo();
    void ShowRewardedVideo(RewardUserDelegate _delegate);
    // The paying forms of both: true when a MAX ad went up, which calls _delegate once the
    // network reports the reward (the video watched to its end) or, for the interstitial, once
    // it is dismissed; false (and _delegate is never called) when none was ready or the ads are
    // off. An AdMob fallback would pay nothing, so the interstitial form does not use one.
    virtual bool ShowRewardedVideoForReward(RewardUserDelegate _delegate);
    virtual bool ShowInterstitialForReward(RewardUserDelegate _delegate);

    // ---- the rest of the public operations ----
    void LoadAllAds();
    void InitializeMaxlovin();
    void InitializeSmallBanner();
    void LoadSmallBanner();
    void LoadSmallBanner2();
    void ForceRetryMaxBanner1();
    void ForceRetryMaxBanner2();
    void ResetBannerPos(platform::MaxAdViewPosition pos);
    void ResetBanner2Pos(platform::MaxAdViewPosition pos);
    bool IsMaxSmallBanner1Loaded() const { return isBannerShowing; }
    bool IsMaxSmallBanner_2Loaded() const { return isBanner2Showing; }
    void InitializeMediumBanner();
    void LoadMediumBanner();
    void ResetMediumBannerPos(platform::MaxAdViewPosition pos);
    void InitializeInterstitialAds();
    void LoadInterstitial();
    void InitializeRewardedAds();
    void LoadRewardedVideo();
    void InitializeAppOppen();
    void LoadAppOpen();
    void ShowAppOpen();
    void OnAppOpenDismissedEvent();
    void OnAppOpenClickedEvent();
    bool isDealayCompleteForAppOpenAds();
    void setTime1ForAds();
    bool isDealayCompleteForInterAds() const { return true; }
    void setTime1ForInterAds();
    void ShowAppOpenWithCount();
    void ShowAppOpenWithCountForInter();
    void SendPercentageEvent();

    // AdMob.
    void SetBannerPos(BannerPos Pos);
    void SetBanner2Pos(BannerPos Pos);
    void LoadAdmobSmallBanner();
    void LoadAdmobSmallBanner2();
    void LoadAdmobBannerAd(std::string ID);
    void LoadAdmobBanner_2Ad(std::string ID);
    void ShowAdmobSmallBanner();
    void ShowAdmobSmallBanner2();
    void HideAdmobSmallBanner();
    void HideAdmobSmallBanner2();
    void DestroyBannerAd();
    void DestroyBannerAd2();
    bool IsAdmobSmallBannerReady() const;
    bool IsAdmobSmallBanner2Ready() const;
    bool IsBannerAdAvailable() const { return banner != nullptr; }
    bool IsBanner2AdAvailable() const { return banner2 != nullptr; }
    void LoadAdmobInterstitial();
    void LoadInterAd(std::string ID);
    void DestroyInterstitialAd();
    bool IsInterstitialAdAvailable() const { return interstitialAd && interstitialAd->CanShowAd(); }
    bool IsInterstitialAdReady() const { return IsInterstitialAdAvailable(); }
    void LoadAdmobAppOpenAd();
    void LoadAdmobAppOpenAd2();
    void LoadAdmobAppOpenAd3();
    void LoadAdmobOpenAd(std::string ID);
    void LoadAdmobOpenAd2(std::string ID);
    void LoadAdmobOpenAd3(std::string ID);
    void ShowAdmobAppOpenAd();
    void ShowAdmobAppOpenAd2();
    void ShowAdmobAppOpenAd3();
    bool IsAppOpenAdAvailable() const { return AppOpenAvailable(appOpenAd); }
    bool IsAppOpenAdAvailable2() const { return AppOpenAvailable(appOpenAd2); }
    bool IsAppOpenAdAvailable3() const { return AppOpenAvailable(appOpenAd3); }
    void DestroyAppOpenAd();
    void MediationAdapterConsent(std::string AdapterClassname);

private:
    // The reflection of each concern, beside its code.
    static void DescribeBanners(platform::TypeRegistry& registry);
    static void DescribeMediumRectangle(platform::TypeRegistry& registry);
    static void DescribeInterstitials(platform::TypeRegistry& registry);
    static void DescribeRewarded(platform::TypeRegistry& registry);
    static void DescribeAppOpen(platform::TypeRegistry& registry);

    AdsContext& ctx() const;
    Qor_AdIDs& ids() const;
    // 2, 4, 8, 16, 32, then 64 seconds for every further failure.
    static float RetryDelay(int attempt);
    void ApplyAdmobBannerSettings();
    // The fields of one banner slot of each network, so both slots share one rule (defined
    // with the banners).
    struct MaxBannerSlot;
    struct AdmobBannerSlot;
    MaxBannerSlot MaxSlot(int index);
    AdmobBannerSlot AdmobSlot(int index);
    std::shared_ptr<platform::AdmobFullScreenAd>& AppOpenSlot(int index);
    const std::string& AppOpenUnit(int index) const;

    void LoadMaxBanner(MaxBannerSlot s);
    void ShowMaxBanner(MaxBannerSlot s);
    void HideMaxBanner(MaxBannerSlot s);
    void ForceRetryMaxBanner(MaxBannerSlot s);
    void OnMaxBannerLoaded(const std::string& unit);
    void OnMaxBannerFailed(const std::string& unit, const platform::MaxErrorInfo& error);
    void OnMaxBannerClicked();
    void LoadAdmobBanner(AdmobBannerSlot s);
    void CreateAdmobBanner(AdmobBannerSlot s, const std::string& unitId);
    void ShowAdmobBanner(AdmobBannerSlot s);
    void HideAdmobBanner(AdmobBannerSlot s);
    void DestroyAdmobBanner(AdmobBannerSlot s);
    void LoadAdmobAppOpenSlot(int index);
    void LoadAdmobOpenSlot(int index, const std::string& unitId);
    void ShowAdmobAppOpenSlot(int index);
    void DestroyAppOpenSlot(int index);
    bool AppOpenAvailable(const std::shared_ptr<platform::AdmobFullScreenAd>& ad) const;
    // The app-open burst: 1, 2 or 3 slots at 0, 0.25 and 0.5 s, or slot 1 alone when the
    // percentage gate says no.
    void AppOpenBurst(std::int64_t percent, std::int64_t count);

    void OnInterstitialHidden();
    void OnRewardedHidden();
    void OnRewardReceived();
    // Sound back on and time running again, after (or instead of) a full-screen ad.
    void RestoreAudioAndTime();
    void ResetGameplayAdTimer();
    void SendDesignEvent(const std::string& name);
    bool Online() const;
    double Now() const;
    std::string Masked(const std::string& unitId) const;

    // Revenue reports of both networks. A MAX report of the medium rectangle or an app-open
    // also logs an error line; one of an interstitial also goes out as a design event.
    void ReportMaxRevenue(const platform::MaxAdInfo& info, bool errorLine, bool interstitialEvent);
    void OnAdmobAdRevenuePaidEvent(const platform::AdmobAdValue* value, const platform::AdmobResponseInfo* adapter,
                                   const std::string& adUnitId, const std::string& AdName);

    platform::MaxClient* max = nullptr;
    platform::AdmobClient* admob = nullptr;
};

} // namespace game
