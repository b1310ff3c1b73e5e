// Revenue reports of both networks and the factor the remote switch sets.
#include "tests/ads/ads_world.h"

#include <fstream>

namespace game::test {
namespace {

// Checks how the multiplier text becomes a factor, then follows impressions of both networks to
// the analytics events and to the revenue file in the data directory. A Max impression comes from
// really showing a simulated ad, an AdMob one from calling a banner's paid callback by hand.
// Start-up already produces reports, so the tests clear the recorded events, count the file's
// lines first, or pick the first or last report.
TEST(RevenueFactor, ParsesPlainDecimalsAndCountsEverythingElseAsOne) {
    // The whole text has to be a number: "1.5abc" gives 1, not 1.5. Outer spaces and one sign are
    // accepted, zero and negative values pass through unchanged, and "1e400" falls back to 1
    // because it overflows a double.
    const std::pair<const char*, double> cases[] = {
        {"1", 1},       {"1.5", 1.5}, {" 2 ", 2},   {"+3", 3},   {"-3", -3},    {"0", 0},
        {"1e-3", 1e-3}, {".5", 0.5},  {"1,5", 1},   {"abc", 1},  {"1e400", 1},  {"NaN", 1},
        {"inf", 1},     {"", 1},      {"1 000", 1}, {"0x10", 1}, {"1.5abc", 1}, {"--1", 1},
    };
    for (const auto& [text, factor] : cases)
        EXPECT_NEAR(RevenueFactor(text), factor, 1e-7) << '"' << text << '"';
}

class RevenueTest : public AdsWorld {
protected:
    // Reads the file afresh on each call, one JSON document per line. A file that does not exist
    // yet gives an empty list, while a malformed line throws and fails the test.
    std::vector<nlohmann::json> RevenueLines() {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir.Path() / "ad-revenue.jsonl");
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(RevenueTest, AMaxImpressionIsReportedScaledToBothServicesAndLandsInTheDataDirectory) {
    switches().revenue_multiplier = "1.5";
    platform::AdProfile p = sim().profile();
    p.formats[0][static_cast<int>(platform::AdFormat::Interstitial)].revenue = 0.002;
    sim().SetProfile(p);
    LoadAdsScene();
    Run(3);
    eventParams.clear();
    events.clear();
    ads().ShowInterstitial();
    Run(0.1);
    ASSERT_EQ(EventCount("ad_impression"), 1);
    const auto& params = eventParams[0];
    EXPECT_EQ(params["ad_platform"], "AppLovin");
    EXPECT_EQ(params["ad_unit_name"], "max-inter");
    EXPECT_EQ(params["currency"], "USD");
    EXPECT_NEAR(params["value"].get<double>(), 0.003, 1e-9);
    // The analytics record names the whole unit; the log line shows it masked.
    EXPECT_EQ(events[1], "Max:max-inter");
    EXPECT_EQ(Count("FB_Design_Max:*****nter"), 1);
    const auto reports = RevenueLines();
    ASSERT_FALSE(reports.empty());
    const auto& last = reports.back();
    EXPECT_EQ(last["mediationNetwork"], "ApplovinMax");
    EXPECT_NEAR(last["revenue"].get<double>(), 0.003, 1e-9);
    EXPECT_EQ(last["extra"]["ad_unit"], "max-inter");
    std::ifstream analytics(dir.Path() / "analytics.jsonl");
    EXPECT_TRUE(analytics.good()) << "analytics lines land in the data directory";
}

TEST_F(RevenueTest, AnAdMobImpressionReachesAnalyticsOnlyWithTheDuplicateSwitchButAlwaysTheRevenueClient) {
    LoadAdsScene();
    Run(3);
    const platform::AdmobAdValue value{2500, "EUR"};
    const platform::AdmobResponseInfo adapter{"AdMob Network"};
    for (bool duplicate : {false, true}) {
        switches().Ifsend_admob_duplicate_revenue = duplicate;
        events.clear();
        eventParams.clear();
        const std::size_t before = RevenueLines().size();
        // Reach the private handler through a paid event of a real banner view.
        ads().banner->onPaid(value);
        EXPECT_EQ(EventCount("ad_impression"), duplicate ? 1 : 0);
        if (duplicate) {
            EXPECT_NEAR(eventParams[0]["value"].get<double>(), 0.0025, 1e-12);
            EXPECT_EQ(eventParams[0]["currency"], "EUR");
            EXPECT_EQ(eventParams[0]["ad_format"], "Banner");
        }
        const auto reports = RevenueLines();
        ASSERT_EQ(reports.size(), before + 1);
        EXPECT_NEAR(reports.back()["revenue"].get<double>(), 0.0025, 1e-12);
        EXPECT_EQ(reports.back()["currency"], "USD");
        EXPECT_EQ(reports.back()["mediationNetwork"], "GoogleAdMob");
    }
    (void)adapter;
}

TEST_F(RevenueTest, ANonNumericFactorReportsTheUnscaledRevenue) {
    switches().revenue_multiplier = "1e400";
    LoadAdsScene();
    Run(3);
    for (const auto& params : eventParams)
        if (params.contains("value")) {
            EXPECT_TRUE(std::isfinite(params["value"].get<double>()));
        }
    const auto reports = RevenueLines();
    ASSERT_FALSE(reports.empty());
    EXPECT_NEAR(reports[0]["revenue"].get<double>(),
                sim().Revenue(platform::AdNetwork::Max, platform::AdFormat::Banner), 1e-12);
}

} // namespace
} // namespace game::test
