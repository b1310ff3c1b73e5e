// The simulated ad networks: profiles, answers at frame boundaries, forced outcomes, and the
// full-screen ad taking the game to the background.
#include "platform/core/world.h"
#include "platform/services/ad_simulation.h"
#include "platform/services/admob_client.h"
#include "platform/services/max_client.h"
#include "platform/services/service_mailbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Notes the application-pause callbacks the world sends.
class PauseProbe : public Component {
public:
    // Not owned. It must be set before the first pause callback, because OnApplicationPause
    // follows it without a null check.
    std::vector<std::string>* events = nullptr;
    void OnApplicationPause(bool paused) override { events->push_back(paused ? "pause" : "resume"); }
};

// Wires both ad clients to one simulation in one world. Members are initialised in the order they
// are declared, so the mailbox exists before the simulation that takes it, and the simulation
// before the clients.
class AdSim : public ::testing::Test {
protected:
    // The default seed also makes this usable as the default constructor, which TEST_F needs to
    // create the fixture.
    explicit AdSim(std::uint64_t seed = 1)
        : mailbox(world.AddService<ServiceMailbox>(world)), sim(world.AddService<AdSimulation>(world, mailbox, seed)),
          max(world.AddService<MaxClient>(sim)), admob(world.AddService<AdmobClient>(sim)) {
        world.log.SetConsole(false);
        // Turns a simulation event into text such as "max/interstitial show". The code is appended
        // only when the event carries one.
        sim.SetObserver([this](const AdTraceEvent& e) {
            trace.push_back(std::string(AdNetworkName(e.network)) + "/" + std::string(AdFormatName(e.format)) + " " +
                            e.op + (e.code ? " " + std::to_string(*e.code) : ""));
        });
        // The probe writes into the same vector as the ad events, so one comparison can check
        // where pause and resume fall among them.
        world.CreateObject("Probe").AddComponent<PauseProbe>().events = &trace;
    }
    // Advances simulated time by n steps of 1/60 s, so 60 frames make one second without waiting
    // for it.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(1.0f / 60);
    }
    World world;
    ServiceMailbox& mailbox;
    AdSimulation& sim;
    MaxClient& max;
    AdmobClient& admob;
    std::vector<std::string> trace;
};

TEST(AdProfile, ReadsEveryFormatAndRefusesBadValuesWithTheirPointer) {
    std::string error;
    auto good = AdProfile::Parse(nlohmann::json::parse(R"({"watchSeconds": 2, "max": {"interstitial":
        {"fill": 0.25, "latency": 3, "errors": [204, -1001], "revenue": 0.5}}, "comment": "x"})"),
                                 error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->watchSeconds, 2);
    EXPECT_EQ(good->Of(AdNetwork::Max, AdFormat::Interstitial).fillRate, 0.25);
    EXPECT_EQ(good->Of(AdNetwork::Max, AdFormat::Interstitial).errorCodes, (std::vector<int>{204, -1001}));
    EXPECT_EQ(good->Of(AdNetwork::Admob, AdFormat::Banner).fillRate, 1) << "formats left out keep the defaults";

    const std::pair<const char*, const char*> bad[] = {
        {R"([])", ""},
        {R"({"max": {"banner": {"fill": 2}}})", "/max/banner/fill"},
        {R"({"max": {"banner": {"latency": -1}}})", "/max/banner/latency"},
        {R"({"max": {"banner": {"latency": 1e300}}})", "/max/banner/latency"},
        {R"({"max": {"banner": {"errors": []}}})", "/max/banner/errors"},
        {R"({"max": {"banner": {"errors": [18446744073709551615]}}})", "/max/banner/errors"},
        {R"({"max": {"banner": {"errors": [204, 100001]}}})", "/max/banner/errors"},
        {R"({"max": {"banner": {"errors": [-100001]}}})", "/max/banner/errors"},
        {R"({"max": {"popup": {}}})", "/max/popup"},
        {R"({"unity": {}})", "/unity"},
        {R"({"watchSeconds": "long"})", "/watchSeconds"},
        {R"({"admobAdapters": [{"ready": true}]})", "/admobAdapters/0"},
    };
    for (const auto& [text, pointer] : bad) {
        error.clear();
        EXPECT_FALSE(AdProfile::Parse(nlohmann::json::parse(text), error)) << text;
        EXPECT_EQ(error.rfind(std::string(pointer) + ":", 0), 0u) << text << " -> " << error;
    }
}

TEST_F(AdSim, AnswersArriveAtAFrameBoundaryAfterTheLatencyNeverInsideTheCall) {
    bool loaded = false;
    max.interstitial.onLoaded = [&](const std::string&, const MaxAdInfo&) { loaded = true; };
    max.LoadInterstitial("inter");
    EXPECT_FALSE(loaded) << "not inside the caller's call";
    Frames(29); // the default latency is 0.5 s
    EXPECT_FALSE(loaded);
    // The 29 frames before make about 0.483 s and these two bring it to about 0.517 s. Staying a
    // frame away from 0.5 s on both sides keeps float rounding of the step from deciding the
    // result.
    Frames(2);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(max.IsInterstitialReady("inter"));
}

TEST_F(AdSim, AShownFullScreenAdSendsTheGameToTheBackgroundAndBackAfterItsDismissal) {
    max.interstitial.onHidden = [&](const std::string&, const MaxAdInfo&) { trace.push_back("hidden callback"); };
    max.LoadInterstitial("inter");
    Frames(40);
    // Drops the events of the load, so that the expected list can begin with the show.
    trace.clear();
    max.ShowInterstitial("inter");
    EXPECT_FALSE(max.IsInterstitialReady("inter")) << "showing spends the ad";
    // The show takes effect at a frame boundary too, so one step is needed before showing() can be
    // true.
    Frames(1);
    ASSERT_TRUE(sim.showing());
    // Runs for the whole watch time, plus two frames for the dismissal and its callbacks to come
    // through.
    Frames(static_cast<int>(sim.profile().watchSeconds * 60) + 2);
    EXPECT_FALSE(sim.showing());
    // The order is the point: the game is paused after the ad is up, and the hidden callback runs
    // before the resume, while the game still counts as in the background.
    const std::vector<std::string> expected{"max/interstitial show",
                                            "max/interstitial shown",
                                            "max/interstitial paid",
                                            "pause",
                                            "max/interstitial dismissed",
                                            "hidden callback",
                                            "resume"};
    EXPECT_EQ(trace, expected);
}

TEST_F(AdSim, ForcedOutcomesApplyToTheNextLoadOrShowOfThePlacementOnly) {
    std::vector<int> failures;
    int rewards = 0, clicks = 0;
    max.rewarded.onLoadFailed = [&](const std::string&, const MaxErrorInfo& e) { failures.push_back(e.code); };
    max.rewarded.onReceivedReward = [&](const std::string&, const MaxAdInfo&) { ++rewards; };
    max.rewarded.onClicked = [&](const std::string&, const MaxAdInfo&) { ++clicks; };
    // The forced failure is used up by the first load, which must report the given code. The
    // second load, with nothing forced, fills.
    sim.Force(AdNetwork::Max, AdFormat::Rewarded, ForcedAdOutcome::LoadFails, -1001);
    max.LoadRewardedAd("rv");
    Frames(40);
    EXPECT_EQ(failures, std::vector<int>{-1001});
    max.LoadRewardedAd("rv");
    Frames(40);
    ASSERT_TRUE(max.IsRewardedAdReady("rv")) << "the next load draws as usual";

    // Closed early: no reward.
    sim.Force(AdNetwork::Max, AdFormat::Rewarded, ForcedAdOutcome::Close);
    max.ShowRewardedAd("rv");
    Frames(3);
    EXPECT_FALSE(sim.showing());
    EXPECT_EQ(rewards, 0);

    // Clicked, then watched to its end: one reward.
    max.LoadRewardedAd("rv");
    // The early close spent the previous ad, so another has to be loaded before the next show.
    Frames(40);
    sim.Force(AdNetwork::Max, AdFormat::Rewarded, ForcedAdOutcome::Click);
    max.ShowRewardedAd("rv");
    // 360 frames are six seconds, which must cover the watch time for the reward to arrive.
    Frames(60 * 6);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdSim, ADisplayFailureOrASecondAdOnTopNeverSendsTheGameToTheBackground) {
    admob.LoadInterstitial("a", [&](std::shared_ptr<AdmobFullScreenAd> ad, std::optional<AdmobError>) {
        ad->onFailedToShow = [&](const AdmobError& e) { trace.push_back("failed " + std::to_string(e.code)); };
        // Forced from inside the load callback and before Show, since it applies to the next show
        // of that placement.
        sim.Force(AdNetwork::Admob, AdFormat::Interstitial, ForcedAdOutcome::DisplayFails);
        ad->Show();
    });
    Frames(120);
    for (const auto& e : trace)
        EXPECT_TRUE(e != "pause" && e != "resume") << e;
    // Without this the loop above would also pass if the ad had never been loaded or shown.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "failed -1"), trace.end());
}

TEST_F(AdSim, TheSameSeedDrawsTheSameFills) {
    AdProfile p;
    for (auto& network : p.formats)
        for (auto& f : network)
            f.fillRate = 0.5;
    // Builds a new world and simulation for each call, so the seed is the one thing that differs
    // between runs. DrawLoad is asked directly, with no frames stepped, and each of the 32 draws
    // adds a '1' or '0'.
    auto draws = [&](std::uint64_t seed) {
        World w;
        auto& box = w.AddService<ServiceMailbox>(w);
        AdSimulation s(w, box, seed);
        s.SetProfile(p);
        std::string out;
        for (int i = 0; i < 32; ++i)
            out += s.DrawLoad(AdNetwork::Max, AdFormat::Banner).filled ? '1' : '0';
        return out;
    };
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
    // With a fill rate of 0.5 both results must turn up. A constant string would make the
    // comparison of equal seeds meaningless.
    EXPECT_NE(draws(7).find('1'), std::string::npos);
    EXPECT_NE(draws(7).find('0'), std::string::npos);
}

TEST(AdIdentifiers, AreMaskedButForTheirLastFourCharacters) {
    // The identifier has 20 characters, so 16 become stars and the last four stay readable.
    EXPECT_EQ(MaskIdentifier("ca-app-pub-1234/5678"), "****************5678");
    // With four characters or fewer, keeping the last four would show the whole identifier, so
    // here everything is masked.
    EXPECT_EQ(MaskIdentifier("abcd"), "****");
    EXPECT_EQ(MaskIdentifier(""), "");
}

} // namespace
} // namespace platform
