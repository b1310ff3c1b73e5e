// The ad manager's operations called and read through the runner, on the launch pair of the
// splash (the manager and the remote-config handler alone, every ad filling).
#include "tests/support/scenario_runner.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using test_support::Trace;
using Json = nlohmann::json;

class AdsOperations : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string scene =
            std::string("--scene-file '") + ZADIZU_SOURCE_DIR + "/tests/scenarios/ads_launch.scene.json'";
        exitCode = test_support::RunHeadless(scene, 21, dir.Path(), "ads_operations.json", 1, trace);
    }
    int Logged(const std::string& msg, double from = 0) const {
        return static_cast<int>(
            trace.All("log", [&](const Json& e) { return e["msg"] == msg && e["t"].get<double>() >= from; }).size());
    }
    double Value(const std::string& ref, std::size_t i) const { return trace.ValuesOf(ref).at(i).get<double>(); }
    test_support::TempDir dir{"ads-operations"};
    Trace trace;
    int exitCode = -1;
};

TEST_F(AdsOperations, TheResumeGateAndTheInterstitialStampAnswerThroughTheRunner) {
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(trace.Count("script_error"), 0);
    const std::string gate = "/Ads#Ads_Manager.TimeForAppOpenAds";
    ASSERT_EQ(trace.ValuesOf(gate).size(), 3u);
    EXPECT_NEAR(Value(gate, 0), 6.0, 1e-3);
    EXPECT_NEAR(Value(gate, 1), 6.0, 1e-3) << "half a second later the gate is shut and keeps its stamp";
    EXPECT_NEAR(Value(gate, 2), 12.0, 1e-3) << "six seconds later it opens and stamps the time";
    EXPECT_NEAR(Value("/Ads#Ads_Manager.TimeForInterAds", 0), 12.0, 1e-3);
}

TEST_F(AdsOperations, TheAppOpenCallbacksAndARepeatedStartUpRegisterNoHandlerTwice) {
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(Logged("AppOpen AD is Clicked"), 1);
    EXPECT_EQ(trace.ValuesOf("/Ads#Ads_Manager.OppenApp_Not_Shown"), std::vector<Json>{true});
    EXPECT_EQ(Logged("Initial Max AppLovin"), 2);
    // Banners made again by the repeated set-up: one loaded answer each, one event per answer.
    const auto loaded = trace.All(
        "ad", [](const Json& e) { return e["network"] == "max" && e["format"] == "banner" && e["op"] == "loaded"; });
    const auto shownEvents = trace.All("analytics", [](const Json& e) {
        return e["name"] == "banner_shown_right_dw" || e["name"] == "banner_shown_left_dw";
    });
    EXPECT_GT(loaded.size(), 2u);
    EXPECT_EQ(shownEvents.size(), loaded.size());
    EXPECT_EQ(Logged("MaxBanner1 ad loaded") + Logged("MaxBanner2 ad loaded"), static_cast<int>(loaded.size()));
}

TEST_F(AdsOperations, AnAdMobBannerLoadingFromItsUnitRefusesTheFallbackRequestUntilItAnswers) {
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(trace.ValuesOf("/Ads#Ads_Manager.smallBannerStatus"), (std::vector<Json>{"Loading", "Loaded"}));
    EXPECT_EQ(trace.ValuesOf("/Ads#Ads_Manager.isSmallBannerLoaded"), std::vector<Json>{true});
    EXPECT_EQ(Logged("KV >> Admob:smallBanner: No Request Generated", 16), 1);
    const auto loads = trace.All("ad", [](const Json& e) {
        return e["network"] == "admob" && e["format"] == "banner" && e["op"] == "load" && e["t"].get<double>() >= 16;
    });
    EXPECT_EQ(loads.size(), 1u);
}

TEST_F(AdsOperations, TheAnalyticsHelpersWithSeveralArgumentsTakeThemAsOneArray) {
    ASSERT_EQ(exitCode, 0);
    std::vector<std::string> named;
    for (const auto& e : trace.All("analytics", [](const Json& e) { return e["t"] == 17.0; }))
        named.push_back(e["name"].get<std::string>());
    EXPECT_EQ(named, (std::vector<std::string>{"FB__Mode_1_Level_7", "FB_Run_M_1_L_2_W_3_C_4"}));
}

TEST_F(AdsOperations, TheAdSwitchesReadThroughTheHandlerAndStandAtTheirBuiltInValuesWithoutAFetch) {
    ASSERT_EQ(exitCode, 0);
    const std::string at = "/Firebase#Qor_FirebaseHandler.Qor_AdIDs.";
    EXPECT_EQ(trace.ValuesOf(at + "App_open_count"), std::vector<Json>{2});
    EXPECT_EQ(trace.ValuesOf(at + "isSecondIntersitialShow"), std::vector<Json>{true});
    EXPECT_EQ(trace.ValuesOf(at + "revenue_multiplier"), std::vector<Json>{"1"});
}

} // namespace
