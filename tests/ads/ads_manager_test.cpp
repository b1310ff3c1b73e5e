// The ad manager over both simulated networks: banners, interstitials, rewarded videos, the
// app-open policy and the manager's life across scenes.
#include "tests/ads/ads_world.h"

#include "platform/audio/audio_system.h"
#include "platform/services/remote_config.h"

#include <cmath>

namespace game::test {
namespace {

using platform::AdFormat;
using platform::AdNetwork;
using platform::ForcedAdOutcome;

// No first-launch burst unless a test asks for one: an app-open ad on screen stops game time,
// which would shift every other rule's timing.
class AdsManagerTest : public AdsWorld {
protected:
    // A test that needs app-open ads on resume sets the same switch itself, as the resume test
    // does with 1.
    Keep<std::int64_t> noLaunchBurst{Qor_AdIDs::App_open_count, 0};
};

TEST_F(AdsManagerTest, ABannerThatNeverLoadsRetriesAfterTwoFourEightUpToSixtyFourSeconds) {
    // With a fill of 0 no MAX banner loads, so the back-off runs undisturbed.
    SetFill(AdNetwork::Max, AdFormat::Banner, 0);
    LoadAdsScene();
    Run(1.0);
    // Never shown: AdMob gets the slot at once.
    EXPECT_TRUE(ads().shouldShowAdmobBanner1);
    EXPECT_GE(Count("KV >> Admob:smallBanner:LoadRequest"), 1);
    // The seven expected waits add up to 190 s, so 200 s leaves room for the loads between them.
    Run(200);
    const auto failures = TimesOf("MaxBanner1 ad failed to load with error code: ");
    const auto retries = TimesOf("Force retry MAX Banner1...");
    ASSERT_GE(retries.size(), 7u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    // Each wait is measured from the failure before it, so the time a load takes to fail does not
    // count.
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(retries[i] - failures[i], expected[i], 0.05) << "retry " << i;
    // The delay stops growing at 64 s, but the attempt counter goes on with every failure.
    EXPECT_EQ(ads().banner1RetryAttempt, static_cast<int>(failures.size()));
}

TEST_F(AdsManagerTest, AShownBannerKeepsItsSlotThroughOneFailureAndHandsOverOnTheSecond) {
    platform::AdProfile p = sim().profile();
    // A short refresh brings the failing reload within the test's time; the profile is set before
    // the scene loads its banners.
    p.bannerRefreshSeconds = 10;
    sim().SetProfile(p);
    LoadAdsScene();
    Run(2);
    // Having been shown once is what separates this case from a banner that never loads, where
    // AdMob takes the slot at once.
    ASSERT_TRUE(ads().maxBanner1EverShown);
    ASSERT_TRUE(max().IsAdViewVisible("max-banner-1"));
    SetFill(AdNetwork::Max, AdFormat::Banner, 0);
    Run(10); // the refresh fails
    EXPECT_EQ(ads().banner1RetryAttempt, 1);
    EXPECT_FALSE(ads().shouldShowAdmobBanner1) << "a shown banner keeps the slot through its first failure";
    Run(3); // the retry after 2 s fails too
    EXPECT_EQ(ads().banner1RetryAttempt, 2);
    EXPECT_TRUE(ads().shouldShowAdmobBanner1);
    // The AdMob banner must exist before the lines below use it, and it gets one more second to
    // load.
    ASSERT_TRUE(ads().banner);
    Run(1);
    EXPECT_TRUE(ads().banner->visible() && ads().banner->loaded()) << "the AdMob banner shows in its place";
    const auto failures = TimesOf("MaxBanner1 ad failed to load with error code: ");
    const auto retries = TimesOf("Force retry MAX Banner1...");
    // Just two failures by now, because the wait after the second is 4 s and has not run out.
    ASSERT_EQ(failures.size(), 2u);
    ASSERT_GE(retries.size(), 1u);
    EXPECT_NEAR(retries[0] - failures[0], 2, 0.05);

    // MAX comes back: it takes the slot and the AdMob banner goes.
    SetFill(AdNetwork::Max, AdFormat::Banner, 1);
    // Covers the rest of the 4 s wait and the load that follows.
    Run(6);
    EXPECT_TRUE(ads().maxBanner1Ready);
    EXPECT_FALSE(ads().shouldShowAdmobBanner1);
    EXPECT_FALSE(ads().banner->visible());
    EXPECT_TRUE(max().IsAdViewVisible("max-banner-1"));
}

TEST_F(AdsManagerTest, AHiddenBannerShowsAgainWhenTheNextOneLoads) {
    platform::AdProfile p = sim().profile();
    // With a refresh every 5 s, the run after the hide includes one new load.
    p.bannerRefreshSeconds = 5;
    sim().SetProfile(p);
    LoadAdsScene();
    Run(2);
    ads().HideSmallBanner();
    EXPECT_FALSE(max().IsAdViewVisible("max-banner-1"));
    Run(5);
    EXPECT_TRUE(max().IsAdViewVisible("max-banner-1")) << "the loaded handler shows the banner";
    // The wish to show the banner is set again as well, so hiding does not outlast a refresh.
    EXPECT_TRUE(ads().wantBanner1Visible);
}

TEST_F(AdsManagerTest, EachInterstitialFallsBackToTheOtherNetworkAndNeitherLoopsWhenBothAreEmpty) {
    // Without a burst after the interstitial, the check that nothing is showing sees the
    // interstitial's own end and not an app-open ad.
    Keep<std::int64_t> noBurst(Qor_AdIDs::App_open_count_For_InterCross, 0);
    SetFill(AdNetwork::Max, AdFormat::Interstitial, 0);
    LoadAdsScene();
    Run(2);
    // The fallback needs an AdMob ad already in hand when MAX turns out to be empty.
    ASSERT_TRUE(ads().IsInterstitialAdAvailable());
    // The log is cleared before each call so that the counts belong to that call alone.
    lines.clear();
    ads().ShowInterstitial();
    EXPECT_EQ(Count("KV >> Admob:iad:WillDisplay"), 1) << "MAX has none: AdMob shows";
    Run(0.1);
    ASSERT_TRUE(sim().showing());
    EXPECT_EQ(sim().showing()->network, AdNetwork::Admob);
    Run(6); // closed, and the AdMob reload after the close has answered
    EXPECT_FALSE(sim().showing());
    EXPECT_EQ(world->timeScale(), 1.0f);

    // AdMob first with AdMob empty: MAX shows.
    SetFill(1);
    SetFill(AdNetwork::Admob, AdFormat::Interstitial, 0);
    // Drops the AdMob ad loaded earlier; with its fill at 0 no other replaces it.
    ads().interstitialAd.reset();
    Run(70); // MAX's back-off retry loads it
    ASSERT_TRUE(max().IsInterstitialReady("max-inter"));
    lines.clear();
    ads().ShowAdmobInterstitial();
    EXPECT_EQ(Count("Inters AppLovin Will Display"), 1);
    EXPECT_EQ(Count("KV >> Admob:Interstitial Ad No Inventory."), 1);

    // Neither has one: both are asked to load and nothing shows.
    SetFill(0);
    // The MAX ad shown above has to close and its reload has to fail before both networks are
    // empty, which the two asserts confirm.
    Run(8);
    ASSERT_FALSE(max().IsInterstitialReady("max-inter"));
    ASSERT_FALSE(ads().IsInterstitialAdAvailable());
    lines.clear();
    ads().ShowInterstitial();
    EXPECT_EQ(Count("Inters AppLovin Not Loaded"), 1);
    // Exactly one load request shows that the two fallbacks do not keep calling each other.
    EXPECT_EQ(Count("Load Inters AppLovin"), 1);
    Run(0.1);
    EXPECT_FALSE(sim().showing());
}

TEST_F(AdsManagerTest, ResumesWithinFiveSecondsShowOneAppOpenAndAResumeAfterAnAdShowsNone) {
    Keep<std::int64_t> oneAppOpen(Qor_AdIDs::App_open_count, 1);
    LoadAdsScene();
    Run(2);
    // These flags are static and not part of the manager object, so the test sets the state it
    // needs by hand.
    Ads_Manager::firstOpen = false; // past the first-launch burst
    Ads_Manager::OppenApp_Not_Shown = false;
    lines.clear();
    world->SendApplicationPause(true);
    world->SendApplicationPause(false);
    Run(1);
    // A second return one second after the first falls inside the five-second window, so the count
    // below stays at 1.
    world->SendApplicationPause(false);
    EXPECT_EQ(Count(">>>>>show addmob app oppen"), 1);
    Run(6); // the app-open closes, and its return shows nothing
    EXPECT_FALSE(sim().showing());
    EXPECT_EQ(Count("KV >> Admob: AppOpen Ad:WillDisplay"), 1);
    EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown) << "the flag is cleared for the next return";

    // After a dismissed interstitial, the return from it shows no app-open either.
    Keep<std::int64_t> noBurst(Qor_AdIDs::App_open_count_For_InterCross, 0);
    // Time for the next interstitial before it is shown.
    Run(3);
    lines.clear();
    ads().ShowInterstitial();
    Run(4);
    EXPECT_EQ(Count("Interstitial dismissed"), 1);
    // Closing the interstitial counts as a return to the game, but it must not bring up a second
    // ad.
    EXPECT_EQ(Count(">>>>>show addmob app oppen"), 0);
    // A return later on, more than 5 s after the last one, shows one again.
    Run(6);
    world->SendApplicationPause(false);
    EXPECT_EQ(Count(">>>>>show addmob app oppen"), 1);
}

TEST_F(AdsManagerTest, TheBurstAfterAnInterstitialShowsThreeSlotsAQuarterSecondApartOrOneBelowThePercentage) {
    // Three slots at 100 percent: the burst is certain, so the test does not depend on a random
    // draw.
    Keep<std::int64_t> interCount(Qor_AdIDs::App_open_count_For_InterCross, 3);
    Keep<std::int64_t> percent(Qor_AdIDs::App_open_percent_For_Inter, 100);
    // No app-open ad fills, so none goes up and stops the clock: the calls keep their own times.
    SetFill(AdNetwork::Admob, AdFormat::AppOpen, 0);
    LoadAdsScene();
    Run(3);
    world->SetTimeScale(1);
    lines.clear();
    const double start = Now();
    ads().ShowAppOpenWithCountForInter();
    Run(1);
    // The show call is logged even when the slot has no ad, which is why the times can be read
    // with nothing filled.
    const auto calls = TimesOf("KV >> Admob: AppOpen Ad:ShowCall");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_NEAR(calls[0] - start, 0, 0.02);
    EXPECT_NEAR(calls[1] - start, 0.25, 0.02);
    EXPECT_NEAR(calls[2] - start, 0.5, 0.02);
    Run(5);

    // At 0 percent the burst cannot be drawn, although the count is still 3.
    Keep<std::int64_t> never(Qor_AdIDs::App_open_percent_For_Inter, 0);
    lines.clear();
    ads().ShowAppOpenWithCountForInter();
    Run(1);
    EXPECT_EQ(Count("KV >> Admob: AppOpen Ad:ShowCall"), 1) << "below the percentage: slot 1 alone";
}

TEST_F(AdsManagerTest, OutOfRangeRemoteCountsNeverBurstEndlesslyOrDivideByZero) {
    struct Case {
        std::int64_t count, percent;
        int calls;
    };
    // A negative count shows none, and a million is held to the three slots. A percentage of 1000
    // acts like 100, so both slots of a count of 2 are called, and -7 acts like 0, which leaves
    // slot 1 alone.
    const Case cases[] = {{-5, 100, 0}, {1000000, 100, 3}, {2, 1000, 2}, {3, -7, 1}};
    Keep<bool> noAppOpenAfterVideos(Qor_AdIDs::IfNeedAppOpen, true);
    SetFill(AdNetwork::Admob, AdFormat::AppOpen, 0);
    LoadAdsScene();
    Run(3);
    for (const Case& c : cases) {
        Keep<std::int64_t> count(Qor_AdIDs::App_open_count_For_InterCross, c.count);
        Keep<std::int64_t> percent(Qor_AdIDs::App_open_percent_For_Inter, c.percent);
        lines.clear();
        ads().ShowAppOpenWithCountForInter();
        Run(1);
        EXPECT_EQ(Count("KV >> Admob: AppOpen Ad:ShowCall"), c.calls) << c.count << " " << c.percent;
        Run(5);
    }
    // An occurrence of 0 or below never follows a rewarded video with an app-open, and no rule
    // divides by it.
    for (std::int64_t every : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{-3}, INT64_MAX}) {
        Keep<std::int64_t> occurrence(Qor_AdIDs::AppOpenAfterRewardedOccurance, every);
        // Gives the next rewarded video time to load after the one shown in the previous round.
        Run(3);
        ASSERT_TRUE(max().IsRewardedAdReady("max-rewarded"));
        lines.clear();
        EXPECT_TRUE(ads().ShowRewardedVideo());
        Run(7);
        // A dismissal for each value shows that the video ran to its end whatever the occurrence
        // was.
        EXPECT_EQ(Count("Rewarded ad dismissed"), 1);
        if (every == 0 || every == INT64_MAX) {
            EXPECT_EQ(Count("KV >> Admob: AppOpen Ad:ShowCall"), 0) << every;
        }
    }
}

TEST_F(AdsManagerTest, ARewardedVideoPaysItsDelegateOnceWhenWatchedAndNothingWhenClosedEarly) {
    Keep<bool> noAppOpenAfter(Qor_AdIDs::IfNeedAppOpen, false);
    LoadAdsScene();
    Run(8);
    int rewards = 0;
    // The delegate counts its calls, so a double payment would show as 2.
    ads().ShowRewardedVideo([&rewards] { ++rewards; });
    Run(8);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(EventCount("rewarded_video_completed_dw"), 1);
    EXPECT_EQ(EventCount("rewarded_video_shown_dw"), 1);

    // Another video has to be loaded before the forced early close can act on it.
    Run(3);
    sim().Force(AdNetwork::Max, AdFormat::Rewarded, ForcedAdOutcome::Close);
    ads().ShowRewardedVideo([&rewards] { ++rewards; });
    Run(3);
    EXPECT_EQ(rewards, 1) << "closed early: no reward";
    // Closing early must release game time just as a full view does.
    EXPECT_EQ(world->timeScale(), 1.0f);
}

TEST_F(AdsManagerTest, OfflineNothingLoadsOrShowsAndTheGameRunsOnTheBuiltInSwitches) {
    // Set before the scene loads, so the launch itself already happens offline.
    device().SetReachability(platform::NetworkReachability::NotReachable);
    LoadAdsScene();
    Run(5);
    EXPECT_EQ(Count("Load Inters AppLovin"), 0);
    EXPECT_EQ(Count("Load Reward AppLovin"), 0);
    ads().ShowInterstitial();
    EXPECT_FALSE(ads().ShowRewardedVideo());
    Run(1);
    EXPECT_FALSE(sim().showing());
    EXPECT_TRUE(Qor_AdIDs::isFirstIntersitialMax) << "the built-in switches stand";
    // The single failed fetch leaves the built-in values in force.
    EXPECT_EQ(Count("KV >> Fetch encountered an error."), 1);
    // Analytics is on and still takes the events.
    EXPECT_TRUE(Qor_FirebaseHandler::Instance->firebaseInitialized);
    EXPECT_EQ(EventCount("first_app_open_called_times_0_dw"), 1);
}

TEST_F(AdsManagerTest, AnAdThatNeverAnswersLeavesTheGameRunningAndShowsNothingLater) {
    platform::AdProfile p = sim().profile();
    for (auto& network : p.formats)
        for (auto& f : network)
            f.latency = 3600; // an hour: no answer within the test
    // The delay covers both networks and every format in the profile, and it far exceeds the 40 s
    // this test runs.
    sim().SetProfile(p);
    LoadAdsScene();
    Run(10);
    // The show calls arrive while the loads are still pending; none of them may be kept and
    // carried out later.
    ads().ShowInterstitial();
    ads().ShowAdmobInterstitial();
    EXPECT_FALSE(ads().ShowRewardedVideo());
    Run(30);
    EXPECT_FALSE(sim().showing());
    EXPECT_EQ(world->timeScale(), 1.0f);
    EXPECT_FALSE(ads().isBannerShowing);
}

TEST_F(AdsManagerTest, ExactlyOneGigabyteOfMemoryGetsTheLowestQuality) {
    // The two sizes lie on either side of the limit: 1024 MB is still low memory and 1025 MB is
    // not.
    for (int mb : {1024, 1025}) {
        CloseWorld();
        OpenWorld();
        // Starting from level 3 makes both results visible: a drop to 0 or no change.
        device().SetQualityLevel(3);
        device().SetSystemMemorySize(mb);
        LoadAdsScene();
        EXPECT_EQ(device().qualityLevel(), mb == 1024 ? 0 : 3) << mb;
        CloseWorld();
    }
}

TEST_F(AdsManagerTest, AnAppOpenAdPastItsFourHoursIsNotShownAndAFreshOneIsAskedFor) {
    LoadAdsScene();
    Run(3);
    ASSERT_TRUE(ads().IsAppOpenAdAvailable());
    const double expiry = ads().appOpenExpireTime;
    // The ad was loaded within the last 3 s, so the expiry lies just under the full timeout ahead;
    // 10 s of tolerance covers that.
    EXPECT_NEAR(expiry - Now(), Ads_Manager::APPOPEN_TIMEOUT, 10);
    // Loaded four hours and a second ago.
    ads().appOpenExpireTime = Now() - 1;
    EXPECT_FALSE(ads().IsAppOpenAdAvailable());
    lines.clear();
    ads().ShowAdmobAppOpenAd();
    EXPECT_EQ(Count("KV >> Admob: AppOpen Ad: No Ad Loaded"), 1);
    // Refusing the expired ad also requests its replacement.
    EXPECT_EQ(Count("KV >> Admob: AppOpen Ad : LoadRequest"), 1);
    Run(0.1);
    EXPECT_FALSE(sim().showing());
    // A new load of slot 2 renews the expiry of slot 1 too.
    ads().appOpenAd2.reset();
    ads().appOpenExpireTime = Now() - 1;
    ads().LoadAdmobAppOpenAd2();
    Run(2);
    // One expiry time serves both slots. It is set when the load ends, so up to 2 s of it may be
    // gone, within the 5 s allowed.
    EXPECT_GT(ads().appOpenExpireTime, Now() + Ads_Manager::APPOPEN_TIMEOUT - 5);
    EXPECT_TRUE(ads().IsAppOpenAdAvailable());
}

TEST_F(AdsManagerTest, AWithoutItsOwnAdapterAdMobStaysOffForTheLaunch) {
    platform::AdProfile p = sim().profile();
    // The report names a mediation adapter as ready but not AdMob's own, which the next test
    // passes by name.
    p.admobAdapters = {{"com.google.ads.mediation.unity.UnityAdapter", true, "Ready"}};
    sim().SetProfile(p);
    LoadAdsScene();
    Run(3);
    EXPECT_FALSE(ads().isAdmobInitialized);
    EXPECT_EQ(Count("KV >> Admob:smallBanner:LoadRequest"), 0);
    ads().ShowAdmobInterstitial();
    // With AdMob off, the request ends before a show call is logged.
    EXPECT_EQ(Count("KV >> Admob:iad:ShowCall"), 0);
}

TEST_F(AdsManagerTest, ASecondReadyReportOfAdMobAsksForBannersAgainButNotForThePreload) {
    LoadAdsScene();
    Run(3);
    // The first report must already have done the preload, or its absence below would prove
    // nothing.
    ASSERT_TRUE(ads().admobLoadTriggered);
    // Removing the banner first makes the new banner request stand out in the log.
    ads().DestroyBannerAd();
    lines.clear();
    ads().MediationAdapterConsent("com.google.android.gms.ads.MobileAds");
    EXPECT_EQ(Count("KV >> Admob:smallBanner:LoadRequest"), 1);
    EXPECT_EQ(Count("KV >> Admob: inter ad :LoadRequest"), 0);
    EXPECT_EQ(Count("KV >> Admob: AppOpen Ad : LoadRequest"), 0);
}

TEST_F(AdsManagerTest, AnAdMobBannerReadsLoadingUntilItAnswersAndRefusesASecondRequestMeanwhile) {
    LoadAdsScene();
    Run(3);
    ASSERT_TRUE(ads().isAdmobInitialized);
    for (int slot : {1, 2}) {
        SCOPED_TRACE(slot);
        const auto status = [&] {
            return slot == 1 ? Ads_Manager::smallBannerStatus : Ads_Manager::smallBanner_2Status;
        };
        const std::string word = slot == 1 ? "smallBanner" : "smallBanner2";
        slot == 1 ? ads().DestroyBannerAd() : ads().DestroyBannerAd2();
        ASSERT_EQ(status(), AdLoadingStatus::NotLoaded);
        lines.clear();
        slot == 1 ? ads().LoadAdmobSmallBanner() : ads().LoadAdmobSmallBanner2();
        EXPECT_EQ(status(), AdLoadingStatus::Loading);
        // The fallback asking again while the first request is out.
        slot == 1 ? ads().ShowAdmobSmallBanner() : ads().ShowAdmobSmallBanner2();
        slot == 1 ? ads().LoadAdmobSmallBanner() : ads().LoadAdmobSmallBanner2();
        EXPECT_EQ(Count("KV >> Admob:" + word + ":LoadRequest"), 1);
        EXPECT_EQ(Count("KV >> Admob:" + word + ": No Request Generated"), 1);
        Run(2);
        EXPECT_EQ(status(), AdLoadingStatus::Loaded);
        EXPECT_EQ(Count("KV >> Admob:" + word + ":Loaded."), 1);
    }
}

TEST_F(AdsManagerTest, ASecondManagerAndASecondHandlerDestroyThemselvesAndTheFirstKeepItsState) {
    LoadAdsScene();
    Run(3);
    Ads_Manager* first = &ads();
    Qor_FirebaseHandler* handler = Qor_FirebaseHandler::Instance.Get();
    // This value would probably differ if the manager's state were set up again, so it shows that
    // the first one was left alone.
    const int percentage = first->randomPercentage;
    // The next scene brings its own pair.
    LoadAdsScene();
    // The duplicates get a second to go before the objects are counted.
    Run(1);
    EXPECT_EQ(Ads_Manager::Instance.Get(), first);
    EXPECT_EQ(Qor_FirebaseHandler::Instance.Get(), handler);
    EXPECT_TRUE(handler->firebaseInitialized);
    EXPECT_EQ(first->randomPercentage, percentage);
    std::vector<Ads_Manager*> managers;
    world->FindObjectsOfType(managers, true);
    EXPECT_EQ(managers.size(), 1u);
    std::vector<Qor_FirebaseHandler*> handlers;
    world->FindObjectsOfType(handlers, true);
    EXPECT_EQ(handlers.size(), 1u);
}

TEST_F(AdsManagerTest, ADismissedFullScreenAdRestoresSoundAndTimeAndCountsTheOccurrence) {
    Keep<std::int64_t> noBurst(Qor_AdIDs::App_open_count_For_InterCross, 0);
    LoadAdsScene();
    Run(8);
    // Time is stopped and sound paused before the ad goes up. Dismissing it sets time to 1 and
    // sound to playing, not back to the values from before the ad.
    world->SetTimeScale(0);
    platform::AudioSystem::SetListenerPause(*world, true);
    const int before = ads().currentOccurrance;
    ads().ShowInterstitial();
    Run(4);
    EXPECT_EQ(world->timeScale(), 1.0f);
    EXPECT_FALSE(platform::AudioSystem::ListenerPause(*world));
    // One dismissed ad adds exactly one to the occurrence count.
    EXPECT_EQ(ads().currentOccurrance, before + 1);
    EXPECT_EQ(EventCount("interstitial_shown_max_dw"), 1);
}

} // namespace
} // namespace game::test
