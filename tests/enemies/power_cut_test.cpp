// The supermarket's power cut: the remote trips it, the breakers come back only in turn, the
// front door stays dead, and the power returns only while the player hides.

#include "enemies/PowerCut.h"
#include "enemies/Zadizu.h"
#include "gameplay/GameManager.h"
#include "interaction/DoorInteractable.h"
#include "interaction/PlayerDetection.h"
#include "platform/core/game_object.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"
#include "tests/gameplay/progression_world.h"

namespace game::test {
namespace {

// An opening clip, so that a door can be used at all.
constexpr const char* DOOR_CLIP =
    R"({"type": "Animation", "clips": [{"name": "DoorOpen", "length": 0.2, "wrapMode": "Once", "curves": []}]})";

// Two breakers with a lamp each, the front door (needs the remote), two lamps, the receiver's lamp
// and a mark shown when the power is half back.
const std::string SCENE = std::string(R"({"name": "Power cut", "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Message", "active": false, "components": [{"type": "Text"}]}]},
    {"name": "GameManager", "components": [{"type": "GameManager"}]},
    {"name": "Player", "components": [{"type": "PlayerDetection"}]},
    {"name": "Zadizu", "components": [{"type": "Zadizu", "runSpeed": 4, "detectionRadius": 6, "player": "/Player"}]},
    {"name": "Door", "components": [{"type": "DoorInteractable", "isLocked": true, "requiresRemote": true,
        "openOnlyDoor": true, "messageLabel": "/Canvas/Message#Text"}, )") +
                          DOOR_CLIP + R"(]},
    {"name": "First", "components": [{"type": "DoorInteractable", "isLocked": true, "openOnlyDoor": true,
        "messageLabel": "/Canvas/Message#Text"}, )" +
                          DOOR_CLIP + R"(]},
    {"name": "Second", "components": [{"type": "DoorInteractable", "isLocked": true, "openOnlyDoor": true,
        "messageLabel": "/Canvas/Message#Text"}, )" +
                          DOOR_CLIP + R"(]},
    {"name": "Lamp 1", "components": [{"type": "Light"}]},
    {"name": "Lamp 2", "components": [{"type": "Light"}]},
    {"name": "Receiver"},
    {"name": "Half"},
    {"name": "First Lamp", "components": [{"type": "MeshRenderer", "emissive": [0.1, 0.1, 0]}]},
    {"name": "Second Lamp", "components": [{"type": "MeshRenderer", "emissive": [0.1, 0.1, 0]}]},
    {"name": "Power", "components": [{"type": "PowerCut", "gameManager": "/GameManager#GameManager",
        "zadizu": "/Zadizu#Zadizu", "player": "/Player#PlayerDetection", "door": "/Door#DoorInteractable",
        "breakers": ["/First#DoorInteractable", "/Second#DoorInteractable"],
        "breakerLamps": ["/First Lamp#MeshRenderer", "/Second Lamp#MeshRenderer"],
        "lights": ["/Lamp 1#Light", "/Lamp 2#Light"], "showWhenOn": ["/Receiver"], "progressMarks": ["/Half"],
        "speedFactor": 1.5, "sightFactor": 0.5, "restoreSeconds": 4}]}]})";

class PowerCutTest : public ProgressionWorld {
protected:
    void Start() {
        LoadSceneText(SCENE);
        Frames(1);
    }
    PowerCut& power() { return Component<PowerCut>("/Power"); }
    DoorInteractable& door(std::string_view path) { return Component<DoorInteractable>(path); }
    void Try(std::string_view path) { door(path).Interact({}); }
    bool Lit(std::string_view path) { return Component<platform::Light>(path).enabled(); }
    // Whether a breaker's lamp shows it as the one to throw next.
    bool Next(std::string_view lamp) {
        return Component<platform::MeshRenderer>(lamp).emissive.x == power().nextLampGlow.x;
    }
    Zadizu& her() { return Component<Zadizu>("/Zadizu"); }
    // Cut, and both breakers thrown: the generator is bringing the power back.
    void ToRestoring() {
        Component<GameManager>("/GameManager").CollectRemote();
        Frames(1);
        Try("/First");
        Frames(1);
        Try("/Second");
        Frames(1);
        ASSERT_EQ(power().state, PowerCut::Restoring);
    }
};

TEST_F(PowerCutTest, TheRemoteCutsThePowerAndTheBreakersComeBackOnlyInTurn) {
    Start();
    Try("/First");
    Frames(1);
    EXPECT_FALSE(door("/First").isOpen) << "with the power on there is nothing to throw";
    EXPECT_EQ(Label("/Canvas/Message"), "The breaker is on");
    EXPECT_TRUE(Lit("/Lamp 1"));
    EXPECT_FALSE(Next("/First Lamp")) << "with the power on no breaker asks to be thrown";

    Component<GameManager>("/GameManager").CollectRemote();
    Frames(1);
    EXPECT_EQ(power().state, PowerCut::PowerOut);
    EXPECT_FALSE(Lit("/Lamp 1"));
    EXPECT_FALSE(Lit("/Lamp 2"));
    EXPECT_FLOAT_EQ(her().runSpeed, 6.0f);
    EXPECT_FLOAT_EQ(her().detectionRadius, 3.0f);
    EXPECT_TRUE(Next("/First Lamp"));
    EXPECT_FALSE(Next("/Second Lamp"));
    Try("/Door");
    Frames(1);
    EXPECT_FALSE(door("/Door").isOpen) << "the remote does nothing while the receiver is dead";
    EXPECT_EQ(Label("/Canvas/Message"), "Locked: the door has no power");

    Try("/Second");
    Frames(1);
    EXPECT_FALSE(door("/Second").isOpen) << "out of turn";
    EXPECT_EQ(Label("/Canvas/Message"), "Not yet: throw the breakers in turn");
    Try("/First");
    Frames(1);
    EXPECT_TRUE(door("/First").isOpen);
    EXPECT_EQ(power().state, PowerCut::PowerOut);
    EXPECT_FALSE(Next("/First Lamp")) << "a thrown breaker's lamp goes back to its own glow";
    EXPECT_TRUE(Next("/Second Lamp"));
    Try("/Second");
    Frames(1);
    EXPECT_TRUE(door("/Second").isOpen);
    EXPECT_EQ(power().state, PowerCut::Restoring);
    EXPECT_FALSE(door("/Door").isOpen);
    EXPECT_FALSE(Next("/Second Lamp"));
}

TEST_F(PowerCutTest, ThePowerComesBackOnlyWhileThePlayerHidesAndThenTheDoorOpens) {
    Start();
    ToRestoring();
    auto& player = Component<PlayerDetection>("/Player");
    Frames(6 * 60); // out in the open: the generator gets nowhere
    EXPECT_EQ(power().state, PowerCut::Restoring);
    EXPECT_FALSE(Lit("/Lamp 1"));
    EXPECT_FALSE(Object("/Half").activeSelf());

    player.isHidden = true;
    Frames(static_cast<int>(2.2f * 60)); // half the time hidden: the first lamp and the mark are back
    EXPECT_TRUE(Lit("/Lamp 1"));
    EXPECT_FALSE(Lit("/Lamp 2"));
    EXPECT_TRUE(Object("/Half").activeSelf());
    player.isHidden = false;
    Frames(3 * 60); // out again: the count holds
    EXPECT_EQ(power().state, PowerCut::Restoring);
    EXPECT_FALSE(Object("/Receiver").activeSelf());
    // Under a bed (the player squashed flat, as she sees a hidden player) counts as well.
    Object("/Player").transform().SetLocalScale({1, 0.1f, 1});
    Frames(2 * 60);
    EXPECT_EQ(power().state, PowerCut::Restored);
    EXPECT_TRUE(Lit("/Lamp 2"));
    EXPECT_TRUE(Object("/Receiver").activeSelf());
    EXPECT_FLOAT_EQ(her().runSpeed, 4.0f);
    EXPECT_FLOAT_EQ(her().detectionRadius, 6.0f);

    Try("/Door");
    Frames(1);
    EXPECT_TRUE(door("/Door").isOpen) << "the remote opens the front door once the power is back";
}

} // namespace
} // namespace game::test
