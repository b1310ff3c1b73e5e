// The analytics and remote-config handler: its one-way start-up, the remote document reaching
// the switches, and the event helpers' names.
#include "tests/ads/ads_world.h"

#include "platform/services/remote_config.h"
#include "tests/support/quiet_world.h"
#include "tests/support/temp_dir.h"

#include <httplib.h>

#include <fstream>
#include <memory>
#include <thread>

namespace game::test {
namespace {

class FirebaseHandlerTest : public AdsWorld {
protected:
    Qor_FirebaseHandler& handler() { return *Qor_FirebaseHandler::Of(*world); }
};

// A remote-config document on 127.0.0.1, served on its own thread.
class Served {
public:
    // Returns only once the server is running, so a fetch started right afterwards finds it
    // listening. The pattern matches whatever path is asked for and answers with the same body.
    explicit Served(std::string body) : text(std::move(body)) {
        server.Get(".*",
                   [this](const httplib::Request&, httplib::Response& r) { r.set_content(text, "application/json"); });
        // Binding happens here rather than on the thread, so the port is known before Url() can be
        // called. The system picks a free one, which keeps parallel test runs apart.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Also keeps a short-lived object from calling stop() before the listening loop has begun,
        // which could leave join() waiting.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes the listening call return, and only then can join() finish. Destroying a thread
    // that is still joinable would end the process.
    ~Served() {
        server.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/remote.json"; }

private:
    // Written before the server thread starts and not changed afterwards, so the request callback
    // reads it without a lock.
    std::string text;
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

TEST_F(FirebaseHandlerTest, TheRemoteDocumentOverwritesTheSwitchesAndKeysItLacksTakeTheRemoteDefaults) {
    Served doc(R"({"Morva_App_open_count": 3, "Morva_IfUseMRec": false, "Morva_revenue_multiplier": "1.5",
                   "Morva_isFirstIntersitialMax": true, "Morva_idle_ad_time": 90, "Morva_restart_Count": 4,
                   "Morva_AppOpenAfterRewardedOccurance": 0})");
    world->Require<platform::RemoteConfig>().SetAddress(doc.Url());
    LoadAdsScene();
    EXPECT_TRUE(switches().isSecondIntersitialShow) << "built-in until the values arrive";
    Run(3);
    EXPECT_TRUE(AdsContext::Of(*world).fetchDataComplete);
    EXPECT_EQ(switches().App_open_count, 3);
    EXPECT_FALSE(switches().IfUseMRec);
    EXPECT_EQ(switches().revenue_multiplier, "1.5");
    EXPECT_EQ(switches().idleAdTime, 90);
    EXPECT_EQ(switches().restartCount, 4);
    EXPECT_EQ(switches().AppOpenAfterRewardedOccurance, 0);
    EXPECT_TRUE(switches().isFirstIntersitialMax);
    // Keys the document lacks take the remote defaults, which differ from the built-in ones.
    EXPECT_FALSE(switches().isSecondIntersitialShow);
    EXPECT_FALSE(switches().isIAPCrossIntersitialShow);
    EXPECT_TRUE(switches().isThirdIntersitialShow);
    EXPECT_FALSE(switches().isSkipIntersitialMax);
    EXPECT_TRUE(switches().isGunAdReward);
    const std::string order[] = {"KV >> Fetch completed successfully!",
                                 "KV >> RemoteConfig ActivateAsync completed.",
                                 "KV >> StoreRemoteValues() called. Init=True, Fetch=True",
                                 "KV >> RemoteConfig Values Loaded:",
                                 "  IfUseMRec                     = False",
                                 "  isFirstIntersitialShow     = True"};
    std::size_t at = 0;
    for (const auto& line : order) {
        while (at < lines.size() && lines[at].msg != line)
            ++at;
        EXPECT_LT(at, lines.size()) << "missing or out of order: " << line;
    }
}

TEST_F(FirebaseHandlerTest, TwoWorldsInOneProcessKeepTheirOwnSwitchesManagerAndHandler) {
    Served first(R"({"Morva_App_open_count": 3, "Morva_IfUseMRec": false})");
    Served second(R"({"Morva_App_open_count": 1})");
    world->Require<platform::RemoteConfig>().SetAddress(first.Url());
    LoadAdsScene();
    // A second world of the game beside the first, with its own data folder and the same scene.
    test_support::TempDir otherDir;
    std::string error;
    std::unique_ptr<platform::World> other = test_support::OpenQuietWorld(otherDir.Path(), error);
    ASSERT_TRUE(other) << error;
    other->Require<platform::RemoteConfig>().SetAddress(second.Url());
    auto& otherScenes = other->Require<platform::SceneManager>();
    std::ofstream(otherDir.Path() / "ads.scene.json") << AdsSceneText();
    ASSERT_TRUE(otherScenes.LoadSceneNow(otherScenes.AddSceneFile(otherDir.Path() / "ads.scene.json"), nullptr));
    ASSERT_NE(Ads_Manager::Of(*other), nullptr);
    EXPECT_NE(Ads_Manager::Of(*other), Ads_Manager::Of(*world));
    EXPECT_NE(Qor_FirebaseHandler::Of(*other), Qor_FirebaseHandler::Of(*world));

    // The runner's name for a switch, read on each world's own handler.
    const auto runnerReads = [](platform::World& w, const char* name) {
        Qor_FirebaseHandler& h = *Qor_FirebaseHandler::Of(w);
        return h.type()->FindField(std::string("Qor_AdIDs.") + name)->get(h);
    };
    Run(3); // only the first world runs: its fetch lands there alone
    ASSERT_TRUE(AdsContext::Of(*world).fetchDataComplete);
    EXPECT_EQ(switches().App_open_count, 3);
    EXPECT_EQ(runnerReads(*world, "IfUseMRec"), false);
    EXPECT_FALSE(AdsContext::Of(*other).fetchDataComplete);
    EXPECT_EQ(Qor_AdIDs::Of(*other).App_open_count, 2) << "built in";
    EXPECT_EQ(runnerReads(*other, "IfUseMRec"), true);
    EXPECT_TRUE(Qor_AdIDs::Of(*other).isSecondIntersitialShow);

    // The second world's own fetch, later, leaves the first world's values as they were.
    for (int i = 0; i < 180; ++i)
        other->Step(1.0f / 60);
    ASSERT_TRUE(AdsContext::Of(*other).fetchDataComplete);
    EXPECT_EQ(Qor_AdIDs::Of(*other).App_open_count, 1);
    EXPECT_EQ(runnerReads(*other, "IfUseMRec"), true) << "the remote default, not the first world's value";
    EXPECT_EQ(switches().App_open_count, 3);
    EXPECT_EQ(runnerReads(*world, "IfUseMRec"), false);
}

TEST_F(FirebaseHandlerTest, ABadDocumentActivatesNothingAndTheBuiltInSwitchesStand) {
    Served doc(R"({"Morva_App_open_count": "three"})");
    world->Require<platform::RemoteConfig>().SetAddress(doc.Url());
    LoadAdsScene();
    Run(3);
    EXPECT_FALSE(AdsContext::Of(*world).fetchDataComplete);
    EXPECT_EQ(switches().App_open_count, 2);
    EXPECT_TRUE(switches().isSecondIntersitialShow);
    EXPECT_EQ(Count("KV >> Fetch encountered an error."), 1);
}

TEST_F(FirebaseHandlerTest, OfflineTheFetchFailsWithItsReasonAndTheBuiltInSwitchesStand) {
    Served doc(R"({"Morva_App_open_count": 3, "Morva_IfUseMRec": false})");
    world->Require<platform::RemoteConfig>().SetAddress(doc.Url());
    device().SetReachability(platform::NetworkReachability::NotReachable);
    LoadAdsScene();
    Run(3);
    EXPECT_FALSE(AdsContext::Of(*world).fetchDataComplete);
    EXPECT_EQ(switches().App_open_count, 2);
    EXPECT_TRUE(switches().IfUseMRec);
    EXPECT_EQ(Count("remote config: fetch failed: the device is offline"), 1);
    EXPECT_EQ(Count("KV >> Fetch encountered an error."), 1);
    // Analytics is on all the same: its events are handed over and wait for the network.
    ASSERT_TRUE(handler().firebaseInitialized);
    events.clear();
    handler().DesignEvent("Shop");
    EXPECT_EQ(events, std::vector<std::string>{"Shop"});
}

TEST_F(FirebaseHandlerTest, StoringBeforeTheDefaultsAndTheFetchAreConfirmedChangesNothing) {
    LoadAdsScene();
    switches().IfUseMRec = true;
    AdsContext::Of(*world).fetchDataComplete = false;
    handler().StoreRemoteValues();
    EXPECT_EQ(Count("KV >> StoreRemoteValues() called. Init=False, Fetch=False"), 1);
    EXPECT_EQ(Count("KV >> Either Firebase isn't initialized or FetchDataComplete is false."), 1);
    EXPECT_TRUE(switches().isSecondIntersitialShow);
    EXPECT_TRUE(switches().IfUseMRec);
}

TEST_F(FirebaseHandlerTest, EventHelpersLogTheirExactNamesOnlyOnceAnalyticsIsOn) {
    LoadAdsScene();
    handler().DesignEvent("banner_shown_left_dw");
    EXPECT_TRUE(events.empty()) << "silent before analytics is switched on";
    Run(1);
    ASSERT_TRUE(handler().firebaseInitialized);
    // Drops what start-up itself logged, so that the comparison below can cover the whole list,
    // including order and extra events.
    events.clear();
    lines.clear();
    handler().DesignEvent("banner_shown_left_dw");
    handler().LogEventPlay("night");
    handler().Analytics_DesignEvent("Shop");
    handler().Analytics_ProgressionEvent_Mode("World", 2);
    handler().Analytics_ProgressionEvent_Level(1, 7);
    handler().Analytics_ProgressionEvent_GamePlay("Cat", 3, 4);
    handler().Analytics_ProgressionEvent_StartWorking("Start", 1, 2);
    handler().Analytics_ProgressionEvent_CheckPoint("Run", 1, 2, 3, 4);
    const std::vector<std::string> names{"banner_shown_left_dw",
                                         "night",
                                         "FB_Shop",
                                         "FB_World2",
                                         "FB__Mode_1_Level_7",
                                         "FB_CatCharacter3Skin4",
                                         "FB_Start_Mode_1_Level_2",
                                         "FB_Run_M_1_L_2_W_3_C_4"};
    EXPECT_EQ(events, names);
    // The first two helpers send the bare name to analytics and put their prefix only in the log
    // line, unlike the others, whose event name carries FB_ itself.
    EXPECT_EQ(Count("FB_Design_banner_shown_left_dw"), 1);
    EXPECT_EQ(Count("FB_Play_night"), 1);
    EXPECT_EQ(Count("FB_Run_M_1_L_2_W_3_C_4"), 1);
}

TEST_F(FirebaseHandlerTest, UnavailableDependenciesKeepAnalyticsOffForTheLaunch) {
    world->Require<platform::Analytics>().SetDependencyStatus(platform::DependencyStatus::UnavailableMissing);
    LoadAdsScene();
    Run(2);
    EXPECT_EQ(Count("KV >> Could not resolve all Firebase dependencies: UnavailableMissing"), 1);
    EXPECT_FALSE(handler().firebaseInitialized);
    EXPECT_FALSE(handler().isFirebaseRemoteConfigInit);
    handler().DesignEvent("banner_shown_left_dw");
    EXPECT_EQ(EventCount("banner_shown_left_dw"), 0);
}

} // namespace
} // namespace game::test
