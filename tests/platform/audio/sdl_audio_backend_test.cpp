#include "platform/audio/audio_clip.h"
#include "platform/audio/sdl_audio_backend.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace platform::test {

// SDL's disk driver, mixing into file as fast as it is fed.
std::unique_ptr<SdlAudioBackend> OpenDiskBackend(const std::filesystem::path& file, std::string& error) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    // The environment stays set: the mixer's thread reads it while it plays, and a change under
    // it races with that read.
    return SdlAudioBackend::Open(error);
}

TEST(SdlAudioBackend, DummyDriverCountsAsNoDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto backend = SdlAudioBackend::Open(error);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(backend, nullptr);
    EXPECT_NE(error.find("no audio device"), std::string::npos) << error;
}

// SDL's disk driver mixes into a file: a real mixer without a sound card.
TEST(SdlAudioBackend, KeepsTheSameVoiceTimeAsTheSilentBackend) {
    test_support::TempDir temp("disk-audio");
    auto file = temp.Path() / "zadizu-disk-audio.raw";
    std::string error;
    auto backend = OpenDiskBackend(file, error);
    if (!backend) GTEST_SKIP() << "SDL has no disk audio driver here: " << error;

    // Made from a recipe because a real mixer needs samples to play, not just a length.
    auto clip = AudioClip::FromRecipe(
        "Beep", Json::parse(R"({"duration": 0.5, "layers": [{"wave": "sine", "freq": 440, "decay": 0.4}]})"), error);
    ASSERT_NE(clip, nullptr) << error;
    SilentAudioBackend reference;
    VoiceParams oneShot;
    VoiceParams looped;
    looped.loop = true;
    // At this pitch a round takes 0.5 / 1.5, about 0.33 s, so the loop wraps during the test.
    // Blend and position affect loudness only and must leave the time alone.
    looped.pitch = 1.5f;
    looped.spatialBlend = 1;
    looped.position = {3, 0, 0};
    VoiceId a = backend->Play(*clip, oneShot), ra = reference.Play(*clip, oneShot);
    VoiceId b = backend->Play(*clip, looped), rb = reference.Play(*clip, looped);
    backend->SetListenerPose({0, 0, 0}, {1, 0, 0});
    // One second in 60 frames. The looped voice is paused from frame 10, the whole listener from
    // frame 20, and both resume at 25. The one-shot loses just the five listener frames and so
    // ends around frame 35, well before the loop does.
    for (int frame = 0; frame < 60; ++frame) {
        if (frame == 10) {
            backend->SetPaused(b, true);
            reference.SetPaused(rb, true);
        }
        if (frame == 20) {
            backend->SetListener(0.5f, true);
            reference.SetListener(0.5f, true);
        }
        if (frame == 25) {
            backend->SetListener(0.5f, false);
            reference.SetListener(0.5f, false);
            backend->SetPaused(b, false);
            reference.SetPaused(rb, false);
        }
        backend->Update(1.0f / 60);
        reference.Update(1.0f / 60);
        // Asserted in each frame, so the test stops at the first one where the two clocks differ.
        ASSERT_EQ(backend->IsAlive(a), reference.IsAlive(ra)) << frame;
        ASSERT_EQ(backend->IsPlaying(b), reference.IsPlaying(rb)) << frame;
        ASSERT_FLOAT_EQ(backend->Position(b), reference.Position(rb)) << frame;
    }
    EXPECT_FALSE(backend->IsAlive(a)) << "the one-shot ended after half a second";
    EXPECT_TRUE(backend->IsPlaying(b));
    backend->Stop(b);
    EXPECT_FALSE(backend->IsAlive(b));
    // The backend has to go first, as it holds the output file open. The error_code form of remove
    // reports a failure there instead of throwing.
    backend.reset();
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

// The sound card hears what the mix says: a voice behind walls plays at their share of the
// volume of one in the open, and a voice moved away gets quieter on its mixer channel.
TEST(SdlAudioBackend, MixerChannelsFollowDistanceAndWalls) {
    test_support::TempDir temp("disk-audio");
    auto file = temp.Path() / "zadizu-disk-audio-walls.raw";
    std::string error;
    auto backend = OpenDiskBackend(file, error);
    if (!backend) GTEST_SKIP() << "SDL has no disk audio driver here: " << error;

    auto clip = AudioClip::FromRecipe(
        "Steps", Json::parse(R"({"duration": 0.5, "layers": [{"wave": "noise", "decay": 0.2}]})"), error);
    ASSERT_NE(clip, nullptr) << error;
    backend->SetListenerPose({0, 0, 0}, {1, 0, 0});
    VoiceParams open;
    open.loop = true;
    open.spatialBlend = 1;
    open.position = {0, 0, 2}; // 2 m ahead: half the volume
    VoiceParams walled = open;
    walled.obstruction = 0.75f;
    // No Update is called in this test: the channel volumes must be right as soon as Play or
    // SetParams returns, using the listener pose set before.
    VoiceId a = backend->Play(*clip, open), b = backend->Play(*clip, walled);
    constexpr int FULL = 128; // the mixer's full volume
    ASSERT_GE(backend->ChannelVolume(a), 0);
    EXPECT_NEAR(backend->ChannelVolume(a), FULL / 2, 1);
    // Half for the distance times the quarter that the walls let through: 128 * 0.5 * 0.25 = 16.
    // The tolerance of 1 covers rounding to whole volume steps.
    EXPECT_NEAR(backend->ChannelVolume(b), FULL / 8, 1);
    open.position = {0, 0, 8};
    backend->SetParams(a, open);
    // Inverse rolloff at 8 m gives 1/8, so the open voice drops from 64 to 16.
    EXPECT_NEAR(backend->ChannelVolume(a), FULL / 8, 1);
    backend.reset();
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

// The device goes away mid-game: time goes on without sound, the mixer comes back by itself, and
// sounds started after that are heard. The app's background holds every voice's channel.
TEST(SdlAudioBackend, ALostDeviceIsReopenedAndTheBackgroundHoldsTheMixer) {
    test_support::TempDir temp("disk-audio");
    auto file = temp.Path() / "zadizu-disk-audio-lost.raw";
    std::string error;
    auto backend = OpenDiskBackend(file, error);
    if (!backend) GTEST_SKIP() << "SDL has no disk audio driver here: " << error;
    // The reopen asks the audio driver SDL started with (the disk one): the environment stays as
    // it is, since the mixer's thread reads it while it plays.

    auto clip = AudioClip::FromRecipe(
        "Hum", Json::parse(R"({"duration": 2, "layers": [{"wave": "sine", "freq": 220}]})"), error);
    ASSERT_NE(clip, nullptr) << error;
    VoiceParams looped;
    looped.loop = true;
    VoiceId hum = backend->Play(*clip, looped);
    ASSERT_GE(backend->ChannelVolume(hum), 0);

    backend->DeviceLost();
    EXPECT_FALSE(backend->deviceOpen());
    EXPECT_EQ(backend->ChannelVolume(hum), -1);
    VoiceId meanwhile = backend->Play(*clip, VoiceParams{});
    EXPECT_EQ(backend->ChannelVolume(meanwhile), -1) << "nothing to play on";
    const float before = backend->Position(hum);
    for (int frame = 0; frame < 30; ++frame)
        backend->Update(1.0f / 60);
    EXPECT_FALSE(backend->deviceOpen()) << "the next try comes after a second";
    EXPECT_NEAR(backend->Position(hum), before + 0.5f, 1e-3f) << "voices keep time without a device";
    for (int frame = 0; frame < 31; ++frame)
        backend->Update(1.0f / 60);
    ASSERT_TRUE(backend->deviceOpen());
    VoiceId after = backend->Play(*clip, looped);
    ASSERT_GE(backend->ChannelVolume(after), 0);
    EXPECT_TRUE(backend->IsPlaying(hum));

    backend->SetSuspended(true);
    EXPECT_TRUE(backend->ChannelPaused(after));
    backend->SetSuspended(false);
    EXPECT_FALSE(backend->ChannelPaused(after));
    backend.reset();
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

} // namespace platform::test
