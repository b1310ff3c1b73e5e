// The cat shop: browsing, buying with the shop's gems, selecting, and the two video offers, on a
// small panel of five cat models.

#include "ads/Qor_AdIDs.h"
#include "frontend/CatSelectionManager.h"
#include "tests/frontend/frontend_world.h"

namespace game::test {
namespace {

const char* SHOP_SCENE = R"({
  "name": "Shop Test",
  "objects": [
    { "name": "Cats", "children": [ { "name": "Cat0" }, { "name": "Cat1" }, { "name": "Cat2" }, { "name": "Cat3" },
                                    { "name": "Cat4" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "CatPanel", "components": [ { "type": "CatSelectionManager",
          "catModels": ["/Cats/Cat0", "/Cats/Cat1", "/Cats/Cat2", "/Cats/Cat3", "/Cats/Cat4"],
          "buyButton": "./Buy#Button", "selectButton": "./Select#Button", "priceText": "./Price#Text",
          "gemsText": "./Gems#Text", "notEnoughGemsText": "./NotEnough#Text", "ModeSelection": "/Canvas/ModePanel",
          "CatSelection": "/Canvas/CatPanel", "NoAdAvailableText": "./NoAd", "WatchVideocat": "./Unlock",
          "catNames": ["Ginger", "Midnight", "Snow"], "catNameText": "./Name#Text" } ],
        "children": [
          { "name": "Buy", "components": [ { "type": "Image" }, { "type": "Button" } ] },
          { "name": "Select", "components": [ { "type": "Image" }, { "type": "Button" } ] },
          { "name": "Price", "components": [ { "type": "Text" } ] },
          { "name": "Gems", "components": [ { "type": "Text" } ] },
          { "name": "NotEnough", "active": false, "components": [ { "type": "Text", "text": "Not enough gems" } ] },
          { "name": "NoAd", "active": false },
          { "name": "Unlock", "components": [ { "type": "Image" }, { "type": "Button" } ] },
          { "name": "Name", "components": [ { "type": "Text" } ] } ] },
      { "name": "ModePanel", "active": false } ] }
  ]
})";

class CatSelectionTest : public FrontendWorld {
protected:
    void Start() {
        LoadSceneText(SHOP_SCENE);
        Frames(1);
    }
    CatSelectionManager& shop() { return Component<CatSelectionManager>("/Canvas/CatPanel"); }
    int OnlyCatShown() {
        int shown = -1;
        for (int i = 0; i < 5; ++i)
            if (Shown("/Cats/Cat" + std::to_string(i))) {
                if (shown >= 0) return -2;
                shown = i;
            }
        return shown;
    }
    bool BuyShown() { return Shown("/Canvas/CatPanel/Buy"); }
    bool SelectShown() { return Shown("/Canvas/CatPanel/Select"); }
    void SetAdFlags(bool show, bool rewarded) {
        Qor_AdIDs::Of(*world).isMMRewardShow = show;
        Qor_AdIDs::Of(*world).isMMAdReward = rewarded;
    }
};

TEST_F(CatSelectionTest, FirstStartShowsTheFreeCatAndThePriceOfTheNext) {
    Start();
    EXPECT_EQ(shop().selectedCatIndex, 0);
    EXPECT_EQ(shop().gems, 0);
    EXPECT_EQ(shop().catUnlocked, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(OnlyCatShown(), 0);
    EXPECT_TRUE(SelectShown());
    EXPECT_FALSE(BuyShown());
    EXPECT_EQ(Label("/Canvas/CatPanel/Gems"), "0");
    shop().NextCat();
    EXPECT_EQ(OnlyCatShown(), 1);
    EXPECT_TRUE(BuyShown());
    EXPECT_FALSE(SelectShown());
    EXPECT_TRUE(Shown("/Canvas/CatPanel/Price"));
    EXPECT_EQ(Label("/Canvas/CatPanel/Price"), "100 gems");
    // Browsing stores nothing; back from the first cat is the last.
    EXPECT_FALSE(store().Has("SelectedCat"));
    shop().PreviousCat();
    shop().PreviousCat();
    EXPECT_EQ(OnlyCatShown(), 4);
    EXPECT_EQ(Label("/Canvas/CatPanel/Price"), "400 gems");
    shop().NextCat();
    EXPECT_EQ(OnlyCatShown(), 0);
}

TEST_F(CatSelectionTest, BuyingNeedsThePriceAndAnExactBalanceIsEnough) {
    struct Case {
        int balance;
        bool bought;
        int left;
    };
    // One gem short of the $100 price, then exactly the price. The refused case has to come first:
    // the store carries over between worlds, and a purchase would leave Cat1 already unlocked for
    // the case after it.
    for (const Case& c : {Case{99, false, 99}, Case{100, true, 0}}) {
        SCOPED_TRACE(c.balance);
        // The fixture's constructor has already opened a world, so it is closed before each case
        // opens its own.
        CloseWorld();
        OpenWorld(&recorder);
        store().SetInt("PlayerGems", c.balance);
        Start();
        shop().NextCat();
        shop().BuyCat();
        EXPECT_EQ(shop().gems, c.left);
        EXPECT_EQ(store().GetInt("PlayerGems", -1), c.left);
        EXPECT_EQ(store().GetInt("Cat1", 0), c.bought ? 1 : 0);
        // The default of -1 tells a missing key from a stored 0, so a refused purchase is shown to
        // leave no selection behind.
        EXPECT_EQ(store().GetInt("SelectedCat", -1), c.bought ? 1 : -1);
        EXPECT_EQ(SelectShown(), c.bought);
        EXPECT_EQ(Shown("/Canvas/CatPanel/NotEnough"), !c.bought);
        if (!c.bought) {
            EXPECT_TRUE(world->log.Contains("Not enough Gems to buy this cat! You have: 99"));
            // 1.9 seconds and then 0.2 more bracket the message's two seconds: still up at 1.9,
            // gone by 2.1.
            Run(1.9);
            EXPECT_TRUE(Shown("/Canvas/CatPanel/NotEnough"));
            Run(0.2);
            EXPECT_FALSE(Shown("/Canvas/CatPanel/NotEnough"));
        } else {
            EXPECT_TRUE(world->log.Contains("Cat purchased successfully! Remaining Gems: 0"));
        }
    }
}

TEST_F(CatSelectionTest, SelectingAnUnlockedCatSavesItAndMovesOnToTheModePanel) {
    // Stored before Start, so cat 3 comes up unlocked while cats 1 and 2 stay locked.
    store().SetInt("Cat3", 1);
    Start();
    shop().NextCat();
    shop().SelectCat(); // locked: nothing
    EXPECT_TRUE(Shown("/Canvas/CatPanel"));
    // The refused selection left the shop on cat 1, so two more steps reach cat 3.
    shop().NextCat();
    shop().NextCat();
    shop().SelectCat();
    EXPECT_EQ(store().GetInt("SelectedCat", -1), 3);
    EXPECT_FALSE(Shown("/Canvas/CatPanel"));
    EXPECT_TRUE(Shown("/Canvas/ModePanel"));
    EXPECT_TRUE(world->log.Contains("Selected Cat: 3"));
    // The next start shows the stored cat.
    CloseWorld();
    OpenWorld(&recorder);
    Start();
    EXPECT_EQ(OnlyCatShown(), 3);
}

TEST_F(CatSelectionTest, VideoOffersPayOnlyWhenTheNetworkReportsTheReward) {
    Start();
    // No ad manager: the no-ad message for two seconds, nothing granted.
    SetAdFlags(true, true);
    shop().RewardVideoForGems();
    EXPECT_EQ(shop().gems, 0);
    EXPECT_TRUE(Shown("/Canvas/CatPanel/NoAd"));
    Run(2.1);
    EXPECT_FALSE(Shown("/Canvas/CatPanel/NoAd"));

    auto& ads = AddAds();
    shop().RewardVideoForGems();
    EXPECT_EQ(shop().gems, 0) << "asking for the video pays nothing";
    EXPECT_TRUE(shop().InterShowCheck);
    ads.Reward();
    EXPECT_EQ(shop().gems, 100);
    EXPECT_EQ(store().GetInt("PlayerGems", 0), 100);
    EXPECT_EQ(Label("/Canvas/CatPanel/Gems"), "100");
    EXPECT_FALSE(shop().InterShowCheck);
    EXPECT_TRUE(world->log.Contains("Rewarded 100 Gems! New Gems: 100"));
    // The interstitial standing in for the video pays when the network says so, too.
    SetAdFlags(true, false);
    shop().RewardVideoForGems();
    ads.Reward();
    EXPECT_EQ(shop().gems, 200);
    EXPECT_EQ(ads.requests, (std::vector<std::string>{"rewarded", "max"}));

    // None ready: the message, and a reward reported later for nothing pays nothing.
    ads.ready = false;
    shop().RewardVideoForGems();
    EXPECT_TRUE(Shown("/Canvas/CatPanel/NoAd"));
    ads.Reward();
    EXPECT_EQ(shop().gems, 200);
    ads.ready = true;
    // Ads switched off: the message and nothing else.
    SetAdFlags(false, true);
    ads.requests.clear();
    shop().RewardVideoForGems();
    EXPECT_EQ(shop().gems, 200);
    EXPECT_TRUE(ads.requests.empty());
}

TEST_F(CatSelectionTest, TheUnlockOfferIsOnlyOnALockedCatAndUnlocksTheCatItWasAskedFor) {
    store().SetInt("Cat2", 1);
    Start();
    auto& ads = AddAds();
    SetAdFlags(true, true);
    // Cat 0 is owned: the offer is hidden, and asks for no video.
    EXPECT_FALSE(Shown("/Canvas/CatPanel/Unlock"));
    shop().RewardVideoToUnlockCat();
    EXPECT_TRUE(ads.requests.empty());
    shop().NextCat();
    EXPECT_TRUE(Shown("/Canvas/CatPanel/Unlock"));
    EXPECT_EQ(Label("/Canvas/CatPanel/Name"), "Midnight");
    EXPECT_EQ(Label("/Canvas/CatPanel/Price"), "100 gems");
    shop().RewardVideoToUnlockCat();
    EXPECT_FALSE(shop().catUnlocked[1]) << "nothing before the reward";
    shop().NextCat(); // on to cat 2 while the video runs
    ads.Reward();
    EXPECT_TRUE(shop().catUnlocked[1]);
    EXPECT_EQ(store().GetInt("Cat1", 0), 1);
    EXPECT_EQ(store().GetInt("SelectedCat", -1), 1);
    EXPECT_TRUE(world->log.Contains("Cat Unlocked via Reward Video!"));
    EXPECT_EQ(shop().selectedCatIndex, 2);
    shop().PreviousCat();
    EXPECT_FALSE(Shown("/Canvas/CatPanel/Unlock"));
    EXPECT_TRUE(SelectShown());
}

TEST_F(CatSelectionTest, AStoredCatOutsideTheListFallsBackToTheFirstWithOneWarning) {
    // Valid indices run from 0 to 4, so 9 can't name a model.
    store().SetInt("SelectedCat", 9);
    Start();
    EXPECT_EQ(OnlyCatShown(), 0);
    // An exact count, so a warning that was repeated would fail as surely as a missing one.
    EXPECT_EQ(LogCount("Stored cat 9 is not one of the 5 cats"), 1);
}

} // namespace
} // namespace game::test
