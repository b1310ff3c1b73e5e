#include "tests/ui_motion/ui_motion_world.h"

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/scene/live_resolver.h"
#include "ui_motion/ActivateRobots.h"
#include "ui_motion/ButtonEnebleDisable.h"
#include "ui_motion/ContinuousRotation.h"
#include "ui_motion/FaceCamera.h"
#include "ui_motion/HorrorLightFlicker.h"
#include "ui_motion/Off_OBj.h"

#include <string>
#include <vector>

namespace game::test {
namespace {

using platform::GameObject;
using platform::Vec3;
using AmbientEffects = UiMotionWorld;

// The spinners as scene files make them, by type name: one component with an axis, and the
// older names for the spinners about X and Y.
TEST_F(AmbientEffects, SpinnersTurnAboutTheirOwnAxisZAndYBackwardsXForwards) {
    struct Case {
        const char* type;
        const char* axis; // the field as a scene sets it, or null for the type's own
        float speed;
        Vec3 turn; // after one second
    };
    const Case cases[] = {
        {"ContinuousRotation", nullptr, 50, Vec3{0, 0, -50}},  {"ContinuousRotationX", nullptr, 30, Vec3{30, 0, 0}},
        {"ContinuousRotationY", nullptr, 50, Vec3{0, -50, 0}}, {"ContinuousRotation", "X", 30, Vec3{30, 0, 0}},
        {"ContinuousRotation", "Y", 50, Vec3{0, -50, 0}},
    };
    const platform::LiveResolver resolver(*world);
    std::vector<GameObject*> spinners;
    for (const Case& c : cases) {
        GameObject& o = world->CreateObject(std::string(c.type) + (c.axis ? c.axis : ""));
        o.transform().SetLocalEulerAngles(Vec3{0, 90, 0}); // turned: each spins about its own axis
        const platform::TypeInfo* type = world->types.Find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        platform::Component& spinner = type->create(o);
        ASSERT_NE(dynamic_cast<ContinuousRotation*>(&spinner), nullptr);
        EXPECT_FALSE(type->FindField("rotationSpeed")->set(spinner, c.speed, resolver));
        if (c.axis) {
            EXPECT_FALSE(type->FindField("axis")->set(spinner, c.axis, resolver));
        }
        spinners.push_back(&o);
    }
    Run(1.0);
    const platform::Quat base = platform::EulerToQuat(Vec3{0, 90, 0});
    for (std::size_t i = 0; i < spinners.size(); ++i)
        EXPECT_NEAR(
            platform::QuatAngle(spinners[i]->transform().localRotation(), base * platform::EulerToQuat(cases[i].turn)),
            0, 0.1f)
            << spinners[i]->name();
    world->SetTimeScale(0);
    const platform::Quat paused = spinners[0]->transform().localRotation();
    Run(0.5);
    EXPECT_EQ(spinners[0]->transform().localRotation(), paused);
}

// Without a main camera the sign keeps the 45 degrees it was given. Once a tagged camera exists,
// one frame is enough for the sign to take over the camera's forward direction: it looks the same
// way as the camera, not towards it.
TEST_F(AmbientEffects, FaceCameraTurnsWithTheMainCameraAndWaitsWithoutOne) {
    GameObject& sign = world->CreateObject("Sign");
    sign.transform().SetLocalEulerAngles(Vec3{0, 45, 0});
    sign.AddComponent<FaceCamera>();
    Run(0.1);
    EXPECT_NEAR(platform::QuatAngle(sign.transform().rotation(), platform::EulerToQuat(Vec3{0, 45, 0})), 0, 1e-3f);
    GameObject& eye = world->CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<platform::Camera>();
    eye.transform().SetLocalEulerAngles(Vec3{20, -70, 0});
    Run(DT);
    EXPECT_NEAR(glm::length(sign.transform().forward() - eye.transform().forward()), 0, 1e-4f);
}

// Records the game time of each switch and checks the gaps between neighbours. The light is
// sampled once per frame, so a gap can look up to one frame longer than the interval behind it;
// the upper limit therefore adds DT to 0.5 s. The 1e-6 absorbs rounding.
TEST_F(AmbientEffects, TheLightFlickersAtRandomIntervalsWithinItsRange) {
    GameObject& lamp = world->CreateObject("Lamp");
    auto& light = lamp.AddComponent<platform::Light>();
    lamp.AddComponent<HorrorLightFlicker>();
    std::vector<double> switches;
    bool last = light.enabled();
    Run(DT);
    EXPECT_FALSE(light.enabled()); // on before, off after the first switch
    last = false;
    switches.push_back(world->time().scaledTimeExact());
    for (int i = 0; i < 600; ++i) {
        Run(DT);
        if (light.enabled() != last) {
            last = light.enabled();
            switches.push_back(world->time().scaledTimeExact());
        }
    }
    // Stops the test here if there are too few switches, as the loop below would pass without
    // comparing anything on an empty or one-element list.
    ASSERT_GT(switches.size(), 15u);
    for (std::size_t i = 1; i < switches.size(); ++i) {
        EXPECT_GE(switches[i] - switches[i - 1], 0.05 - 1e-6);
        EXPECT_LE(switches[i] - switches[i - 1], 0.5 + DT + 1e-6);
    }
    lamp.SetActive(false);
    lamp.SetActive(true);
    const bool now = light.enabled();
    Run(2.0);
    EXPECT_EQ(light.enabled(), now); // deactivation ended the flicker for good
}

// Each row of shown is the state at the start of one second, read before the clock moves on. With
// three objects the fourth row equals the first, as the cycle wraps after 3 s. With one object
// both rows are false.
TEST_F(AmbientEffects, ActivateRobotsShowsEachObjectInTurnAndASingleOneStaysHidden) {
    struct Case {
        int count;
        std::vector<std::vector<bool>> shown; // per second
    };
    const Case cases[] = {
        {3, {{true, false, false}, {false, true, false}, {false, false, true}, {true, false, false}}},
        {1, {{false}, {false}}},
    };
    for (const Case& c : cases) {
        std::vector<GameObject*> robots;
        for (int i = 0; i < c.count; ++i) {
            robots.push_back(&world->CreateObject("Robot " + std::to_string(i)));
            robots.back()->SetActive(false);
        }
        ActivateRobots* a = nullptr;
        Build([&] {
            a = &world->CreateObject("Cycle").AddComponent<ActivateRobots>();
            for (GameObject* r : robots)
                a->gameObjectsToActivate.emplace_back(r);
        });
        for (const auto& expected : c.shown) {
            for (int i = 0; i < c.count; ++i)
                EXPECT_EQ(robots[static_cast<std::size_t>(i)]->activeSelf(), expected[static_cast<std::size_t>(i)])
                    << c.count << " objects, robot " << i << " at " << world->time().time();
            Run(1.0);
        }
        // A new enable continues where the cycle stopped.
        a->gameObject().SetActive(false);
        // Read after the deactivation: this is the object that the next enable must show at once,
        // with no Run between.
        const int next = a->currentIndex;
        a->gameObject().SetActive(true);
        EXPECT_TRUE(c.count == 1 || robots[static_cast<std::size_t>(next)]->activeSelf());
        // Both cases share one world, so each removes its objects. The cycle goes first and never
        // holds robots that are already destroyed.
        world->DestroyImmediate(a->gameObject());
        for (GameObject* r : robots)
            world->DestroyImmediate(*r);
    }
    Build([&] { world->CreateObject("Empty").AddComponent<ActivateRobots>(); });
    EXPECT_TRUE(world->log.Contains(platform::LogLevel::Warning, "ActivateRobots on /Empty has no objects to show"));
}

// The fire button starts hidden, so finding it active proves that enabling the gun showed it. It
// is hidden again when the gun goes inactive.
TEST_F(AmbientEffects, TheFireButtonFollowsItsSwitchAndOffObjHidesItsObject) {
    GameObject& fire = world->CreateObject("FireButton");
    GameObject& hint = world->CreateObject("Hint");
    fire.SetActive(false);
    GameObject* gun = nullptr;
    Build([&] {
        gun = &world->CreateObject("Gun");
        gun->AddComponent<ButtonEnebleDisable>().FireButton = &fire;
        gun->AddComponent<Off_OBj>().Obj = &hint;
    });
    EXPECT_TRUE(fire.activeSelf());
    EXPECT_FALSE(hint.activeSelf());
    gun->SetActive(false);
    EXPECT_FALSE(fire.activeSelf());
    // Shown again by hand while the gun is inactive, so that the next enable has something to
    // hide.
    hint.SetActive(true);
    gun->SetActive(true);
    EXPECT_TRUE(fire.activeSelf());
    EXPECT_FALSE(hint.activeSelf());
    gun->GetComponent<Off_OBj>()->Obj = nullptr;
    gun->SetActive(false);
    gun->SetActive(true); // no object: nothing to hide
}

} // namespace
} // namespace game::test
