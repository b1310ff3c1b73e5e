#pragma once

#include "ads/AdsContext.h"
#include "ads/Ads_Manager.h"
#include "ads/Qor_AdIDs.h"
#include "ads/Qor_FirebaseHandler.h"
#include "platform/services/ad_simulation.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/services/max_client.h"
#include "tests/support/game_world.h"

#include <string>
#include <string_view>
#include <vector>

namespace game::test {

// A world with the ad manager and the remote-config handler of the first scene, on the
// simulated networks. Every ad fills unless the test changes the profile first; log lines and
// analytics events are kept with the unscaled time they came at.
class AdsWorld : public test_support::GameWorld {
protected:
    AdsWorld() : GameWorld(1.0f / 60) { OpenWorld(); }
    // The world goes first: it logs into `lines` while it is torn down.
    ~AdsWorld() override { CloseWorld(); }

    struct Line {
        double t;
        std::string msg;
    };

    platform::AdSimulation& sim() { return world->Require<platform::AdSimulation>(); }
    platform::MaxClient& max() { return world->Require<platform::MaxClient>(); }
    platform::Device& device() { return world->Require<platform::Device>(); }
    Ads_Manager& ads() { return *Ads_Manager::Of(*world); }
    // The world's switches: each test's world starts from the built-in ones.
    Qor_AdIDs& switches() { return Qor_AdIDs::Of(*world); }
    double Now() const { return world->time().unscaledTimeExact(); }

    // The first scene's ad objects; extra objects (JSON, each with a leading comma) join them.
    static std::string AdsSceneText(const std::string& extraObjects = "", const std::string& managerFields = "") {
        return R"({ "name": "AdsTest", "objects": [
            { "name": "Firebase", "components": [ { "type": "Qor_FirebaseHandler" } ] },
            { "name": "Ads", "components": [ { "type": "Ads_Manager", "MaxSdkKey": "max-key-123456",
                "LovinBanner": "max-banner-1", "LovinBanner2": "max-banner-2", "LovinMRec": "max-mrec",
                "LovinInterstitial": "max-inter", "LovinRewarded": "max-rewarded", "LovinAppOpen": "max-appopen",
                "ADMOB_ID": { "ADMOB_BANNER_AD_ID": "ca-banner-1", "ADMOB_BANNER2_AD_ID": "ca-banner-2",
                  "ADMOB_INTERTITIAL_AD_ID": "ca-inter", "ADMOB_AppOpen_AD_ID": "ca-open-1",
                  "ADMOB_AppOpen_AD_ID2": "ca-open-2", "ADMOB_AppOpen_AD_ID3": "ca-open-3" })" +
               managerFields + R"( } ] })" + extraObjects + R"(
        ] })";
    }
    // Loads the scene; extra objects (JSON, each with a leading comma) join it.
    void LoadAdsScene(const std::string& extraObjects = "", const std::string& managerFields = "") {
        // The world, not the fixture's handle to it: lines come while the world is torn down too.
        platform::World* w = world.get();
        world->log.AddSink([this, w](platform::LogLevel, std::string_view msg) {
            lines.push_back({w->time().unscaledTimeExact(), std::string(msg)});
        });
        world->Require<platform::Analytics>().SetObserver(
            [this](const std::string& name, const nlohmann::ordered_json& params) {
                events.push_back(name);
                eventParams.push_back(params);
            });
        std::vector<platform::SceneProblem> problems;
        if (!LoadInlineScene(AdsSceneText(extraObjects, managerFields), &problems)) {
            std::string all;
            for (const auto& p : problems)
                all += p.ToString() + "\n";
            throw std::runtime_error("the ads scene does not load:\n" + all);
        }
    }
    // Every format of both networks fills (or not) with this latency.
    void SetFill(double fill, double latency = 0.5) {
        platform::AdProfile p = sim().profile();
        for (auto& network : p.formats)
            for (auto& f : network) {
                f.fillRate = fill;
                f.latency = latency;
            }
        sim().SetProfile(p);
    }
    void SetFill(platform::AdNetwork n, platform::AdFormat f, double fill) {
        platform::AdProfile p = sim().profile();
        p.formats[static_cast<std::size_t>(n)][static_cast<std::size_t>(f)].fillRate = fill;
        sim().SetProfile(p);
    }

    int Count(std::string_view msg) const {
        int n = 0;
        for (const auto& l : lines)
            n += l.msg == msg;
        return n;
    }
    // Times of the lines that begin with msg.
    std::vector<double> TimesOf(std::string_view msg) const {
        std::vector<double> out;
        for (const auto& l : lines)
            if (l.msg.rfind(msg, 0) == 0) out.push_back(l.t);
        return out;
    }
    int EventCount(std::string_view name) const {
        int n = 0;
        for (const auto& e : events)
            n += e == name;
        return n;
    }

    std::vector<Line> lines;
    std::vector<std::string> events;
    std::vector<nlohmann::ordered_json> eventParams;
};

} // namespace game::test
