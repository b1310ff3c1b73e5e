// A launch from the splash through the menus and the intro's skip into a night in the supermarket, with the ad
// manager the splash brings: the launch's app-open ads (the first closed early), the ad
// breaks' interstitials filling, failing to display and falling back to the other network, the
// app-open bursts after them, and after every ad the game running again and the player walking
// on.
#include "tests/support/scenario_runner.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using test_support::Trace;
using Json = nlohmann::json;

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class AdsNight : public ::testing::Test {
protected:
    void SetUp() override {
        // No scene named: the run starts on the splash, as the game does.
        exitCode = test_support::RunHeadless("", 290, dir.Path(), "ads_night.json", 1, trace);
    }
    std::vector<Json> Ads(const std::string& network, const std::string& format, const std::string& op) const {
        return trace.All(
            "ad", [&](const Json& e) { return e["network"] == network && e["format"] == format && e["op"] == op; });
    }
    test_support::TempDir dir{"ads-night"};
    Trace trace;
    int exitCode = -1;
};

TEST_F(AdsNight, EveryAdBreakEndsWithTheGameRunningAndThePlayerWalkingOn) {
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(trace.Count("script_error"), 0);
    std::vector<std::string> scenes;
    for (const auto& e : trace.All("scene"))
        scenes.push_back(e["name"].get<std::string>());
    ASSERT_EQ(scenes, (std::vector<std::string>{"Splash", "MainMenu", "CutScene", "GamePlayTZ"}));
    // The manager and the handler came from the splash and stayed.
    EXPECT_TRUE(
        trace.All("destroy", [](const Json& e) { return e["path"] == "/Ads" || e["path"] == "/Firebase"; }).empty());

    // The intro's skip shows the skip slot's MAX interstitial; the first break's fills too; the
    // second fails to display; the third finds MAX still empty after its back-off and AdMob
    // shows instead.
    const auto skip = trace.All("click", [](const Json& e) { return e["path"] == "/Canvas/SkipBtn"; });
    ASSERT_EQ(skip.size(), 1u);
    EXPECT_TRUE(skip[0]["handled"].get<bool>());
    EXPECT_EQ(Ads("max", "interstitial", "shown").size(), 2u);
    EXPECT_EQ(Ads("max", "interstitial", "shown").front()["t"], skip[0]["t"]);
    EXPECT_EQ(Ads("max", "interstitial", "failed").front()["code"], -1);
    EXPECT_GE(Ads("max", "interstitial", "failed").size(), 6u);
    EXPECT_EQ(Ads("admob", "interstitial", "shown").size(), 1u);
    // The player closes the launch's first app-open ad early; the burst goes on with the second.
    EXPECT_NEAR(Ads("admob", "app_open", "dismissed").front()["t"].get<double>(), 5, 0.02);
    // The launch burst and the bursts after each shown interstitial.
    EXPECT_EQ(Ads("admob", "app_open", "shown").size(), 8u);

    // Every ad that went up came down, and game time ran again after each.
    const auto shown = trace.All("ad", [](const Json& e) { return e["op"] == "shown"; });
    const auto dismissed = trace.All("ad", [](const Json& e) { return e["op"] == "dismissed"; });
    EXPECT_EQ(shown.size(), dismissed.size());
    for (const auto& d : dismissed) {
        const double t = d["t"].get<double>();
        const auto resumed = trace.All("timescale", [t](const Json& e) {
            return e["value"] == 1.0 && e["t"].get<double>() >= t && e["t"].get<double>() < t + 0.5;
        });
        EXPECT_FALSE(resumed.empty()) << "no time after the ad dismissed at " << t;
    }
    const auto scales = trace.All("timescale");
    ASSERT_FALSE(scales.empty());
    EXPECT_EQ(scales.back()["value"], 1.0) << "the run ends with the game running";

    // The pause panel keeps the medium rectangle up while it is shown.
    const auto logs = trace.All("log");
    auto at = [&](const char* msg) {
        for (const auto& e : logs)
            if (e["msg"] == msg) return e["t"].get<double>();
        return -1.0;
    };
    const auto pause = trace.All("click", [](const Json& e) { return e["path"] == "/Canvas/PauseButton"; });
    const auto resume =
        trace.All("click", [](const Json& e) { return e["path"] == "/Canvas/PausePanel/ResumeButton"; });
    ASSERT_EQ(pause.size(), 1u);
    ASSERT_EQ(resume.size(), 1u);
    EXPECT_NEAR(at("Show MRec AppLovin"), pause[0]["t"].get<double>(), 0.02);
    EXPECT_NEAR(at("Hide MRec AppLovin"), resume[0]["t"].get<double>(), 0.02);

    // The player walked after each ad break (and after going offline and back).
    const auto positions = trace.ValuesOf("/Player#Transform.position");
    ASSERT_EQ(positions.size(), 5u);
    for (std::size_t i = 1; i < positions.size(); ++i)
        EXPECT_NE(positions[i], positions[i - 1]) << "the player did not move after ad break " << i;
}

TEST_F(AdsNight, ImpressionsLandInTheDataDirectoryAndIdentifiersAreNeverLoggedInFull) {
    ASSERT_EQ(exitCode, 0);
    const std::string analytics = ReadAll(dir.Path() / "analytics.jsonl");
    const std::string revenue = ReadAll(dir.Path() / "ad-revenue.jsonl");
    EXPECT_NE(analytics.find("\"ad_impression\""), std::string::npos);
    EXPECT_NE(analytics.find("\"interstitial_shown_max_dw\""), std::string::npos);
    // The design event of a paid MAX interstitial names its unit in full there, and only there.
    EXPECT_NE(analytics.find("\"Max:max-interstitial\""), std::string::npos);
    EXPECT_NE(revenue.find("\"GoogleAdMob\""), std::string::npos);
    EXPECT_NE(revenue.find("\"ApplovinMax\""), std::string::npos);
    const std::string traceText = ReadAll(dir.Path() / "trace-1.jsonl");
    const std::string logText = ReadAll(dir.Path() / "zadizu.log");
    for (const char* id : {"sdk-key-for-tests-0001", "max-interstitial", "max-banner-right", "max-mrec",
                           "ca-interstitial", "ca-app-open-1", "ca-banner-left", "ca-app-test~0001"}) {
        EXPECT_EQ(traceText.find(id), std::string::npos) << id << " in the trace";
        EXPECT_EQ(logText.find(id), std::string::npos) << id << " in the log";
    }
}

} // namespace
