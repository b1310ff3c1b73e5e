// The laser gun and the two gun pickups in the hunt scene.
#include "tests/enemies/hunt_world.h"

#include "ads/Ads_Manager.h"
#include "ads/Qor_AdIDs.h"
#include "gameplay/TaskManager.h"
#include "interaction/GunPickup.h"
#include "interaction/GunReward.h"
#include "interaction/LaserGun.h"
#include "platform/input/first_person_controller.h"
#include "platform/render/line_renderer.h"

namespace game::test {
namespace {

using platform::Vec3;

// An ad manager that counts what it is asked for.
class CountingAds : public Ads_Manager {
public:
    int rewarded = 0, interstitials = 0;
    bool ShowRewardedVideo() override {
        ++rewarded;
        return true;
    }
    void ShowInterstitial() override { ++interstitials; }
};

class Guns : public HuntWorld {
protected:
    void SetUp() override { LoadHuntScene(); }
    LaserGun& gun() { return Get<LaserGun>("/Player/Camera/Gun"); }
    platform::LineRenderer& beam() { return Get<platform::LineRenderer>("/Player/Camera/Gun/Beam"); }
    // The player 4 m south of Zadizu looking straight at her; she cannot see the player (hidden).
    void AimAtZadizu(Vec3 from) {
        Object("/Player/Camera/Gun").SetActive(true);
        zadizu().detectionRadius = 0; // she must not catch the player meanwhile
        Place("/Zadizu", {8, 0, -8});
        Place("/Player", from);
        Get<platform::FirstPersonController>("/Player").cameraCanMove = false;
        player().transform().SetEulerAngles({0, 0, 0}); // facing +Z, towards her
        Object("/Player/Camera").transform().SetLocalEulerAngles({0, 0, 0});
        Frames(1);
    }
};

TEST_F(Guns, ATapFiresOneShotThatDrawsTheBeamBrieflyAndHurtsZadizu) {
    AimAtZadizu({8, 0.02f, -11.5f});
    ASSERT_TRUE(zadizu().isAlive);
    const int before = zadizu().currentHealth;
    gun().OnShootButtonDown();
    gun().OnShootButtonUp();
    EXPECT_EQ(zadizu().currentHealth, before - 10);
    EXPECT_TRUE(beam().enabled());
    EXPECT_LT(glm::distance(beam().GetPosition(0), Where("/Player/Camera/Gun/Muzzle")), 1e-3f);
    EXPECT_NEAR(beam().GetPosition(1).z, -8.35f, 0.1f) << "the beam ends on her collider";
    Run(0.1);
    EXPECT_FALSE(beam().enabled());
    EXPECT_EQ(zadizu().currentHealth, before - 10) << "one shot only";
}

TEST_F(Guns, HoldingTheButtonFiresEveryFiftiethOfASecondAndTheShelfStopsShots) {
    AimAtZadizu({8, 0.02f, -11.5f});
    gun().OnShootButtonDown();
    Run(0.19);
    gun().OnShootButtonUp();
    Run(0.1);
    // 0.05 s waits end on the 0.02 s frames at 0.06, 0.12 and 0.18 s.
    EXPECT_EQ(zadizu().currentHealth, 100 - 40);

    // A shot into empty space draws the full 100 m beam.
    Place("/Zadizu", {-8, 0, 12});
    Frames(1);
    player().transform().SetEulerAngles({-80, 0, 0}); // up at the open sky
    Frames(1);
    gun().FireLaser();
    EXPECT_NEAR(glm::distance(beam().GetPosition(1), Object("/Player/Camera").transform().position()), 100.0f, 0.1f);

    // Through the shelf: no damage.
    zadizu().ResetForDay(0);
    Place("/Zadizu", {0, 0, -6});
    Place("/Player", {0, 0.02f, -10.5f});
    player().transform().SetEulerAngles({0, 0, 0});
    Frames(1);
    gun().FireLaser();
    EXPECT_EQ(zadizu().currentHealth, 100);
}

TEST_F(Guns, TheGunPickupGivesTheGunOnceAndReportsIt) {
    auto& tasks = Get<TaskManager>("/Tasks");
    ASSERT_EQ(tasks.GetCurrentTaskType(), TaskType::PickGun);
    Place("/Player", {-4, 0.02f, -12});
    Frames(2);
    EXPECT_TRUE(Get<GunPickup>("/Gun Pickup").picked);
    EXPECT_TRUE(Object("/Player/Camera/Gun").activeSelf());
    EXPECT_FALSE(Object("/Gun Pickup").activeSelf());
    EXPECT_TRUE(tasks.taskCompleted);
}

TEST_F(Guns, TheRewardAsksForTheAdGivesTheGunAtOnceAndIsRememberedAcrossLoads) {
    auto& ads = world->CreateObject("Ads").AddComponent<CountingAds>();
    struct Flags {
        bool show, reward;
        int rewarded, interstitials;
    } cases[] = {{true, true, 1, 0}, {true, false, 0, 1}, {false, true, 0, 0}};
    Qor_AdIDs& ids = Qor_AdIDs::Of(*world);
    for (const Flags& f : cases) {
        SCOPED_TRACE(testing::Message() << f.show << f.reward);
        store().Delete("GunPicked");
        ASSERT_TRUE(scenes().LoadSceneNow("Hunt Test"));
        Frames(1);
        ads.rewarded = ads.interstitials = 0;
        ids.isGunAdShow = f.show;
        ids.isGunAdReward = f.reward;
        Object("/Player/Camera/Gun").SetActive(true);
        Place("/Player", {-4, 0.02f, 12});
        Frames(2);
        EXPECT_EQ(ads.rewarded, f.rewarded);
        EXPECT_EQ(ads.interstitials, f.interstitials);
        EXPECT_TRUE(Object("/Player/Camera/RewardGun").activeSelf());
        EXPECT_FALSE(Object("/Player/Camera/Gun").activeSelf()) << "the other guns are switched off";
        EXPECT_EQ(store().GetInt("GunPicked"), 1);
        EXPECT_EQ(world->Find("/Gun Reward"), nullptr);
    }

    // The next load gives the gun at start and removes the reward volume.
    ASSERT_TRUE(scenes().LoadSceneNow("Hunt Test"));
    Frames(1);
    EXPECT_TRUE(Object("/Player/Camera/RewardGun").activeSelf());
    EXPECT_FALSE(Object("/Gun Reward").activeSelf());
}

} // namespace
} // namespace game::test
