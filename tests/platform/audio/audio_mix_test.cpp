// How loud positioned sounds are: the rolloff and the mix, then the real AudioSystem over real
// Bullet colliders, which moves voices with their objects and muffles them behind walls.

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/audio/voice_mix.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace platform::test {

TEST(AudioRolloff, LinearAndInverseFallOffBetweenMinAndMaxDistance) {
    struct Case {
        AudioRolloff::Mode mode;
        float distance;
        float gain;
    };
    const Case cases[] = {
        {AudioRolloff::Mode::Linear, 0, 1},     {AudioRolloff::Mode::Linear, 2, 1},
        {AudioRolloff::Mode::Linear, 6, 0.5f},  {AudioRolloff::Mode::Linear, 10, 0},
        {AudioRolloff::Mode::Linear, 50, 0},    {AudioRolloff::Mode::Inverse, 1, 1},
        {AudioRolloff::Mode::Inverse, 4, 0.5f}, {AudioRolloff::Mode::Inverse, 8, 0.25f},
        {AudioRolloff::Mode::Inverse, 10, 0},
    };
    for (const auto& c : cases) {
        AudioRolloff r;
        r.mode = c.mode;
        r.minDistance = 2;
        r.maxDistance = 10;
        EXPECT_NEAR(r.Gain(c.distance), c.gain, 1e-5f) << static_cast<int>(c.mode) << " at " << c.distance;
    }
}

TEST(AudioMix, PositionedSoundsFadeWithDistanceAndPanWhileFlatOnesDoNot) {
    AudioRolloff rolloff; // inverse, 1..30 m
    const Vec3 ears{0, 1, 0};
    const Vec3 right{1, 0, 0};
    VoiceParams p;
    p.volume = 0.8f;
    p.position = {4, 1, 0}; // 4 m to the right

    p.spatialBlend = 0;
    VoiceMix flat = MixVoice(p, 0.5f, ears, right, rolloff);
    EXPECT_NEAR(flat.gain, 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(flat.left, 1);
    EXPECT_FLOAT_EQ(flat.right, 1);

    p.spatialBlend = 1;
    VoiceMix placed = MixVoice(p, 0.5f, ears, right, rolloff);
    EXPECT_NEAR(placed.gain, 0.4f * 0.25f, 1e-5f);
    EXPECT_NEAR(placed.left, 0, 1e-5f);
    EXPECT_FLOAT_EQ(placed.right, 1);

    p.position = {0, 1, -100}; // out of hearing
    EXPECT_FLOAT_EQ(MixVoice(p, 1, ears, right, rolloff).gain, 0);
    p.position = ears; // at the ears: full and centred
    VoiceMix near = MixVoice(p, 1, ears, right, rolloff);
    EXPECT_NEAR(near.gain, 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(near.left, 1);
    EXPECT_FLOAT_EQ(near.right, 1);
}

TEST(AudioMix, WallsTakeTheirShareOfThePositionedPartOnly) {
    AudioRolloff rolloff;
    VoiceParams p;
    p.position = {0, 0, 2}; // 2 m ahead: half as loud
    p.obstruction = 0.75f;
    p.spatialBlend = 1;
    EXPECT_NEAR(MixVoice(p, 1, {0, 0, 0}, {1, 0, 0}, rolloff).gain, 0.5f * 0.25f, 1e-5f);
    p.spatialBlend = 0.5f; // the flat half is not behind any wall
    EXPECT_NEAR(MixVoice(p, 1, {0, 0, 0}, {1, 0, 0}, rolloff).gain, 0.5f + 0.5f * 0.5f * 0.25f, 1e-5f);
}

// A listener at the origin looking along +Z, a looping positioned source, and Bullet.
class HeardThroughTheLevel : public ::testing::Test {
protected:
    HeardThroughTheLevel() {
        world.log.SetConsole(false);
        world.AddService<Physics>(world);
        audio = &world.AddService<AudioSystem>(world, std::make_unique<SilentAudioBackend>());
        world.CreateObject("Ears").AddComponent<AudioListener>();
        auto clip = std::make_shared<AudioClip>();
        clip->name = "Steps";
        clip->length = 0.6f;
        GameObject& walker = world.CreateObject("Walker");
        walker.transform().SetPosition({0, 0, 3});
        source = &walker.AddComponent<AudioSource>();
        source->clip = clip;
        source->loop = true;
        source->spatialBlend = 1;
    }

    GameObject& Wall(const char* name, Vec3 at) {
        GameObject& wall = world.CreateObject(name);
        wall.transform().SetPosition(at);
        wall.AddComponent<BoxCollider>().size = {6, 3, 0.2f};
        return wall;
    }
    // The gain the backend mixes the source's voice with, after a second of frames.
    float Heard() {
        for (int i = 0; i < 60; ++i)
            world.Step(1.0f / 60);
        return static_cast<SilentAudioBackend&>(audio->backend()).Mix(source->voice()).gain;
    }

    World world;
    AudioSystem* audio = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(HeardThroughTheLevel, AVoiceFollowsItsObjectAndFadesWithDistance) {
    source->Play();
    float near = Heard();
    EXPECT_NEAR(near, 1.0f / 3, 1e-3f); // inverse rolloff from 1 m
    source->transform().SetPosition({0, 0, 12});
    float far = Heard();
    EXPECT_NEAR(far, 1.0f / 12, 1e-3f);
    source->spatialBlend = 0; // a flat sound keeps its volume wherever it is
    EXPECT_NEAR(Heard(), 1, 1e-3f);
}

TEST_F(HeardThroughTheLevel, StaticWallsMuffleWhatIsBehindThemAndNothingElseDoes) {
    source->Play();
    const float open = Heard();

    GameObject& crate = Wall("Crate", {0, 0, 1.5f}); // a body that moves is no wall
    crate.AddComponent<Rigidbody>().isKinematic = true;
    EXPECT_NEAR(Heard(), open, 1e-4f);
    crate.SetActive(false);
    GameObject& zone = Wall("Zone", {0, 0, 1.5f}); // nor is a trigger volume
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    EXPECT_NEAR(Heard(), open, 1e-4f);
    source->gameObject().AddComponent<BoxCollider>(); // nor the source's own collider
    EXPECT_NEAR(Heard(), open, 1e-4f);

    Wall("Office Wall", {0, 0, 1.5f});
    EXPECT_NEAR(Heard(), open * AudioSystem::WALL_PASS, 1e-3f);
    Wall("Corridor Wall", {0, 0, 2.2f});
    EXPECT_NEAR(Heard(), open * AudioSystem::WALL_PASS * AudioSystem::WALL_PASS, 1e-3f);

    source->transform().SetPosition({0, 0, -3}); // the same distance on the open side
    EXPECT_NEAR(Heard(), open, 1e-3f);
}

TEST_F(HeardThroughTheLevel, ASoundStartedBehindAWallIsMuffledFromItsFirstFrame) {
    Wall("Office Wall", {0, 0, 1.5f});
    world.Step(1.0f / 60);
    source->Play();
    auto& backend = static_cast<SilentAudioBackend&>(audio->backend());
    EXPECT_NEAR(backend.Mix(source->voice()).gain, AudioSystem::WALL_PASS / 3, 1e-3f);
    source->Stop();
    world.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(backend.Mix(source->voice()).gain, 0);
}

TEST_F(HeardThroughTheLevel, ACrowdBehindAWallIsMuffledWithAFewRaysAFrame) {
    // Forty shuffling feet behind the office wall: each is muffled as one would be, though no
    // frame casts more than the few rays a frame allows.
    Wall("Office Wall", {0, 0, 1.5f});
    std::vector<AudioSource*> crowd;
    for (int i = 0; i < 40; ++i) {
        GameObject& walker = world.CreateObject("Crowd");
        walker.transform().SetPosition({-0.8f + 0.04f * static_cast<float>(i), 0, 3});
        AudioSource& feet = walker.AddComponent<AudioSource>();
        feet.clip = source->clip;
        feet.loop = true;
        feet.spatialBlend = 1;
        feet.Play();
        crowd.push_back(&feet);
    }
    auto& backend = static_cast<SilentAudioBackend&>(audio->backend());
    auto loudest = [&] {
        float most = 0;
        for (const AudioSource* feet : crowd)
            most = std::max(most,
                            backend.Mix(feet->voice()).gain * glm::distance(feet->transform().position(), {0, 0, 0}));
        return most; // the gain at 1 m, so distance does not count
    };
    int mostRays = 0;
    for (int frame = 0; frame < 30; ++frame) {
        world.Step(1.0f / 60);
        mostRays = std::max(mostRays, audio->obstructionRaysLastFrame());
    }
    EXPECT_LE(mostRays, AudioSystem::MAX_OBSTRUCTION_RAYS);
    EXPECT_NEAR(loudest(), AudioSystem::WALL_PASS, 1e-3f);
    world.Find("/Office Wall")->SetActive(false); // every one of them is heard in the open soon after
    for (int frame = 0; frame < 60; ++frame)
        world.Step(1.0f / 60);
    for (const AudioSource* feet : crowd)
        EXPECT_NEAR(backend.Mix(feet->voice()).gain * glm::distance(feet->transform().position(), {0, 0, 0}), 1, 1e-3f);
}

TEST_F(HeardThroughTheLevel, TheListenerIsTheFirstActiveEnabledOneAndFollowsChanges) {
    AudioListener* ears = world.Find("/Ears")->GetComponent<AudioListener>();
    EXPECT_EQ(audio->listener(), ears);
    GameObject& spare = world.CreateObject("Spare Ears");
    AudioListener& spareEars = spare.AddComponent<AudioListener>();
    EXPECT_EQ(audio->listener(), ears) << "of two, the first in the scene";
    ears->SetEnabled(false);
    EXPECT_EQ(audio->listener(), &spareEars);
    ears->SetEnabled(true);
    ears->gameObject().SetActive(false);
    EXPECT_EQ(audio->listener(), &spareEars);
    world.Destroy(spare);
    world.Step(1.0f / 60);
    EXPECT_EQ(audio->listener(), nullptr);
    ears->gameObject().SetActive(true);
    EXPECT_EQ(audio->listener(), ears);
}

} // namespace platform::test
