#pragma once

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/world.h"

#include <nlohmann/json.hpp>

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ServiceMailbox;

// The two ad networks the game is built against, and the ad formats they serve.
enum class AdNetwork { Max, Admob };
enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };
inline constexpr std::size_t AD_NETWORK_COUNT = 2;
inline constexpr std::size_t AD_FORMAT_COUNT = 5;
// Error codes of failed loads, in a profile or forced by a script, lie within -this..this.
inline constexpr std::int64_t MAX_AD_ERROR_CODE = 100000;
// "max", "admob"; "banner", "mrec", "interstitial", "rewarded", "app_open".
std::string_view AdNetworkName(AdNetwork n);
std::string_view AdFormatName(AdFormat f);
std::optional<AdNetwork> AdNetworkFromName(std::string_view name);
std::optional<AdFormat> AdFormatFromName(std::string_view name);
bool IsFullScreen(AdFormat f);

// How one format of one network behaves in the simulation.
struct AdFormatProfile {
    double fillRate = 1;              // 0..1: the share of loads that get an ad
    double latency = 0.5;             // seconds (unscaled) from a load to its answer
    std::vector<int> errorCodes{204}; // codes of failed loads, drawn evenly
    double revenue = 0.001;           // US dollars per impression
};

// The whole simulation: every format of both networks, how long a shown full-screen ad runs
// before it closes by itself (headless) and how long a rewarded video must be watched before
// it may be closed with its reward, how often a loaded banner refreshes, the answer of the
// analytics dependency check and the adapters the second network reports.
struct AdProfile {
    std::array<std::array<AdFormatProfile, AD_FORMAT_COUNT>, AD_NETWORK_COUNT> formats{};
    double watchSeconds = 5;
    double rewardedSeconds = 5;
    double bannerRefreshSeconds = 30; // 0: banners never refresh
    std::string dependencyStatus = "Available";
    struct Adapter {
        std::string className;
        bool ready = true;
        std::string description;
    };
    std::vector<Adapter> admobAdapters{{"com.google.android.gms.ads.MobileAds", true, "Ready"}};

    const AdFormatProfile& Of(AdNetwork n, AdFormat f) const {
        return formats[static_cast<std::size_t>(n)][static_cast<std::size_t>(f)];
    }
    // Reads a profile document; on a problem returns nullopt with error naming the JSON
    // pointer and what is wrong. Keys left out keep the defaults above.
    static std::optional<AdProfile> Parse(const nlohmann::json& doc, std::string& error);
    static std::optional<AdProfile> Load(const std::filesystem::path& file, std::string& error);
};

// What the runner can force for the next load or show of a placement.
enum class ForcedAdOutcome { LoadFails, DisplayFails, Click, Close, Reward };
std::optional<ForcedAdOutcome> ForcedAdOutcomeFromName(std::string_view name);

// One line of the ad trace: op is load, loaded, failed, show, shown, clicked, dismissed,
// reward or paid. The unit identifier is masked (configuration is never logged in full).
struct AdTraceEvent {
    AdNetwork network;
    AdFormat format;
    std::string unit;
    std::string op;
    std::optional<int> code;
    std::optional<double> revenue;
};

// Masks an identifier for logs and traces: the last four characters stay, the rest become '*'
// ("ca-app-pub-123/456789" -> "****************6789"); four characters or fewer are all masked.
std::string MaskIdentifier(std::string_view id);
// An analytics event name as logs and traces show it: the design event of a paid MAX
// interstitial names its ad unit ("Max:" + identifier), which is masked there; the analytics
// record itself keeps the whole name. Other names are returned as they are.
std::string MaskEventName(std::string_view name);

// The simulated outside world of both ad networks: decides every load (fill, latency, error
// code) from the profile and its own random numbers, seeded with the run (so the same seed
// gives the same ads and touches none of the game's random numbers), applies outcomes forced
// by the runner, and keeps the full-screen ad on screen until it is closed: by the player
// (desktop), or by itself after the profile's watch time (autoClose, headless). While a
// full-screen ad is up the game is in the background, as on a phone: sound paused, game time
// stopped and the application-pause callback sent when it appears; the resume callback follows
// the network's dismissal callbacks, and the game's own return handling brings sound and time
// back.
class AdSimulation : public WorldService {
public:
    AdSimulation(World& owner, ServiceMailbox& mailbox, std::uint64_t seed);

    const AdProfile& profile() const { return settings; }
    void SetProfile(AdProfile p) { settings = std::move(p); }
    void SetAutoClose(bool value) { autoClose = value; }
    bool autoCloses() const { return autoClose; }
    ServiceMailbox& mailbox() { return box; }
    World& owner() { return world; }

    // The runner's verb: the next load (LoadFails, with its code) or show (the others) of the
    // placement gets this outcome instead of a drawn one.
    void Force(AdNetwork n, AdFormat f, ForcedAdOutcome outcome, int code = 204);

    struct LoadDraw {
        bool filled = true;
        int code = 0;
        double latency = 0;
    };
    // Decides one load of the placement.
    LoadDraw DrawLoad(AdNetwork n, AdFormat f);
    // The forced show outcome waiting for this placement, if any (taken).
    std::optional<ForcedAdOutcome> TakeShowOutcome(AdNetwork n, AdFormat f);
    double Revenue(AdNetwork n, AdFormat f) const { return settings.Of(n, f).revenue; }

    // ---- the full-screen ad on screen ----
    struct FullScreen {
        AdNetwork network = AdNetwork::Max;
        AdFormat format = AdFormat::Interstitial;
        std::string unit; // the configured identifier (traced masked)
        // The network's answers, each at a frame boundary.
        std::function<void()> onDisplayed;
        std::function<void(int code)> onDisplayFailed;
        std::function<void()> onClicked;
        std::function<void()> onReward; // a rewarded video watched to its end
        std::function<void()> onClosed;
        double shownAt = 0;
        std::optional<ForcedAdOutcome> forced;
    };
    // Error code of a show while another full-screen ad is up.
    static constexpr int ALREADY_SHOWING = -23;
    // Asks to put a full-screen ad up: at the next frame boundary it appears (or fails to
    // display, when forced so or when another one is up) and the game goes to the background.
    void Present(FullScreen ad);
    const FullScreen* showing() const { return current ? &*current : nullptr; }
    // Seconds the ad on screen has run (unscaled).
    double ShowingFor() const;
    // Whether the rewarded video on screen has run long enough to pay its reward.
    bool RewardDue() const;
    // The player closes the ad on screen (desktop close button, or the runner's forced close).
    void CloseShowing();
    // The player taps the ad on screen.
    void ClickShowing();

    // ---- banners and medium rectangles on screen, for the desktop to draw ----
    struct Placard {
        AdNetwork network;
        AdFormat format;
        std::string label;  // masked unit
        std::string anchor; // "TopLeft", "TopCenter", ... "BottomRight", "Centered", "Top", "Bottom"
        Vec2 size;          // reference-canvas pixels
        bool visible = false;
    };
    // A placement keeps its placard under a key of its own (one per banner view).
    void SetPlacard(const void* key, Placard p);
    void RemovePlacard(const void* key);
    std::vector<Placard> VisiblePlacards() const;

    // ---- trace ----
    using Observer = std::function<void(const AdTraceEvent&)>;
    void SetObserver(Observer o) { observer = std::move(o); }
    void Trace(AdNetwork n, AdFormat f, std::string_view unit, std::string op, std::optional<int> code = {},
               std::optional<double> revenue = {});

    // Closes an ad whose watch time is over (auto close), or one the runner forced closed.
    void AfterLateUpdate() override;

private:
    void Finish(bool earned);

    World& world;
    ServiceMailbox& box;
    AdProfile settings;
    Random random;
    bool autoClose = true;
    std::map<std::pair<int, int>, std::deque<std::pair<ForcedAdOutcome, int>>> forcedLoads, forcedShows;
    std::optional<FullScreen> current;
    std::map<const void*, Placard> placards;
    Observer observer;
};

} // namespace platform
