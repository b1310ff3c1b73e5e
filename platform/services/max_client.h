#pragma once

#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/services/ad_simulation.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform {

// Where a banner or medium rectangle of the primary network sits on the screen.
enum class MaxAdViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};
template <> struct EnumTraits<MaxAdViewPosition> {
    static constexpr std::string_view typeName = "MaxAdViewPosition";
    static constexpr std::array<std::string_view, 9> names{"TopLeft",    "TopCenter",    "TopRight",
                                                           "Centered",   "CenterLeft",   "CenterRight",
                                                           "BottomLeft", "BottomCenter", "BottomRight"};
};

// What the network tells about an ad it served.
struct MaxAdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
    std::string adFormat; // "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
    double revenue = 0;   // US dollars
};
struct MaxErrorInfo {
    int code = 0;
    std::string codeName; // "NoFill", "NetworkTimeout", ...
};
// The name of an error code as the network reports it.
std::string MaxErrorCodeName(int code);

// The callbacks of one ad format. Setting one replaces what was there, so initialising twice
// never registers a handler twice.
struct MaxFormatCallbacks {
    std::function<void(const std::string& unit, const MaxAdInfo&)> onLoaded;
    std::function<void(const std::string& unit, const MaxErrorInfo&)> onLoadFailed;
    std::function<void(const std::string& unit, const MaxErrorInfo&, const MaxAdInfo&)> onDisplayFailed;
    std::function<void(const std::string& unit, const MaxAdInfo&)> onDisplayed;
    std::function<void(const std::string& unit, const MaxAdInfo&)> onClicked;
    std::function<void(const std::string& unit, const MaxAdInfo&)> onHidden;
    std::function<void(const std::string& unit, const MaxAdInfo&)> onReceivedReward;
    std::function<void(const std::string& unit, const MaxAdInfo&)> onRevenuePaid;
};

// The primary ad network's client as the game sees it: consent, account key and initialisation;
// banners and the medium rectangle by unit at one of nine positions; load, ready and show for
// interstitial, rewarded and app-open ads; every answer arrives at a frame boundary through the
// callbacks below. Backed by the ad simulation.
class MaxClient {
public:
    explicit MaxClient(AdSimulation& simulation) : sim(simulation) {}
    MaxClient(const MaxClient&) = delete;
    MaxClient& operator=(const MaxClient&) = delete;

    void SetHasUserConsent(bool value) { consent = value; }
    bool hasUserConsent() const { return consent; }
    void SetSdkKey(std::string key) { sdkKey = std::move(key); }
    void InitializeSdk();
    bool isInitialized() const { return initialized; }
    std::function<void()> onSdkInitialized;

    MaxFormatCallbacks banner, mrec, interstitial, rewarded, appOpen;

    // Banners (created loading and shown at once unless hidden) and the medium rectangle
    // (created hidden).
    void CreateBanner(const std::string& unit, MaxAdViewPosition position);
    void SetBannerBackgroundColor(const std::string& unit, Color color);
    void ShowBanner(const std::string& unit);
    void HideBanner(const std::string& unit);
    void DestroyBanner(const std::string& unit);
    void CreateMRec(const std::string& unit, MaxAdViewPosition position);
    void ShowMRec(const std::string& unit);
    void HideMRec(const std::string& unit);
    void UpdateMRecPosition(const std::string& unit, MaxAdViewPosition position);
    bool IsAdViewVisible(const std::string& unit) const;

    // Full-screen formats.
    void LoadInterstitial(const std::string& unit) { LoadFullScreen(AdFormat::Interstitial, unit); }
    bool IsInterstitialReady(const std::string& unit) const { return Ready(AdFormat::Interstitial, unit); }
    void ShowInterstitial(const std::string& unit) { ShowFullScreen(AdFormat::Interstitial, unit); }
    void LoadRewardedAd(const std::string& unit) { LoadFullScreen(AdFormat::Rewarded, unit); }
    bool IsRewardedAdReady(const std::string& unit) const { return Ready(AdFormat::Rewarded, unit); }
    void ShowRewardedAd(const std::string& unit) { ShowFullScreen(AdFormat::Rewarded, unit); }
    void LoadAppOpenAd(const std::string& unit) { LoadFullScreen(AdFormat::AppOpen, unit); }
    bool IsAppOpenAdReady(const std::string& unit) const { return Ready(AdFormat::AppOpen, unit); }
    void ShowAppOpenAd(const std::string& unit) { ShowFullScreen(AdFormat::AppOpen, unit); }

private:
    struct AdView {
        AdFormat format = AdFormat::Banner;
        MaxAdViewPosition position = MaxAdViewPosition::TopRight;
        bool visible = false;
        bool loaded = false;
        std::uint64_t generation = 0; // a destroyed and re-created view drops its old answers
    };
    struct FullScreenSlot {
        bool loading = false;
        bool ready = false;
        std::uint64_t generation = 0;
    };
    MaxFormatCallbacks& CallbacksOf(AdFormat f);
    MaxAdInfo InfoOf(AdFormat f, const std::string& unit) const;
    void CreateView(AdFormat f, const std::string& unit, MaxAdViewPosition position, bool visible);
    void LoadView(const std::string& unit);
    void UpdatePlacard(const std::string& unit);
    void LoadFullScreen(AdFormat f, const std::string& unit);
    bool Ready(AdFormat f, const std::string& unit) const;
    void ShowFullScreen(AdFormat f, const std::string& unit);

    AdSimulation& sim;
    bool consent = false;
    bool initialized = false;
    bool initializing = false;
    std::string sdkKey;
    std::map<std::string, AdView> views;
    std::map<std::pair<int, std::string>, FullScreenSlot> slots;
    std::uint64_t nextGeneration = 1;
};

} // namespace platform
