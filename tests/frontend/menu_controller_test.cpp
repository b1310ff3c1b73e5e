// The menu scene controller: Play into the intro on a run's first play and into the
// supermarket after it, with a bar that follows the background load; skins, links and the slot
// interstitials.

#include "ads/Qor_AdIDs.h"
#include "frontend/FrontendState.h"
#include "frontend/GameManagerMainMenu.h"
#include "frontend/Splash_Screen.h"
#include "gameplay/PlayerCatSkin.h"
#include "platform/navigation/navigation_system.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/device.h"
#include "platform/ui/image.h"
#include "tests/frontend/frontend_world.h"

#include <chrono>
#include <thread>

namespace game::test {
namespace {

const char* MENU_SCENE = R"({
  "name": "Menu Controller Test",
  "objects": [
    { "name": "Controller", "components": [ { "type": "AudioSource" }, { "type": "GameManagerMainMenu",
        "Loading": "/Canvas/Loading", "loadingFillImage": "/Canvas/Loading/Bar#Image", "ZiraMat": "/Cat#PlayerCatSkin" } ] },
    { "name": "Cat", "components": [ { "type": "MeshRenderer", "mesh": "box" }, { "type": "PlayerCatSkin", "skinIndex": 0 } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Loading", "active": false, "children": [ { "name": "Bar", "components": [ { "type": "Image" } ] } ] } ] }
  ]
})";

class MenuControllerTest : public FrontendWorld {
protected:
    void Start() {
        LoadSceneText(MENU_SCENE);
        Frames(1);
    }
    GameManagerMainMenu& controller() { return Component<GameManagerMainMenu>("/Controller"); }
    // Steps until the menu is gone; returns the bar's fill on every frame before, with the
    // scaled time of the frame.
    std::vector<std::pair<double, float>> PlayUntilSceneChanges(double maxSeconds) {
        std::vector<std::pair<double, float>> fills;
        const double start = world->time().scaledTimeExact();
        for (double t = 0; t < maxSeconds && ActiveScene() == "Menu Controller Test"; t += DT) {
            fills.emplace_back(world->time().scaledTimeExact() - start,
                               Component<platform::Image>("/Canvas/Loading/Bar").fillAmount());
            Frames(1);
        }
        return fills;
    }
};

TEST_F(MenuControllerTest, TheFirstPlayOfARunAsksForTheIntroAndALaterOneForTheSupermarket) {
    Start();
    FrontendState::Of(*world).cutSceneShow = true;
    controller().MenuPlay();
    EXPECT_TRUE(Shown("/Canvas/Loading"));
    EXPECT_EQ(Component<platform::Image>("/Canvas/Loading/Bar").fillAmount(), 0.0f);
    EXPECT_EQ(controller().loadingScene, "CutScene");

    // The intro clears the flag when it starts; the next Play goes to the supermarket.
    CloseWorld();
    OpenWorld(&recorder);
    Start();
    FrontendState::Of(*world).cutSceneShow = false;
    controller().MenuPlay();
    EXPECT_EQ(controller().loadingScene, "GamePlayTZ");
    auto fills = PlayUntilSceneChanges(30);
    EXPECT_EQ(ActiveScene(), "GamePlayTZ");
    // The level's navmesh was made on the load's worker and taken over as it was.
    auto& navigation = world->Require<platform::NavigationSystem>();
    EXPECT_EQ(navigation.preparedCount(), 1);
    EXPECT_TRUE(navigation.hasNavMesh());
    ASSERT_FALSE(fills.empty());
    // However fast the level is ready, the bar takes at least half a second (after the 0.1 s
    // start delay) and never goes back.
    double full = -1;
    for (std::size_t i = 1; i < fills.size(); ++i) {
        EXPECT_GE(fills[i].second, fills[i - 1].second);
        if (full < 0 && fills[i].second >= 1.0f) full = fills[i].first;
    }
    EXPECT_GE(full, 0.6 - 1e-6);
}

TEST_F(MenuControllerTest, WithBackgroundLoadsTheMenuRunsFramesWhileTheLevelAndItsNavmeshLoad) {
    scenes().SetBackgroundLoads(true); // as in the window
    Start();
    FrontendState::Of(*world).cutSceneShow = false;
    controller().MenuPlay();
    int frames = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ActiveScene() == "Menu Controller Test" && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(ActiveScene(), "GamePlayTZ");
    // The bar alone takes half a second of frames.
    EXPECT_GE(frames, 30);
    EXPECT_EQ(world->Require<platform::NavigationSystem>().preparedCount(), 1);
    Frames(5);
    EXPECT_TRUE(world->Require<platform::NavigationSystem>().hasNavMesh());
}

TEST_F(MenuControllerTest, PlayReachesTheSupermarketWhenTheIntroCannotBeLoaded) {
    Start();
    FrontendState::Of(*world).cutSceneShow = true;
    controller().MenuPlay();
    if (scenes().BuildIndexOf("CutScene") >= 0 &&
        std::filesystem::exists(scenes().SceneFile(scenes().BuildIndexOf("CutScene"))))
        GTEST_SKIP() << "the intro scene exists";
    PlayUntilSceneChanges(30);
    EXPECT_EQ(ActiveScene(), "GamePlayTZ");
}

TEST_F(MenuControllerTest, SkinsLinksAndSlotInterstitials) {
    Start();
    controller().SelectSkin(2);
    EXPECT_EQ(controller().SelectedTex, 2);
    EXPECT_EQ(Component<PlayerCatSkin>("/Cat").appliedSkin, 2);
    EXPECT_EQ(Component<platform::MeshRenderer>("/Cat").texture, "FurSpots");
    controller().SelectSkin(7); // beyond the skins: kept
    EXPECT_EQ(controller().SelectedTex, 2);

    std::vector<std::string> links;
    world->Require<platform::Device>().SetLinkSink([&](const std::string& url) { links.push_back(url); });
    controller().RateUS();
    controller().MoreGames();
    controller().Privacy();
    ASSERT_EQ(links.size(), 3u);
    for (const auto& url : links)
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    EXPECT_EQ(controller().gameLink, links[0]);
    EXPECT_EQ(controller().ShareText(), "Check out this amazing game! Download now: " + links[0]);

    controller().ShowSixthInterstitial(); // no ad manager: nothing, no failure
    auto& ads = AddAds();
    Qor_AdIDs::Of(*world).isSixthIntersitialShow = true;
    Qor_AdIDs::Of(*world).isSixthIntersitialMax = false;
    controller().ShowSixthInterstitial();
    Qor_AdIDs::Of(*world).isIAPCrossIntersitialShow = false;
    controller().ShowInterstitial();
    EXPECT_EQ(ads.requests, (std::vector<std::string>{"admob"}));
}

} // namespace
} // namespace game::test
