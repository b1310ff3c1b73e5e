#pragma once

#include "platform/core/math.h"
#include "platform/services/ad_simulation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Positions and sizes of the second network's banners.
enum class AdmobAdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
struct AdmobAdSize {
    int width = 320; // reference-canvas pixels; 0 = the full screen width
    int height = 50;
    std::string name = "BANNER";
    static AdmobAdSize Banner() { return {320, 50, "BANNER"}; }
    static AdmobAdSize SmartBanner() { return {0, 50, "SMART_BANNER"}; }
    static AdmobAdSize Leaderboard() { return {728, 90, "LEADERBOARD"}; }
    static AdmobAdSize AnchoredAdaptive() { return {0, 60, "ADAPTIVE"}; }
};

struct AdmobAdapterStatus {
    std::string className;
    bool ready = false;
    std::string description;
};
struct AdmobAdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode = "USD";
};
// Which mediated source served an ad.
struct AdmobResponseInfo {
    std::string adSourceName;
};
struct AdmobError {
    int code = 0;
    std::string message;
};

class AdmobClient;

// A banner view: created for a unit, size and position; loads, shows, hides, moves and is
// destroyed; its events arrive at frame boundaries.
class AdmobBannerView : public std::enable_shared_from_this<AdmobBannerView> {
public:
    std::function<void()> onLoaded;
    std::function<void(const AdmobError&)> onLoadFailed;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void(const AdmobAdValue&)> onPaid;

    void Load();
    void Show();
    void Hide();
    void SetPosition(AdmobAdPosition p);
    void Destroy();
    bool visible() const { return shown; }
    bool loaded() const { return hasAd; }
    const std::string& unit() const { return adUnit; }
    std::optional<AdmobResponseInfo> GetResponseInfo() const;

    AdmobBannerView(AdmobClient& c, std::string unitId, AdmobAdSize s, AdmobAdPosition p);
    ~AdmobBannerView();

private:
    friend class AdmobClient;
    void UpdatePlacard();
    AdmobClient* client;
    std::string adUnit;
    AdmobAdSize size;
    AdmobAdPosition position;
    bool shown = true; // a banner view shows as soon as it has an ad, until hidden
    bool hasAd = false;
    bool destroyed = false;
    std::uint64_t generation = 0;
};

// An interstitial or app-open ad that has loaded: it can be shown once, then it is spent.
class AdmobFullScreenAd : public std::enable_shared_from_this<AdmobFullScreenAd> {
public:
    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void(const AdmobError&)> onFailedToShow;
    std::function<void(const AdmobAdValue&)> onPaid;

    bool CanShowAd() const { return !spent && !destroyed; }
    void Show();
    void Destroy() { destroyed = true; }
    AdFormat format() const { return kind; }
    const std::string& unit() const { return adUnit; }
    // Unscaled seconds since the run started at which the ad loaded.
    double loadTime() const { return loadedAt; }
    std::optional<AdmobResponseInfo> GetResponseInfo() const { return AdmobResponseInfo{"AdMob Network (test)"}; }

    AdmobFullScreenAd(AdmobClient& c, AdFormat f, std::string unitId, double at)
        : client(&c), kind(f), adUnit(std::move(unitId)), loadedAt(at) {}

private:
    AdmobClient* client;
    AdFormat kind;
    std::string adUnit;
    double loadedAt;
    bool spent = false;
    bool destroyed = false;
};

// The second ad network's client: initialisation that reports every mediation adapter's
// status, banner views, and interstitial and app-open ads loaded by unit with a completion
// callback (an ad or an error). Backed by the ad simulation.
class AdmobClient {
public:
    explicit AdmobClient(AdSimulation& simulation) : sim(simulation) {}
    AdmobClient(const AdmobClient&) = delete;
    AdmobClient& operator=(const AdmobClient&) = delete;

    void Initialize(std::function<void(const std::vector<AdmobAdapterStatus>&)> onComplete);

    std::shared_ptr<AdmobBannerView> CreateBannerView(const std::string& unit, AdmobAdSize size,
                                                      AdmobAdPosition position);
    using LoadCallback = std::function<void(std::shared_ptr<AdmobFullScreenAd> ad, std::optional<AdmobError> error)>;
    void LoadInterstitial(const std::string& unit, LoadCallback onLoaded) {
        LoadFullScreen(AdFormat::Interstitial, unit, std::move(onLoaded));
    }
    void LoadAppOpen(const std::string& unit, LoadCallback onLoaded) {
        LoadFullScreen(AdFormat::AppOpen, unit, std::move(onLoaded));
    }

    AdSimulation& simulation() { return sim; }
    // The message of an error code.
    static std::string ErrorMessage(int code);
    AdmobAdValue PaidValue(AdFormat f) const;

private:
    void LoadFullScreen(AdFormat f, const std::string& unit, LoadCallback onLoaded);
    AdSimulation& sim;
};

} // namespace platform
