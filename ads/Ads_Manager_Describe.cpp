// What the ad manager shows of itself to scene files and the runner.

#include "ads/Ads_Manager.h"
#include "platform/core/reflection.h"

#include <iterator>
#include <string>

namespace game {

namespace {
// The AdMob client's own position and size values, by name, for inspection.
std::string PositionName(platform::AdmobAdPosition p) {
    static constexpr const char* NAMES[] = {"Top",        "Bottom",      "TopLeft", "TopRight",
                                            "BottomLeft", "BottomRight", "Center"};
    const auto i = static_cast<std::size_t>(p);
    return i < std::size(NAMES) ? NAMES[i] : "";
}
} // namespace

void Ads_Manager::Describe(platform::TypeRegistry& registry) {
    using M = Ads_Manager;
    using platform::Ref;
    registry.Register<Ads_Manager>("Ads_Manager")
        .Property<Ref<Ads_Manager>>(
            "Instance", [](const M&) { return M::Instance; }, nullptr)
        .Property<bool>(
            "OppenApp_Not_Shown", [](const M&) { return M::OppenApp_Not_Shown; },
            [](M&, bool v) { M::OppenApp_Not_Shown = v; })
        .Property<bool>(
            "firstOpen", [](const M&) { return M::firstOpen; }, [](M&, bool v) { M::firstOpen = v; })
        .Property<double>(
            "TimeForAppOpenAds", [](const M&) { return M::TimeForAppOpenAds; },
            [](M&, double v) { M::TimeForAppOpenAds = v; })
        .Property<double>(
            "TimeForInterAds", [](const M&) { return M::TimeForInterAds; },
            [](M&, double v) { M::TimeForInterAds = v; })
        .Property<bool>(
            "NotifyReward", [](const M&) { return static_cast<bool>(M::NotifyReward); }, nullptr)
        .Property<bool>(
            "interReward", [](const M&) { return M::interReward; }, [](M&, bool v) { M::interReward = v; })
        .Field("MaxSdkKey", &M::MaxSdkKey)
        .Field("LovinBanner", &M::LovinBanner)
        .Field("LovinBanner2", &M::LovinBanner2)
        .Field("LovinMRec", &M::LovinMRec)
        .Field("LovinInterstitial", &M::LovinInterstitial)
        .Field("LovinRewarded", &M::LovinRewarded)
        .Field("LovinAppOpen", &M::LovinAppOpen)
        .Field("_BannerPosition", &M::_BannerPosition)
        .Field("_BannerPosition2", &M::_BannerPosition2)
        .Field("isBannerShowing", &M::isBannerShowing)
        .Field("isBanner2Showing", &M::isBanner2Showing)
        .Field("maxBanner1Ready", &M::maxBanner1Ready)
        .Field("maxBanner2Ready", &M::maxBanner2Ready)
        .Field("banner1RetryAttempt", &M::banner1RetryAttempt)
        .Field("banner2RetryAttempt", &M::banner2RetryAttempt)
        .Field("maxBanner1EverShown", &M::maxBanner1EverShown)
        .Field("maxBanner2EverShown", &M::maxBanner2EverShown)
        .Field("shouldShowAdmobBanner1", &M::shouldShowAdmobBanner1)
        .Field("shouldShowAdmobBanner2", &M::shouldShowAdmobBanner2)
        .Property<int>(
            "MaxFailsBeforeFallback", [](const M&) { return M::MaxFailsBeforeFallback; }, nullptr)
        .Field("isMRecShowing", &M::isMRecShowing)
        .Field("interstitialRetryAttempt", &M::interstitialRetryAttempt)
        .Field("rewardedRetryAttempt", &M::rewardedRetryAttempt)
        .Field("isAdmobAppOpen", &M::isAdmobAppOpen)
        .Property<AdLoadingStatus>(
            "smallBannerStatus", [](const M&) { return M::smallBannerStatus; }, nullptr)
        .Property<AdLoadingStatus>(
            "smallBanner_2Status", [](const M&) { return M::smallBanner_2Status; }, nullptr)
        .Property<AdLoadingStatus>(
            "iAdStatus", [](const M&) { return M::iAdStatus; }, nullptr)
        .Property<std::string>(
            "AdmobBannerPos", [](const M& m) { return PositionName(m.AdmobBannerPos); }, nullptr)
        .Property<std::string>(
            "AdmobBanner2Pos", [](const M& m) { return PositionName(m.AdmobBanner2Pos); }, nullptr)
        .Field("_AdmobBannerPos", &M::_AdmobBannerPos)
        .Field("_AdmobBannerSize", &M::_AdmobBannerSize)
        .Property<std::string>(
            "bannerSize", [](const M& m) { return m.bannerSize.name; }, nullptr)
        .Field("_AdmobBanner2Pos", &M::_AdmobBanner2Pos)
        .Field("_AdmobBanner2Size", &M::_AdmobBanner2Size)
        .Property<std::string>(
            "banner2Size", [](const M& m) { return m.banner2Size.name; }, nullptr)
        .Field("ADMOB_ID", &M::ADMOB_ID)
        .Field("isAdmobInitialized", &M::isAdmobInitialized)
        .Field("isAdmobBannerInitialized", &M::isAdmobBannerInitialized)
        .Field("admobLoadTriggered", &M::admobLoadTriggered)
        .Property<bool>(
            "isSmallBannerLoaded", [](const M&) { return M::isSmallBannerLoaded; }, nullptr)
        .Property<bool>(
            "isSmallBanner_2Loaded", [](const M&) { return M::isSmallBanner_2Loaded; }, nullptr)
        .Property<double>(
            "APPOPEN_TIMEOUT", [](const M&) { return M::APPOPEN_TIMEOUT; }, nullptr)
        .Property<double>(
            "appOpenExpireTime", [](const M& m) { return m.appOpenExpireTime; },
            [](M& m, double v) { m.appOpenExpireTime = v; })
        .Field("wantBanner1Visible", &M::wantBanner1Visible)
        .Field("wantBanner2Visible", &M::wantBanner2Visible)
        .Field("currentOccurrance", &M::currentOccurrance)
        .Field("randomPercentage", &M::randomPercentage)
        .Property<bool>(
            "IsInterstitialAdAvailable", [](const M& m) { return m.IsInterstitialAdAvailable(); }, nullptr)
        .Property<bool>(
            "IsInterstitialAdReady", [](const M& m) { return m.IsInterstitialAdReady(); }, nullptr)
        .Property<bool>(
            "IsAppOpenAdAvailable", [](const M& m) { return m.IsAppOpenAdAvailable(); }, nullptr)
        .Property<bool>(
            "IsAppOpenAdAvailable2", [](const M& m) { return m.IsAppOpenAdAvailable2(); }, nullptr)
        .Property<bool>(
            "IsAppOpenAdAvailable3", [](const M& m) { return m.IsAppOpenAdAvailable3(); }, nullptr)
        .Property<bool>(
            "IsBannerAdAvailable", [](const M& m) { return m.IsBannerAdAvailable(); }, nullptr)
        .Property<bool>(
            "IsBanner2AdAvailable", [](const M& m) { return m.IsBanner2AdAvailable(); }, nullptr)
        .Method("ShowSmallBanner", &M::ShowSmallBanner)
        .Method("ShowSmallBanner2", &M::ShowSmallBanner2)
        .Method("HideSmallBanner", &M::HideSmallBanner)
        .Method("HideSmallBanner2", &M::HideSmallBanner2)
        .Method("ShowMediumBanner", &M::ShowMediumBanner)
        .Method("HideMediumBanner", &M::HideMediumBanner)
        .Method("ShowInterstitial", &M::ShowInterstitial)
        .Method("ShowAdmobInterstitial", &M::ShowAdmobInterstitial)
        .Method("ShowRewardedVideo", static_cast<bool (M::*)()>(&M::ShowRewardedVideo))
        .Method("LoadAllAds", &M::LoadAllAds)
        .Method("InitializeMaxlovin", &M::InitializeMaxlovin)
        .Method("InitializeSmallBanner", &M::InitializeSmallBanner)
        .Method("LoadSmallBanner", &M::LoadSmallBanner)
        .Method("LoadSmallBanner2", &M::LoadSmallBanner2)
        .Method("ForceRetryMaxBanner1", &M::ForceRetryMaxBanner1)
        .Method("ForceRetryMaxBanner2", &M::ForceRetryMaxBanner2)
        .Method("ResetBannerPos", &M::ResetBannerPos)
        .Method("ResetBanner2Pos", &M::ResetBanner2Pos)
        .Method("IsMaxSmallBanner1Loaded", &M::IsMaxSmallBanner1Loaded)
        .Method("IsMaxSmallBanner_2Loaded", &M::IsMaxSmallBanner_2Loaded)
        .Method("InitializeMediumBanner", &M::InitializeMediumBanner)
        .Method("LoadMediumBanner", &M::LoadMediumBanner)
        .Method("ResetMediumBannerPos", &M::ResetMediumBannerPos)
        .Method("InitializeInterstitialAds", &M::InitializeInterstitialAds)
        .Method("LoadInterstitial", &M::LoadInterstitial)
        .Method("InitializeRewardedAds", &M::InitializeRewardedAds)
        .Method("LoadRewardedVideo", &M::LoadRewardedVideo)
        .Method("InitializeAppOppen", &M::InitializeAppOppen)
        .Method("LoadAppOpen", &M::LoadAppOpen)
        .Method("ShowAppOpen", &M::ShowAppOpen)
        .Method("OnAppOpenDismissedEvent", &M::OnAppOpenDismissedEvent)
        .Method("OnAppOpenClickedEvent", &M::OnAppOpenClickedEvent)
        .Method("isDealayCompleteForAppOpenAds", &M::isDealayCompleteForAppOpenAds)
        .Method("setTime1ForAds", &M::setTime1ForAds)
        .Method("isDealayCompleteForInterAds", &M::isDealayCompleteForInterAds)
        .Method("setTime1ForInterAds", &M::setTime1ForInterAds)
        .Method("ShowAppOpenWithCount", &M::ShowAppOpenWithCount)
        .Method("ShowAppOpenWithCountForInter", &M::ShowAppOpenWithCountForInter)
        .Method("SendPercentageEvent", &M::SendPercentageEvent)
        .Method("SetBannerPos", &M::SetBannerPos)
        .Method("SetBanner2Pos", &M::SetBanner2Pos)
        .Method("MediationAdapterConsent", &M::MediationAdapterConsent)
        .Method("LoadAdmobSmallBanner", &M::LoadAdmobSmallBanner)
        .Method("LoadAdmobSmallBanner2", &M::LoadAdmobSmallBanner2)
        .Method("LoadAdmobBannerAd", &M::LoadAdmobBannerAd)
        .Method("LoadAdmobBanner_2Ad", &M::LoadAdmobBanner_2Ad)
        .Method("ShowAdmobSmallBanner", &M::ShowAdmobSmallBanner)
        .Method("ShowAdmobSmallBanner2", &M::ShowAdmobSmallBanner2)
        .Method("HideAdmobSmallBanner", &M::HideAdmobSmallBanner)
        .Method("HideAdmobSmallBanner2", &M::HideAdmobSmallBanner2)
        .Method("DestroyBannerAd", &M::DestroyBannerAd)
        .Method("DestroyBannerAd2", &M::DestroyBannerAd2)
        .Method("IsAdmobSmallBannerReady", &M::IsAdmobSmallBannerReady)
        .Method("IsAdmobSmallBanner2Ready", &M::IsAdmobSmallBanner2Ready)
        .Method("LoadAdmobInterstitial", &M::LoadAdmobInterstitial)
        .Method("LoadInterAd", &M::LoadInterAd)
        .Method("DestroyInterstitialAd", &M::DestroyInterstitialAd)
        .Method("LoadAdmobAppOpenAd", &M::LoadAdmobAppOpenAd)
        .Method("LoadAdmobAppOpenAd2", &M::LoadAdmobAppOpenAd2)
        .Method("LoadAdmobAppOpenAd3", &M::LoadAdmobAppOpenAd3)
        .Method("LoadAdmobOpenAd", &M::LoadAdmobOpenAd)
        .Method("LoadAdmobOpenAd2", &M::LoadAdmobOpenAd2)
        .Method("LoadAdmobOpenAd3", &M::LoadAdmobOpenAd3)
        .Method("ShowAdmobAppOpenAd", &M::ShowAdmobAppOpenAd)
        .Method("ShowAdmobAppOpenAd2", &M::ShowAdmobAppOpenAd2)
        .Method("ShowAdmobAppOpenAd3", &M::ShowAdmobAppOpenAd3)
        .Method("DestroyAppOpenAd", &M::DestroyAppOpenAd);
}

} // namespace game
