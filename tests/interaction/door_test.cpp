// Doors: locks by key and remote, open-only and escape doors, the delayed release of the
// blocking collider, Zadizu's use, and the simple hinged doors' swing.

#include "gameplay/GameManager.h"
#include "interaction/DoorInteractable.h"
#include "interaction/DoorState.h"
#include "interaction/GenericDoorController.h"
#include "platform/animation/animation.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tests/interaction/interaction_world.h"

#include <cmath>

namespace game::test {
namespace {

// Each clip has one curve that turns the child named Hinge from yaw 0 at time 0 to yaw -90 at its
// length. The closing and locked clips get the same curve as the opening one, so tests must judge
// a door by its flags, its playing clip and its blocker, not by the hinge angle.
Json Clip(const char* name, float length) {
    return {{"name", name},
            {"length", length},
            {"curves", Json::array({{{"path", "Hinge"},
                                     {"property", "localEulerAngles"},
                                     {"keys", Json::array({{{"t", 0}, {"value", Vec(0, 0, 0)}},
                                                           {{"t", length}, {"value", Vec(0, -90, 0)}}})}}})}};
}

// A door with open, close and locked clips, a hinge and a solid blocker.
Json DoorObject(std::string name, Json fields, float openLength = 1) {
    // openClipName is left out on purpose of these values: the component's own setting applies
    // unless a test passes one in `fields`.
    Json door = {{"type", "DoorInteractable"},
                 {"closeClipName", "DoorClose"},
                 {"lockedClipName", "DoorLocked"},
                 {"lockedSound", "clip:DoorLocked"},
                 {"openSound", "clip:DoorOpen"}};
    // Copied last, so a test's fields replace the values above as well as adding new ones; `{}`
    // adds nothing.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        door[it.key()] = it.value();
    // The order of the components matters, because one test removes the Animation by its index, 1.
    // The child names matter too: Hinge is the path in Clip's curve, and Blocker is what Blocking
    // looks up.
    return {{"name", std::move(name)},
            {"position", Vec(0, 0, 2)},
            {"components", Json::array({door,
                                        {{"type", "Animation"},
                                         {"clips", Json::array({Clip("DoorOpen", openLength), Clip("DoorClose", 1),
                                                                Clip("DoorLocked", 0.3f)})}},
                                        {{"type", "AudioSource"}}})},
            {"children", Json::array({{{"name", "Hinge"}},
                                      {{"name", "Blocker"},
                                       {"position", Vec(0, 1, 0)},
                                       {"components", Json::array({Box(Vec(1, 2, 0.2f))})}}})}};
}

class DoorTest : public InteractionWorld {
protected:
    DoorInteractable& door(std::string_view path = "/Door") { return Component<DoorInteractable>(path); }
    // Reads the enabled flag of the child's collider, so `path` must name a door built by
    // DoorObject, which supplies that child.
    bool Blocking(std::string_view path = "/Door") {
        return Object(std::string(path) + "/Blocker").GetComponent<platform::Collider>()->enabled();
    }
    GameManager& gm() { return Component<GameManager>("/GameManager"); }
    void Use(std::string_view path = "/Door") { door(path).Interact(nullptr); }
};

TEST_F(DoorTest, AKeyLockedDoorRefusesUntilAKeyIsCollectedAndThenStaysUnlocked) {
    Load({DoorObject("Door", {{"isLocked", true}, {"requiresKey", true}})});
    Frames(1);
    Use();
    EXPECT_TRUE(door().isLocked);
    EXPECT_FALSE(door().isOpen);
    EXPECT_TRUE(Component<platform::Animation>("/Door").IsPlaying("DoorLocked"));
    EXPECT_EQ(sounds.Count("DoorLocked"), 1);
    EXPECT_TRUE(Blocking());

    // Half a second outlasts the 0.3 s locked clip, so the next use does not fall into a playing
    // clip.
    Run(0.5);
    gm().CollectKey();
    Use();
    EXPECT_TRUE(door().isOpen);
    EXPECT_FALSE(door().isLocked);
    // Longer than the 1 s opening clip, so the door is ready for the closing use and its blocker
    // has had time to be released.
    Run(1.1);
    EXPECT_FALSE(Blocking());
    Use();
    EXPECT_FALSE(door().isOpen);
    EXPECT_TRUE(Blocking()); // on again as soon as it starts to close
    Run(1.1);
    Use();
    EXPECT_TRUE(door().isOpen); // no key needed any more
}

// With both requirements set, one of the two is enough: the first row has only the key and opens,
// the second only the remote. The third asks for a key but holds a remote and stays shut, so the
// item must match a requirement that is set.
TEST_F(DoorTest, ALockOpensForEitherOfItsRequirementsAndAPlainLockForTheFirstUse) {
    struct Case {
        bool requiresKey, requiresRemote, hasKey, hasRemote, opens;
    };
    const Case cases[] = {
        {true, true, true, false, true},    {true, true, false, true, true},    {true, false, false, true, false},
        {false, true, false, false, false}, {false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requiresKey << c.requiresRemote << c.hasKey << c.hasRemote);
        // A fresh world for each row keeps an unlocked door or a collected key from reaching the
        // next one.
        Reopen();
        Load({DoorObject("Door",
                         {{"isLocked", true}, {"requiresKey", c.requiresKey}, {"requiresRemote", c.requiresRemote}})});
        Frames(1);
        gm().hasKey = c.hasKey;
        gm().hasRemote = c.hasRemote;
        Use();
        EXPECT_EQ(door().isOpen, c.opens);
        // The lock goes exactly when the door opens; a refused use leaves it in place.
        EXPECT_EQ(door().isLocked, !c.opens);
    }
}

TEST_F(DoorTest, ALockedDoorSaysWhatItNeedsForAWhileAndOnlyTakesDownItsOwnMessage) {
    const Json label = {{"name", "DoorMessage"}, {"active", false}, {"components", Json::array({{{"type", "Text"}}})}};
    Load({label,
          DoorObject("Key Door", {{"isLocked", true}, {"requiresKey", true}, {"messageLabel", "/DoorMessage#Text"}}),
          DoorObject("Remote Door",
                     {{"isLocked", true}, {"requiresRemote", true}, {"messageLabel", "/DoorMessage#Text"}}),
          DoorObject("Vault", {{"isLocked", true},
                               {"requiresKey", true},
                               {"lockedMessage", "Locked: the manager has the key"},
                               {"messageLabel", "/DoorMessage#Text"}})});
    Frames(1);
    auto& message = Component<platform::Text>("/DoorMessage");
    struct Case {
        const char* door;
        const char* says;
    } cases[] = {{"/Key Door", "Locked: needs the key"},
                 {"/Remote Door", "Locked: needs the remote"},
                 {"/Vault", "Locked: the manager has the key"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.door);
        Use(c.door);
        EXPECT_TRUE(Shown("/DoorMessage"));
        EXPECT_EQ(message.text(), c.says);
        Run(2.4);
        EXPECT_TRUE(Shown("/DoorMessage"));
        Run(0.2);
        EXPECT_FALSE(Shown("/DoorMessage")) << "gone after 2.5 s";
    }

    // A second door's message is not taken down by the first door's time running out.
    Use("/Key Door");
    Run(1.5);
    Use("/Remote Door");
    Run(1.2);
    EXPECT_TRUE(Shown("/DoorMessage"));
    EXPECT_EQ(message.text(), "Locked: needs the remote");
    Run(1.5);
    EXPECT_FALSE(Shown("/DoorMessage"));

    // Unlocked, the door opens without a word.
    gm().CollectKey();
    Use("/Key Door");
    EXPECT_TRUE(door("/Key Door").isOpen);
    EXPECT_FALSE(Shown("/DoorMessage"));
}

TEST_F(DoorTest, UseIsIgnoredWhileAClipPlaysAndADoorWithoutACloseClipStaysOpen) {
    Load({DoorObject("Door", {{"closeClipName", ""}})});
    Frames(1);
    Use();
    Run(0.2);
    Use(); // during the opening clip
    EXPECT_TRUE(door().isOpen);
    // Together with the 0.2 s above this passes the end of the 1 s opening clip, so the next use
    // is not ignored merely because a clip plays.
    Run(1);
    Use(); // no close clip: nothing happens
    EXPECT_TRUE(door().isOpen);
    EXPECT_FALSE(door().isPlaying);
}

// The second use comes at 1.1 s, after the 1 s opening clip, so it is openOnlyDoor that keeps the
// door open and not a clip still playing.
TEST_F(DoorTest, OpenOnlyDoorsNeverClose) {
    Load({DoorObject("Door", {{"openOnlyDoor", true}})});
    Frames(1);
    Use();
    Run(1.1);
    Use();
    EXPECT_TRUE(door().isOpen);
}

TEST_F(DoorTest, ZadizuOpensClosedUnlockedDoorsAndAnEscapeDoorEndsTheLevelWhoeverOpensIt) {
    Load({DoorObject("Door", {}), DoorObject("Locked", {{"isLocked", true}, {"requiresKey", true}}),
          DoorObject("Escape", {{"isEscapeDoor", true}, {"openOnlyDoor", true}})});
    Frames(1);
    door("/Door").OpenByZadizu();
    door("/Locked").OpenByZadizu();
    EXPECT_TRUE(door("/Door").isOpen);
    EXPECT_FALSE(door("/Locked").isOpen);
    EXPECT_FALSE(door("/Locked").isPlaying); // no locked feedback for her
    // The panel starts inactive. Checking it here shows that opening an ordinary door leaves it
    // hidden, so its appearance below belongs to the escape door.
    EXPECT_FALSE(Shown("/Canvas/Complete"));

    door("/Escape").OpenByZadizu();
    // No frame is stepped after the call, so the panel and the stopped time must both come from
    // within OpenByZadizu.
    EXPECT_TRUE(Shown("/Canvas/Complete"));
    EXPECT_EQ(world->timeScale(), 0.0f);
}

TEST_F(DoorTest, PassageIsFreeAtMostPointFifteenSecondsAfterTheDoorStartsToOpen) {
    struct Case {
        float clipLength;
        double release;
    };
    // The release comes at the shorter of 0.15 s and the clip's length: a 1 s clip frees the
    // passage at 0.15 s, a 0.1 s clip already at 0.1 s.
    for (Case c : {Case{1, 0.15}, Case{0.1f, 0.1}}) {
        SCOPED_TRACE(c.clipLength);
        Reopen();
        Load({DoorObject("Door", {}, c.clipLength)});
        Frames(1);
        const double start = world->time().scaledTimeExact();
        Use();
        double freed = -1;
        // Steps of 5 ms replace the usual 1/60 s frames, which would be too coarse for the 0.006 s
        // tolerance. Forty of them cover 0.2 s; if the blocker is never released, `freed` stays -1
        // and the check below fails.
        for (int i = 0; i < 40 && freed < 0; ++i) {
            world->Step(0.005f);
            if (!Blocking()) freed = world->time().scaledTimeExact() - start;
        }
        EXPECT_NEAR(freed, c.release, 0.006);
    }
}

TEST_F(DoorTest, AMissingClipWarnsAndAQuickCloseKeepsTheDoorBlocking) {
    Load({DoorObject("Door", {{"openClipName", "NoSuchClip"}})});
    Frames(1);
    Use();
    EXPECT_TRUE(door().isOpen);
    EXPECT_FALSE(door().isPlaying); // without its clip the door does not hold up use
    EXPECT_EQ(LogCount("has no clip named \"NoSuchClip\""), 1) << LogText();
    // Shorter than the 0.15 s release delay, so the opening's release is still pending when the
    // door closes.
    Run(0.05);
    Use(); // closes before the pending release of the opening
    EXPECT_FALSE(door().isOpen);
    // Runs well past the moment of that release; were it not dropped on closing, the blocker would
    // be off by now.
    Run(0.5);
    EXPECT_TRUE(Blocking());
}

TEST_F(DoorTest, ADoorWithoutAnAnimationIgnoresEveryUse) {
    Json bare = DoorObject("Door", {});
    // Index 1 is the Animation's place in the array that DoorObject builds.
    bare["components"].erase(1); // no Animation
    Load({bare});
    Frames(1);
    Use();
    door().OpenByZadizu();
    EXPECT_FALSE(door().isOpen);
    EXPECT_TRUE(Blocking());
}

// ---- simple hinged doors ------------------------------------------------------------

TEST_F(DoorTest, ASimpleDoorAtYaw350ClosesTheShortWayThroughZero) {
    // The door starts open at yaw 350, so closing to 0 is a turn of +10 degrees across the wrap,
    // while plain subtraction would give -350.
    Json simple = {{"name", "Simple"},
                   {"tag", "Door"},
                   {"position", Vec(0, 1, 2)},
                   {"rotation", Vec(0, 350, 0)},
                   {"components", Json::array({Box(Vec(1, 2, 0.1f)), {{"type", "DoorState"}, {"isOpen", true}}})}};
    Json controller = {{"name", "Doors"},
                       {"components", Json::array({{{"type", "GenericDoorController"},
                                                    {"openButton", "/Canvas/Open#Button"},
                                                    {"closeButton", "/Canvas/Close#Button"}}})}};
    Load({Player(), simple, controller});
    auto& doors = Component<GenericDoorController>("/Doors");
    auto& t = Object("/Simple").transform();
    Frames(1);
    EXPECT_EQ(doors.currentDoor.Get(), &Object("/Simple"));
    EXPECT_FALSE(Shown("/Canvas/Open"));
    EXPECT_TRUE(Shown("/Canvas/Close"));

    Component<platform::Button>("/Canvas/Close").onClick.Invoke();
    EXPECT_FALSE(Component<DoorState>("/Simple").isOpen); // at the press, before the swing ends
    EXPECT_TRUE(Shown("/Canvas/Open"));
    EXPECT_FALSE(Shown("/Canvas/Close"));
    // The limit of 120 frames, 2 s, ends the loop even if the swing never does. The yaw must stay
    // between 349.9 and 360 or be about 0 in each frame; a swing the long way would pass through
    // values such as 180 and fail at once.
    for (int i = 0; i < 120 && doors.isRotating; ++i) {
        Frames(1);
        const float yaw = t.localEulerAngles().y;
        EXPECT_TRUE(yaw >= 349.9f || yaw < 0.01f) << yaw;
    }
    EXPECT_FALSE(doors.isRotating);
    EXPECT_NEAR(t.localEulerAngles().y, 0.0f, 1e-3f);
    // One listener must remain after the press and the swing; adding it again on the way would
    // raise the count.
    EXPECT_EQ(Component<platform::Button>("/Canvas/Close").onClick.runtimeCount(), 1u);

    struct Angles {
        float from, to, delta;
    };
    // The result is signed and takes the short way: 10 to 350 is 340, less a full turn -20; 180 to
    // -179 is -359, plus a full turn 1.
    for (Angles a : {Angles{350, 0, 10}, Angles{10, 350, -20}, Angles{0, -100, -100}, Angles{180, -179, 1}})
        EXPECT_NEAR(GenericDoorController::DeltaAngle(a.from, a.to), a.delta, 1e-4f) << a.from << " " << a.to;
}

} // namespace
} // namespace game::test
