/*
 * Drives the Animation component through whole frames of a world built by the app's own setup, and
 * reads the result back as the yaw or position of a child object. The fixture builds a door with a
 * hinge below it and gives the door two clips. A test starts a clip, lets Run step the world in
 * 0.02 s frames, and compares the hinge's pose with the clip's keys. The last test skips the
 * prepared clips and feeds the reflected clips field with JSON instead.
 */
#include "platform/animation/animation.h"

#include "app/engine.h"
#include "platform/core/world.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Two keys make the swing: yaw 0 at time 0 and toYaw at the end, so the halfway pose is easy to
// predict. The curve's path names the child to move, so it must match the object created in SetUp.
AnimationClip Swing(const char* name, float seconds, float toYaw, WrapMode wrap = WrapMode::Once) {
    AnimationClip c;
    c.name = name;
    c.wrapMode = wrap;
    AnimationCurve curve;
    curve.path = "Hinge";
    curve.property = AnimationCurve::Property::LocalEulerAngles;
    curve.keys = {{0, {0, 0, 0}}, {seconds, {0, toYaw, 0}}};
    c.curves.push_back(curve);
    return c;
}

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(app::SetupWorld(world, {}, error)) << error;
        world.log.SetConsole(false);
        world.log.StartCapture();
        world.BeginBuild();
        door = &world.CreateObject("Door");
        hinge = &world.CreateObject("Hinge", door);
        anim = &door->AddComponent<Animation>();
        anim->clips = {Swing("DoorOpen", 1.0f, 90), Swing("Wobble", 0.5f, 10, WrapMode::Loop)};
        world.EndBuild();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame count. A quotient such as 0.6 / 0.02 may land
        // just under 30, and plain truncation would then lose a frame.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i)
            world.Step(0.02f);
    }
    float Yaw() const { return hinge->transform().localEulerAngles().y; }

    World world;
    GameObject* door = nullptr;
    GameObject* hinge = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, AClipMovesItsChildOverItsLengthAndEnds) {
    ASSERT_TRUE(anim->Play("DoorOpen"));
    EXPECT_EQ(anim->ClipLength("DoorOpen"), 1.0f);
    Run(0.5f);
    // One frame turns the door by 90 * 0.02 = 1.8 degrees, so the tolerance allows for being a
    // single frame off.
    EXPECT_NEAR(Yaw(), 45.0f, 2.0f);
    EXPECT_TRUE(anim->IsPlaying("DoorOpen"));
    // Now 1.1 s in, past the 1 s clip: the pose must rest on the last key, hence the tight
    // tolerance.
    Run(0.6f);
    EXPECT_NEAR(Yaw(), 90.0f, 1e-3f);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, LoopingClipsKeepPlayingAndStopEndsThem) {
    ASSERT_TRUE(anim->Play("Wobble"));
    Run(2.1f);
    EXPECT_TRUE(anim->IsPlaying("Wobble"));
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, TimeScaleZeroHoldsTheClip) {
    ASSERT_TRUE(anim->Play("DoorOpen"));
    Run(0.3f);
    float held = Yaw();
    world.SetTimeScale(0);
    Run(1.0f);
    EXPECT_FLOAT_EQ(Yaw(), held);
    EXPECT_TRUE(anim->isPlaying());
}

TEST_F(AnimationTest, CrossFadeBlendsFromTheCurrentPose) {
    hinge->transform().SetLocalEulerAngles({0, 30, 0});
    ASSERT_TRUE(anim->CrossFade("DoorOpen", 0.5f));
    // One frame is 0.02 / 0.5 = 4% of the fade. A hard switch would show the clip's own yaw of
    // about 2 degrees instead of nearly 30.
    world.Step(0.02f);
    // At the start of the fade the pose is still near where it was.
    EXPECT_NEAR(Yaw(), 30.0f, 2.0f);
    Run(1.2f);
    EXPECT_NEAR(Yaw(), 90.0f, 1e-3f);
}

TEST_F(AnimationTest, AnUnknownClipOrMissingChildWarnsAndPlaysNothing) {
    EXPECT_FALSE(anim->Play("DoorSlam"));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "Animation on \"Door\" has no clip \"DoorSlam\""));
    AnimationClip lost = Swing("Lost", 1, 45);
    lost.curves[0].path = "Nowhere";
    anim->clips.push_back(lost);
    // Play succeeds because the clip itself exists; the curve whose path matches no child just
    // moves nothing.
    EXPECT_TRUE(anim->Play("Lost"));
    Run(1.1f);
    EXPECT_FLOAT_EQ(Yaw(), 0.0f);
}

TEST_F(AnimationTest, ClipsAreReadFromSceneFields) {
    const FieldInfo* clips = world.types.Find("Animation")->FindField("clips");
    ASSERT_TRUE(clips);
    // Clip data holds no references to objects, components or assets, so a resolver with empty
    // answers is enough.
    struct None : RefResolver {
        using RefResolver::RefResolver;
        ObjectResult ResolveObject(std::string_view) const override { return {}; }
        ComponentResult ResolveComponent(std::string_view, std::string_view, const TypeInfo*) const override {
            return {};
        }
        AssetResult ResolveAsset(std::string_view, std::string_view) const override { return {}; }
    } none(world.types);
    auto err = clips->set(*anim, Json::parse(R"([{"name": "Rattle", "length": 0.3, "curves": [
        {"path": "Hinge", "property": "localPosition", "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 0.3, "value": [0.1, 0, 0]}]}]}])"),
                          none);
    ASSERT_FALSE(err) << err->pointer << " " << err->message;
    ASSERT_TRUE(anim->Play("Rattle"));
    Run(0.4f);
    EXPECT_NEAR(hinge->transform().localPosition().x, 0.1f, 1e-5f);
    auto bad = clips->set(*anim, Json::parse(R"([{"name": "X", "curves": [{"property": "colour"}]}])"), none);
    ASSERT_TRUE(bad);
    // The pointer is relative to the value handed to the field, so it starts at the clip's index
    // and not at "clips".
    EXPECT_EQ(bad->pointer, "/0/curves/0/property");
}

} // namespace
