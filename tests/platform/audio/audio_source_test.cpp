/*
 * Tests AudioSource and AudioSystem on the silent backend, which keeps time for its voices without
 * a sound device. The fixture holds a world, a source with a 0.5 s clip and an observer that
 * writes down each audio operation. Tests start sounds, step the world in 0.05 s frames, and then
 * check three views of the same events: the source's own state, the backend's voice count, and the
 * observer's list. The last tests reach the source through reflection and try a world that has no
 * AudioSystem.
 */
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/registration.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::test {

namespace {
// Records operations as "op clip" in order, so a test can compare the whole history at once and
// notice extra entries as well as absent ones.
class AudioWatcher : public WorldObserver {
public:
    std::vector<std::string> ops;
    void OnAudio(Component&, std::string_view op, std::string_view clip) override {
        // Both views are copied into strings, since the text they point to need not outlive the
        // call.
        ops.push_back(std::string(op) + " " + std::string(clip));
    }
};

// Sets no samples and no recipe: the tests here depend only on how long a clip lasts.
std::shared_ptr<const AudioClip> MakeClip(std::string name, float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->length = length;
    return c;
}
} // namespace

// A world with a silent audio backend and one source holding a 0.5 s clip.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        world.log.SetConsole(false);
        RegisterAudioTypes(world.types);
        RegisterAudioAssets(world.assets);
        audio = &world.AddService<AudioSystem>(world, std::make_unique<SilentAudioBackend>());
        source = &world.CreateObject("Radio").AddComponent<AudioSource>();
        source->clip = MakeClip("Static", 0.5f);
        // Attached last, so nothing done during the setup appears in the list.
        world.SetObserver(&watcher);
    }
    // The watcher is declared after the world and so is destroyed first. Detaching it here keeps
    // the world from calling a dead observer while it takes its objects down.
    ~AudioTest() override { world.SetObserver(nullptr); }

    void Run(float seconds) {
        // The small margin absorbs rounding in the summed time. For 0.45 s, nine steps may add up
        // to slightly less than 0.45, and without the margin a tenth would run.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f)
            world.Step(0.05f);
    }

    World world;
    AudioSystem* audio = nullptr;
    AudioSource* source = nullptr;
    AudioWatcher watcher;
};

TEST_F(AudioTest, PlayLastsTheClipLengthOverPitchInUnscaledTime) {
    world.SetTimeScale(0); // a paused game still hears its sounds run out
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Run(0.45f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.45f, 1e-4f);
    Run(0.1f);
    EXPECT_FALSE(source->isPlaying());

    // At pitch 2 the 0.5 s clip lasts 0.25 s, so it still plays at 0.2 s and is over at 0.3 s.
    source->pitch = 2;
    source->Play();
    Run(0.2f);
    EXPECT_TRUE(source->isPlaying());
    Run(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, LoopingClipPlaysUntilStopped) {
    source->loop = true;
    source->Play();
    Run(3);
    EXPECT_TRUE(source->isPlaying());
    // After six lengths of the clip the time has wrapped, so it is a position within the clip and
    // not the total time played.
    EXPECT_LT(source->time(), 0.5f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Each new round of the loop is not a new "play": one start and one stop are all that is
    // reported.
    EXPECT_EQ(watcher.ops, (std::vector<std::string>{"play Static", "stop Static"}));
}

TEST_F(AudioTest, ListenerPauseFreezesEveryVoiceAndSourcePauseOnlyItsOwn) {
    auto& other = world.CreateObject("Other").AddComponent<AudioSource>();
    other.clip = MakeClip("Hum", 0.5f);
    source->Play();
    other.Play();
    Run(0.2f);
    AudioSystem::SetListenerPause(world, true);
    EXPECT_TRUE(AudioSystem::ListenerPause(world));
    // Far longer than the 0.3 s each voice has left, so a voice that kept running would have
    // ended. Under the listener's pause a source still counts as playing, whereas its own Pause,
    // below, makes isPlaying false.
    Run(2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    AudioSystem::SetListenerPause(world, false);

    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // The other source reaches 0.2 + 0.4 = 0.6 s and ends, while the paused one must still stand
    // at 0.2 s.
    Run(0.4f);
    EXPECT_FALSE(other.isPlaying()); // ran out
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    Run(0.35f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsDoNotCountAsPlayingButStopEndsThem) {
    // The cast holds because the fixture installed this very backend.
    auto& backend = static_cast<SilentAudioBackend&>(audio->backend());
    auto bang = MakeClip("Bang", 1);
    source->PlayOneShot(bang, 0.5f);
    source->PlayOneShot(bang);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend.voiceCount(), 2u);
    source->Stop(); // nothing main was playing: no trace, but the one-shots go quiet
    EXPECT_EQ(backend.voiceCount(), 0u);

    source->Play();
    source->PlayOneShot(bang);
    // At 0.6 s the 0.5 s main clip is over and the 1 s one-shot is not; the next run takes it to
    // 1.1 s.
    Run(0.6f);
    EXPECT_FALSE(source->isPlaying()); // the main clip ended; the one-shot goes on
    EXPECT_EQ(backend.voiceCount(), 1u);
    Run(0.5f);
    EXPECT_EQ(backend.voiceCount(), 0u);
    // No "stop" appears: neither stopping a source that has only one-shots nor a clip running out
    // is reported as one.
    EXPECT_EQ(watcher.ops,
              (std::vector<std::string>{"one_shot Bang", "one_shot Bang", "play Static", "one_shot Bang"}));
}

TEST_F(AudioTest, ObserverSeesPlayOneShotAndStopOfAPlayingSourceOnly) {
    source->Stop();
    source->Play();
    source->Pause();
    source->UnPause();
    source->Play(); // restarts: one main voice
    source->Stop();
    source->Stop();
    // Pause and UnPause leave no entry, and a restart adds a second "play" without a "stop" in
    // between. Of the three Stop calls only the one that ended a playing voice is listed.
    EXPECT_EQ(watcher.ops, (std::vector<std::string>{"play Static", "play Static", "stop Static"}));
    EXPECT_EQ(static_cast<SilentAudioBackend&>(audio->backend()).voiceCount(), 0u);
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabledAndDisablingSilences) {
    // Inside a build, components do not start yet, which leaves time to set clip and playOnAwake
    // after AddComponent. EndBuild is what starts the sound.
    world.BeginBuild();
    GameObject& o = world.CreateObject("Ambience");
    auto& ambience = o.AddComponent<AudioSource>();
    ambience.clip = MakeClip("Wind", 10);
    ambience.playOnAwake = true;
    EXPECT_FALSE(ambience.isPlaying());
    world.EndBuild();
    EXPECT_TRUE(ambience.isPlaying());
    ambience.SetEnabled(false);
    EXPECT_FALSE(ambience.isPlaying());
    ambience.SetEnabled(true);
    EXPECT_TRUE(ambience.isPlaying());
    // Disabling silences the source without a "stop" entry, and enabling it again is reported as a
    // fresh "play".
    EXPECT_EQ(watcher.ops, (std::vector<std::string>{"play Wind", "play Wind"}));
}

TEST_F(AudioTest, RegisteredOperationsPlayClipsByName) {
    const TypeInfo* type = source->type();
    ASSERT_NE(type, nullptr);
    // Only assets are really looked up, through the world's registry. The error text is passed on,
    // so that the unknown clip's name reaches the caller's message below.
    struct Resolver : RefResolver {
        World& w;
        explicit Resolver(World& world) : RefResolver(world.types), w(world) {}
        ObjectResult ResolveObject(std::string_view) const override { return {}; }
        ComponentResult ResolveComponent(std::string_view, std::string_view, const TypeInfo*) const override {
            return {};
        }
        AssetResult ResolveAsset(std::string_view kind, std::string_view name) const override {
            std::string error;
            auto a = w.assets.Find(kind, name, &error);
            return {a != nullptr, a, error};
        }
    } resolver(world);
    // A reference is written as kind, colon, name. The calls return an error that tests false on
    // success, hence ASSERT_FALSE.
    ASSERT_FALSE(type->FindField("clip")->set(*source, "clip:Key", resolver));
    ASSERT_FALSE(type->FindMethod("Play")->call(*source, Json(), resolver));
    EXPECT_TRUE(source->isPlaying());
    ASSERT_FALSE(type->FindMethod("PlayOneShot")->call(*source, "clip:Gem", resolver));
    auto err = type->FindMethod("PlayOneShot")->call(*source, "clip:Nope", resolver);
    ASSERT_TRUE(err);
    EXPECT_NE(err->message.find("unknown clip \"Nope\""), std::string::npos) << err->message;
    for (const char* name : {"Stop", "Pause", "UnPause"})
        EXPECT_NE(type->FindMethod(name), nullptr) << name;
    // The failed PlayOneShot has left no entry.
    EXPECT_EQ(watcher.ops, (std::vector<std::string>{"play Key", "one_shot Gem"}));
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndAWorldWithoutAudioStaysQuiet) {
    AudioSystem::SetListenerVolume(world, 3);
    EXPECT_FLOAT_EQ(AudioSystem::ListenerVolume(world), 1);
    AudioSystem::SetListenerVolume(world, 0.25f);
    EXPECT_FLOAT_EQ(static_cast<SilentAudioBackend&>(audio->backend()).listenerVolume(), 0.25f);

    // With no AudioSystem, calls must do nothing harmful: Play starts nothing, and a pause is
    // dropped with a warning and reads back as false.
    World bare;
    bare.log.SetConsole(false);
    bare.log.StartCapture();
    auto& lone = bare.CreateObject("Lone").AddComponent<AudioSource>();
    lone.clip = MakeClip("Drip", 1);
    lone.Play();
    EXPECT_FALSE(lone.isPlaying());
    AudioSystem::SetListenerPause(bare, true);
    EXPECT_FALSE(AudioSystem::ListenerPause(bare));
    EXPECT_TRUE(bare.log.Contains(LogLevel::Warning, "listener pause ignored: the world has no AudioSystem"));
    // An absent clip is reported even in this world, with the object's path in the message.
    lone.clip = nullptr;
    lone.Play();
    EXPECT_TRUE(bare.log.Contains(LogLevel::Warning, "AudioSource on \"/Lone\" has no clip to play"));
}

} // namespace platform::test
