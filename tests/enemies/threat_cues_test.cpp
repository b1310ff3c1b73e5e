// What the player hears and reads of Zadizu before she catches them: her steps and breath
// swelling with nearness, the stings of her chase and her attack, the heartbeat inside her sight,
// and the captions of those sounds with their direction. In the hunt test scene, with the cues'
// sources made from the game's own sound recipes.
#include "tests/enemies/hunt_world.h"

#include "enemies/ThreatCues.h"
#include "gameplay/SoundCaptions.h"
#include "platform/audio/audio_clip.h"
#include "platform/input/first_person_controller.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text.h"

namespace game::test {
namespace {

using platform::Vec3;

class ThreatCuesTest : public HuntWorld {
protected:
    void SetUp() override { LoadHuntScene(); }

    platform::AudioSource& Source(platform::GameObject& parent, const char* name, const char* clip, bool loop,
                                  float spatialBlend) {
        platform::GameObject& o = world->CreateObject(name);
        o.SetParent(&parent, false);
        auto& source = o.AddComponent<platform::AudioSource>();
        std::string error;
        source.clip = platform::AudioClip::Load(world->assets, clip, error);
        EXPECT_TRUE(source.clip) << error;
        source.loop = loop;
        source.spatialBlend = spatialBlend;
        return source;
    }

    // Her steps and breath on her, the stings and the heartbeat on the player, and the cues.
    ThreatCues& AddCues() {
        Source(Object("/Zadizu"), "Steps", "ZadizuSteps", true, 1);
        Source(Object("/Zadizu"), "Breath", "Breath", true, 1);
        auto& cues = player().AddComponent<ThreatCues>();
        cues.chaseSting = &Source(player(), "ChaseSting", "ChaseSting", false, 0);
        cues.attackSting = &Source(player(), "AttackSting", "AttackSting", false, 0);
        cues.heartbeat = &Source(player(), "Heartbeat", "Heartbeat", true, 0);
        Frames(1);
        return cues;
    }
    platform::AudioSource& At(std::string_view path) { return Get<platform::AudioSource>(path); }
};

TEST_F(ThreatCuesTest, HerBreathSwellsAsSheNearsAndTheHeartbeatBeatsInsideHerSightOrWhenTheGapClosesFast) {
    ThreatCues& cues = AddCues();
    zadizu().detectionRadius = 5;
    // She stands by the south wall; the player comes nearer through the west room, behind the
    // divider, so she never sees them.
    Place("/Zadizu", {8, 0, -13});
    agent().SetStopped(true);
    agent().ResetPath();
    zadizu().wanderWaitMin = zadizu().wanderWaitMax = 1000;
    zadizu().nextWanderMoveTime = 1000; // she waits where she stands
    const Vec3 spots[] = {{-10, 0.02f, 13}, {-10, 0.02f, -4}, {-8, 0.02f, -13}, {2.5f, 0.02f, -13.5f}};
    float lastVolume = -1;
    for (const Vec3& spot : spots) {
        Place("/Player", spot);
        Run(1.5); // the jump of a teleport is no approach: let it pass
        const float d = cues.distanceToHer;
        SCOPED_TRACE(d);
        const platform::AudioSource& breath = At("/Zadizu/Breath");
        if (d > cues.hearingDistance) {
            EXPECT_FALSE(breath.isPlaying()) << "out of earshot";
        } else {
            EXPECT_TRUE(breath.isPlaying());
            EXPECT_GT(breath.volume, lastVolume) << "nearer is louder";
            lastVolume = breath.volume;
        }
        EXPECT_EQ(At("/Player/Heartbeat").isPlaying(), d <= 5 + cues.heartbeatMargin);
        EXPECT_FALSE(At("/Zadizu/Steps").isPlaying()) << "she stands: no steps";
    }
    EXPECT_GT(lastVolume, 0.75f);

    // Running at her from beyond that radius: the heartbeat starts while she is still 2.5 s away.
    Place("/Player", {-8, 0.02f, -13.5f});
    Run(1.5);
    ASSERT_FALSE(At("/Player/Heartbeat").isPlaying());
    bool warned = false;
    for (Vec3 at{-8, 0.02f, -13.5f}; at.x < -1; at.x += 0.1f) { // 5 m/s
        Place("/Player", at);
        Frames(1);
        warned = warned || (At("/Player/Heartbeat").isPlaying() && cues.distanceToHer > 5 + cues.heartbeatMargin);
    }
    EXPECT_TRUE(warned) << "a fast approach is warned of before her sight radius";

    // Walking, she is heard by her steps too; dead, nothing of her is heard.
    agent().SetStopped(false);
    ASSERT_TRUE(agent().SetDestination({8, 0, -6}));
    Frames(5);
    EXPECT_TRUE(At("/Zadizu/Steps").isPlaying());
    zadizu().isAlive = false;
    Frames(1);
    EXPECT_FALSE(At("/Zadizu/Steps").isPlaying());
    EXPECT_FALSE(At("/Zadizu/Breath").isPlaying());
    EXPECT_FALSE(At("/Player/Heartbeat").isPlaying());
}

TEST_F(ThreatCuesTest, OneStingMarksTheStartOfHerChaseAndAnotherTheStartOfHerAttack) {
    AddCues();
    Place("/Player", {-10, 0.02f, -13});
    Frames(1);
    EXPECT_FALSE(At("/Player/ChaseSting").isPlaying());
    zadizu().OnSoundHeard({0, 0, 0});
    Frames(1);
    EXPECT_TRUE(At("/Player/ChaseSting").isPlaying());
    Run(1.3);
    ASSERT_EQ(zadizu().currentState, AIState::Chase);
    EXPECT_FALSE(At("/Player/ChaseSting").isPlaying()) << "once per chase, not again while it lasts";
    EXPECT_FALSE(At("/Player/AttackSting").isPlaying());

    ASSERT_TRUE(RunUntil([&] { return zadizu().isAttacking; }, 10));
    Frames(1);
    EXPECT_TRUE(At("/Player/AttackSting").isPlaying());
}

TEST_F(ThreatCuesTest, CaptionsNameTheSoundAndItsSideOnlyWhenSwitchedOn) {
    platform::GameObject& label = world->CreateObject("Captions");
    label.AddComponent<platform::Text>();
    label.SetActive(false);
    auto addCaptions = [&] {
        platform::GameObject& o = world->CreateObject("SoundCaptions");
        auto& c = o.AddComponent<SoundCaptions>();
        c.label = label.GetComponent<platform::Text>();
        Frames(1);
        return &c;
    };

    // Off by default: nothing is shown.
    SoundCaptions* captions = addCaptions();
    Place("/Player", {-8, 0.02f, -12});
    Get<platform::FirstPersonController>("/Player").SetView(0, 0); // facing +Z
    Frames(1);
    SoundCaptions::Report(*world, "A door opening", {-8, 1, -6});
    EXPECT_FALSE(label.activeSelf());

    world->Destroy(captions->gameObject());
    Frames(1);
    store().SetInt("Captions", 1);
    captions = addCaptions();
    const auto& text = *label.GetComponent<platform::Text>();
    struct Case {
        Vec3 from;
        const char* says;
    } cases[] = {{{-8, 1, -6}, "[A door opening, ahead]"},
                 {{-8, 1, -14}, "[A door opening, behind you]"},
                 {{-3, 1, -12}, "[A door opening, to your right]"},
                 {{-11, 1, -11}, "[A door opening, to your left]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        SoundCaptions::Report(*world, "A door opening", c.from);
        EXPECT_TRUE(label.activeSelf());
        EXPECT_NE(text.text().find(c.says), std::string::npos) << text.text();
    }
    EXPECT_EQ(std::count(text.text().begin(), text.text().end(), '\n'), 2) << "three lines at most";

    // Her chase, captioned by the cues, and every caption gone after its time.
    AddCues();
    zadizu().OnSoundHeard({-8, 0, -14});
    Frames(1);
    EXPECT_NE(text.text().find("[A noise you made, behind you]"), std::string::npos) << text.text();
    EXPECT_NE(text.text().find("[She is coming for you, "), std::string::npos) << text.text();
    Place("/Player", {-10, 0.02f, 13}); // far from her, so nothing new comes
    zadizu().StopChase();
    Run(3.1);
    EXPECT_FALSE(label.activeSelf());
}

} // namespace
} // namespace game::test
