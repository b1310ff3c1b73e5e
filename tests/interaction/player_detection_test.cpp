// The interaction detector: what it finds along the view, what the buttons show, and picking,
// throwing, putting, doors, hiding and the respawn reset.

#include "gameplay/GameManager.h"
#include "gameplay/TaskManager.h"
#include "interaction/Bomb.h"
#include "interaction/DoorInteractable.h"
#include "interaction/HideSpot.h"
#include "interaction/Item.h"
#include "interaction/PlayerDetection.h"
#include "interaction/RackSequencePlacer.h"
#include "platform/input/first_person_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/outline.h"
#include "platform/ui/image.h"
#include "tests/interaction/interaction_world.h"

#include <glm/glm.hpp>

namespace game::test {
namespace {

// Places goods, doors, racks and hiding spots around a player who looks along +Z, and checks what
// the detector offers and what its actions do. Each look takes a frame: it refreshes the detected
// good and door, the buttons, the outline and the crosshair, which is green while a good is
// offered and white otherwise. The tests then call the action methods directly in place of button
// presses. Racks and hiding spots are made known by hand through the SetNearby calls, since these
// scenes do not rely on trigger volumes for that. What is held, what is near and whether the
// player is hidden are separate states, and several tests check that one does not disturb another.
constexpr platform::Color WHITE{1, 1, 1, 1};
constexpr platform::Color GREEN{0, 1, 0, 1};

// A door panel across the view at distance z, with a one-second opening clip.
Json DoorAt(std::string name, float z) {
    // Both keys hold the same position, so an opened door stays on the view ray and only its
    // isOpen state tells the difference.
    Json clip = {{"name", "DoorOpen"},
                 {"length", 1},
                 {"curves", Json::array({{{"path", ""},
                                          {"property", "localPosition"},
                                          {"keys", Json::array({{{"t", 0}, {"value", Vec(0, 1, z)}},
                                                                {{"t", 1}, {"value", Vec(0, 1, z)}}})}}})}};
    return Thing(std::move(name), "Untagged", Vec(0, 1, z), Vec(2, 2, 0.1f),
                 {{{"type", "DoorInteractable"}, {"autoControlBlocking", false}},
                  {{"type", "Animation"}, {"clips", Json::array({clip})}}});
}

class PlayerDetectionTest : public InteractionWorld {
protected:
    PlayerDetection& detector() { return Component<PlayerDetection>("/Player"); }
    platform::Color Crosshair() { return Component<platform::Image>("/Canvas/Crosshair").color; }
    // Aims at a good 1 m ahead and picks it up.
    platform::GameObject& PickGoodAhead(const char* path) {
        // The reference is taken before picking, because the good is then moved under the hold
        // point and its old path no longer leads to it. Nothing is turned here: the good must
        // already lie on the view ray.
        platform::GameObject& good = Object(path);
        Frames(1);
        EXPECT_TRUE(detector().canPick) << path;
        detector().PickItem();
        EXPECT_EQ(detector().HeldItem(), good.GetComponent<platform::Rigidbody>());
        return good;
    }
};

TEST_F(PlayerDetectionTest, OffersAGoodOnlyWithinFiveMetresOfTheCamera) {
    // The ray starts on the camera's near plane (0.05 m ahead); the good's near face is the
    // given distance along it.
    struct Case {
        float distance;
        bool offered;
    };
    // The tin is 0.2 m deep, so its centre goes 0.1 m behind the near face. For 4.99 the centre is
    // at z = 0.05 + 4.99 + 0.1 = 5.14, and for 5.01 at 5.16, one centimetre to either side of the
    // limit.
    for (Case c : {Case{4.99f, true}, Case{5.01f, false}}) {
        SCOPED_TRACE(c.distance);
        Reopen();
        Load({Player(), Good("Tin", Vec(0, 1, 0.05f + c.distance + 0.1f))});
        Frames(2);
        EXPECT_EQ(detector().canPick, c.offered);
        EXPECT_EQ(Shown("/Canvas/Pick"), c.offered);
        EXPECT_EQ(Crosshair(), c.offered ? GREEN : WHITE);
        EXPECT_EQ(Component<platform::Outline>("/Tin").enabled(), c.offered);
    }
}

TEST_F(PlayerDetectionTest, SeesThroughWallsAndOffersBothTheDoorInFrontAndTheGoodBehind) {
    // Door at 1.5 m, wall at 2 m, tin at 4 m: a search that stopped at its first hit would find
    // the door and never reach the tin. Good and door are kept in separate fields, so both buttons
    // can show at once.
    Load({Player(), Wall("Wall", Vec(0, 1, 2), Vec(2, 2, 0.1f)), Good("Tin", Vec(0, 1, 4)), DoorAt("Door", 1.5f)});
    Frames(2);
    EXPECT_TRUE(detector().canPick);
    EXPECT_EQ(detector().detectedItem.Get(), Object("/Tin").GetComponent<platform::Rigidbody>());
    EXPECT_EQ(detector().detectedDoor.Get(), &Component<DoorInteractable>("/Door"));
    EXPECT_TRUE(Shown("/Canvas/Pick"));
    EXPECT_TRUE(Shown("/Canvas/Door"));
}

TEST_F(PlayerDetectionTest, TheShopDoorIsOfferedThroughItsDoorwayOpenOrClosedButOtherVolumesAreNot) {
    // A trigger volume tagged like a good, with a body, in front of the door: volumes are not goods.
    Json volume = Thing("Volume", "Item", Vec(0, 1, 1), Vec(1, 1, 0.2f), {Body(true, false)});
    // The collider is the first component that Thing writes, hence index 0.
    volume["components"][0]["isTrigger"] = true;
    Load({Player(), volume, {{"name", "Door"}, {"template", "ShopDoor"}, {"position", Vec(0, 0, 2.5f)}}});
    Frames(1);
    EXPECT_FALSE(detector().canPick);
    ASSERT_EQ(detector().detectedDoor.Get(), &Component<DoorInteractable>("/Door"));
    detector().InteractDoor();
    Run(1.2); // the leaf has swung out of the view
    EXPECT_TRUE(Component<DoorInteractable>("/Door").isOpen);
    // With the leaf out of the ray the door must still be found, or a player standing here could
    // open it but not close it again.
    EXPECT_EQ(detector().detectedDoor.Get(), &Component<DoorInteractable>("/Door"));
    EXPECT_TRUE(Shown("/Canvas/Door"));
    detector().InteractDoor();
    Run(1.2);
    EXPECT_FALSE(Component<DoorInteractable>("/Door").isOpen) << "closed again from the doorway";
}

TEST_F(PlayerDetectionTest, WithTwoDoorsAlongTheRayTheDoorButtonUsesTheFartherOne) {
    Load({Player(), DoorAt("Near", 1.5f), DoorAt("Far", 3)});
    Frames(2);
    // Both doors are on the ray, at 1.5 m and 3 m, and there is a single detectedDoor. The later
    // hit wins, the opposite of goods, where the nearer one is taken.
    detector().InteractDoor();
    EXPECT_FALSE(Component<DoorInteractable>("/Near").isOpen);
    EXPECT_TRUE(Component<DoorInteractable>("/Far").isOpen);
}

TEST_F(PlayerDetectionTest, PickingHoldsTheGoodAndThrowingSendsItAlongTheViewAtImpulseTwenty) {
    Load({Player(), Good("Tin", Vec(0, 1, 1.5f))});
    // All references are fetched before the pick, since the tin leaves the scene root and the path
    // /Tin stops working.
    platform::GameObject& tin = Object("/Tin");
    auto& body = Component<platform::Rigidbody>("/Tin");
    auto& item = Component<Item>("/Tin");
    auto& outline = Component<platform::Outline>("/Tin");
    Frames(1);
    EXPECT_EQ(Crosshair(), GREEN);
    EXPECT_TRUE(outline.enabled());
    detector().PickItem();

    EXPECT_EQ(detector().HeldItem(), &body);
    EXPECT_EQ(tin.parent(), &Object("/Player/Camera/Hold"));
    EXPECT_EQ(tin.transform().localPosition(), platform::Vec3(0, 0, 0));
    // While held, the good is carried by its parent. A body still simulated would drift from the
    // hand, and an active collider could push against the player or get in the way of the view
    // ray.
    EXPECT_TRUE(body.isKinematic);
    EXPECT_FALSE(tin.GetComponent<platform::Collider>()->enabled());
    EXPECT_TRUE(item.isHeld);
    EXPECT_FALSE(outline.enabled());
    EXPECT_FALSE(Shown("/Canvas/Pick"));
    EXPECT_TRUE(Shown("/Canvas/Throw"));
    EXPECT_EQ(Crosshair(), WHITE);

    // Turned to the right, the throw goes right (+X).
    Object("/Player").transform().SetEulerAngles({0, 90, 0});
    Frames(1);
    const platform::Vec3 before = tin.transform().position();
    detector().ThrowItem();
    EXPECT_EQ(tin.parent(), nullptr);
    // Letting go has to keep the world position. The local position in the hand is zero, so
    // dropping the parent without converting it would put the tin at the world origin.
    EXPECT_LT(glm::length(tin.transform().position() - before), 1e-4f);
    EXPECT_TRUE(tin.GetComponent<platform::Collider>()->enabled());
    EXPECT_FALSE(item.isHeld);
    EXPECT_FALSE(Shown("/Canvas/Throw"));
    EXPECT_EQ(detector().HeldItem(), nullptr);
    Frames(1);
    EXPECT_FALSE(body.isKinematic);
    // The impulse shows as velocity after a physics step: 20 divided by 1 kg gives 20 m/s, all of
    // it along +X after the turn of 90 degrees.
    EXPECT_NEAR(body.velocity().x, 20.0f, 0.01f); // mass 1 kg, no gravity
    EXPECT_NEAR(body.velocity().z, 0.0f, 0.01f);
}

TEST_F(PlayerDetectionTest, WhileHoldingNoGoodIsOfferedButDoorsStillAre) {
    Load({Player(), Good("Held", Vec(0, 1, 1)), Good("Other", Vec(0, 1, 2)), DoorAt("Door", 3)});
    // With goods at 1 m and 2 m the nearer is picked. From then on the other is the first good on
    // the ray, so it would be offered if holding did not prevent it.
    PickGoodAhead("/Held");
    Frames(2);
    EXPECT_FALSE(detector().canPick);
    EXPECT_EQ(detector().detectedItem.Get(), nullptr);
    EXPECT_FALSE(Shown("/Canvas/Pick"));
    EXPECT_EQ(Crosshair(), WHITE);
    EXPECT_FALSE(Component<platform::Outline>("/Other").enabled());
    EXPECT_TRUE(Shown("/Canvas/Door"));
}

TEST_F(PlayerDetectionTest, PickingAKeyOrRemoteCollectsItAndLeavesTheHandsEmpty) {
    Load({Player(), Thing("Key", "Key", Vec(0, 1, 1), Vec(0.2f, 0.2f, 0.2f), {Body()}),
          Thing("Remote", "remotecontrol", Vec(0, 1, 2), Vec(0.2f, 0.2f, 0.2f), {Body()})});
    auto& gm = Component<GameManager>("/GameManager");
    Frames(1);
    detector().PickItem();
    // A collected key is switched off instead of being put in the hand, which also clears the ray
    // to the remote behind it.
    EXPECT_FALSE(Object("/Key").activeSelf());
    EXPECT_EQ(gm.Keys, 1);
    EXPECT_TRUE(gm.hasKey);
    EXPECT_EQ(detector().HeldItem(), nullptr);
    EXPECT_FALSE(Shown("/Canvas/Throw"));

    // The detector needs another look before the next pick, as its last one found the key.
    Frames(1);
    detector().PickItem();
    EXPECT_FALSE(Object("/Remote").activeSelf());
    EXPECT_TRUE(gm.hasRemote);
    EXPECT_EQ(detector().HeldItem(), nullptr);
}

TEST_F(PlayerDetectionTest, PutButtonShowsOnlyForAPlainGoodNearARackWithRoom) {
    Json rack = {
        {"name", "Rack"},
        {"components", Json::array({{{"type", "RackSequencePlacer"}, {"slotPoints", Json::array({"./Slot"})}}})},
        {"children", Json::array({{{"name", "Slot"}, {"position", Vec(3, 1, 0)}}})}};
    Load({Player(), rack, Good("Tin", Vec(0, 1, 1), {{{"type", "RackItemID"}, {"itemId", "tin"}}}),
          Thing("Bomb", "Bomb", Vec(0, 1, 2), Vec(0.2f, 0.2f, 0.2f), {Body(), {{"type", "Bomb"}}}),
          Good("Second", Vec(0, 1, 3))});
    auto& rackPlacer = Component<RackSequencePlacer>("/Rack");
    platform::GameObject& bomb = Object("/Bomb");
    detector().SetNearbyRack(&rackPlacer);
    platform::GameObject& tin = PickGoodAhead("/Tin");
    Frames(1);
    EXPECT_TRUE(Shown("/Canvas/Put"));

    detector().PutItem();
    EXPECT_EQ(tin.parent(), &Object("/Rack/Slot"));
    EXPECT_EQ(detector().HeldItem(), nullptr);
    EXPECT_FALSE(tin.GetComponent<Item>()->isHeld);
    EXPECT_FALSE(Shown("/Canvas/Put"));
    EXPECT_FALSE(Shown("/Canvas/Throw"));
    EXPECT_EQ(TaskManager::Instance(*world)->currentProgress, 1);

    // A bomb in hand never goes on a rack; a full rack takes nothing.
    PickGoodAhead("/Bomb");
    Frames(1);
    EXPECT_FALSE(Shown("/Canvas/Put"));
    detector().ResetInteractionStateForRespawn();
    detector().SetNearbyRack(&rackPlacer);
    bomb.SetActive(false);
    platform::GameObject& second = PickGoodAhead("/Second");
    Frames(1);
    EXPECT_FALSE(Shown("/Canvas/Put"));
    detector().PutItem();
    EXPECT_EQ(detector().HeldItem(), second.GetComponent<platform::Rigidbody>());
    EXPECT_EQ(TaskManager::Instance(*world)->currentProgress, 1);

    // Leaving another rack's volume keeps this one.
    detector().ClearNearbyRack(nullptr);
    EXPECT_EQ(detector().nearbyRack.Get(), &rackPlacer);
    detector().ClearNearbyRack(&rackPlacer);
    EXPECT_EQ(detector().nearbyRack.Get(), nullptr);
}

TEST_F(PlayerDetectionTest, HidingThrowsWhatIsHeldAndOnlyTheUnhideButtonEndsIt) {
    Json spot = {{"name", "Spot"},
                 {"position", Vec(5, 0, 5)},
                 {"components", Json::array({{{"type", "HideSpot"}, {"hidePoint", "./In"}, {"exitPoint", "./Out"}}})},
                 {"children", Json::array({{{"name", "In"}, {"position", Vec(0, 0, 1)}, {"rotation", Vec(0, 180, 0)}},
                                           {{"name", "Out"}, {"position", Vec(0, 0, -1)}}})}};
    Load({Player(), spot, Good("Tin", Vec(0, 1, 1)), Good("Other", Vec(6, 1, 4))});
    auto& controller = Component<platform::FirstPersonController>("/Player");
    auto& hideSpot = Component<HideSpot>("/Spot");
    auto& tinBody = Component<platform::Rigidbody>("/Tin");
    PickGoodAhead("/Tin");
    detector().SetNearbyHideSpot(&hideSpot);
    Frames(1);
    EXPECT_TRUE(Shown("/Canvas/Hide"));

    // The throw has to come before the move. The hide point is turned by 180 degrees, so a tin
    // thrown after it would start inside the spot and fly towards -Z.
    detector().HideInSpot();
    EXPECT_TRUE(detector().IsHidden());
    EXPECT_EQ(detector().CurrentHideSpot(), &hideSpot);
    EXPECT_EQ(detector().HeldItem(), nullptr);
    EXPECT_FALSE(controller.playerCanMove);
    EXPECT_FALSE(controller.cameraCanMove);
    // The spot at (5, 0, 5) plus its hide point at (0, 0, 1) gives (5, 0, 6).
    EXPECT_LT(glm::length(Object("/Player").transform().position() - platform::Vec3(5, 0, 6)), 1e-4f);
    Frames(1);
    // The tin was thrown from where the player stood, along the old view (+Z).
    EXPECT_NEAR(tinBody.velocity().z, 20.0f, 0.01f);
    // Hidden, facing the other good: nothing is offered.
    EXPECT_FALSE(detector().canPick);
    EXPECT_TRUE(Shown("/Canvas/Unhide"));
    EXPECT_FALSE(Shown("/Canvas/Hide"));

    // This is what leaving the spot's volume reports. The occupied spot is kept apart from the
    // near one, so losing the near one must not free or strand the player.
    detector().ClearNearbyHideSpot(&hideSpot);
    Frames(1);
    EXPECT_TRUE(detector().IsHidden());

    detector().UnhideFromSpot();
    EXPECT_FALSE(detector().IsHidden());
    EXPECT_EQ(detector().CurrentHideSpot(), nullptr);
    EXPECT_TRUE(controller.playerCanMove);
    EXPECT_TRUE(controller.cameraCanMove);
    // The exit point at (0, 0, -1) puts the player on the other side of the spot, at (5, 0, 4).
    EXPECT_LT(glm::length(Object("/Player").transform().position() - platform::Vec3(5, 0, 4)), 1e-4f);
    EXPECT_FALSE(Shown("/Canvas/Unhide"));
}

TEST_F(PlayerDetectionTest, RespawnDropsAHeldBombWithItsColliderOnAndNoFuse) {
    Load({Player(), Thing("Bomb", "Bomb", Vec(0, 1, 1), Vec(0.2f, 0.2f, 0.2f), {Body(false), {{"type", "Bomb"}}})});
    platform::GameObject& bomb = PickGoodAhead("/Bomb");
    EXPECT_EQ(bomb.parent(), &Object("/Player/Camera/Hold"));
    detector().ResetInteractionStateForRespawn();

    EXPECT_EQ(detector().HeldItem(), nullptr);
    EXPECT_EQ(Object("/Bomb").parent(), nullptr);
    EXPECT_TRUE(Object("/Bomb").GetComponent<platform::Collider>()->enabled());
    EXPECT_FALSE(Component<platform::Rigidbody>("/Bomb").isKinematic);
    EXPECT_FALSE(Component<Bomb>("/Bomb").fuseBurning());
    // No frame has run since the reset, so the reset itself must hide the buttons and not leave it
    // to the next look.
    for (const char* b :
         {"/Canvas/Pick", "/Canvas/Throw", "/Canvas/Put", "/Canvas/Door", "/Canvas/Hide", "/Canvas/Unhide"})
        EXPECT_FALSE(Shown(b)) << b;
    // The bomb has to outlast this time as well, in case a fuse was started that the flag does not
    // show.
    Run(5);
    EXPECT_TRUE(Exists("/Bomb"));
}

TEST_F(PlayerDetectionTest, MalformedGoodsAndAMissingHudAreSkippedWithAWarning) {
    // A collider of zero size, a body without any collider, and a detector with no buttons.
    Json bare = Player();
    // Index 2 is the detector in the player's component list. The replacement sets only the
    // camera, so its button and crosshair references stay empty.
    bare["components"][2] = {{"type", "PlayerDetection"}, {"cam", "./Camera#Camera"}};
    Load({bare,
          Thing("Flat", "Item", Vec(0, 1, 1), Vec(0, 0, 0), {Body()}),
          {{"name", "Loose"}, {"tag", "Item"}, {"position", Vec(0, 1, 2)}, {"components", Json::array({Body()})}}});
    Frames(3);
    // Three frames but one warning: missing references are reported once and not on each look.
    EXPECT_EQ(LogCount("is missing: crosshair pickButton throwButton putButton"), 1) << LogText();
    // With no buttons, nothing held and no rack or spot near, each of these calls must return
    // without using an empty reference.
    detector().PickItem();
    detector().ThrowItem();
    detector().PutItem();
    detector().HideInSpot();
    detector().UnhideFromSpot();
    detector().ResetInteractionStateForRespawn();
    Frames(3);
    EXPECT_FALSE(detector().IsHidden());
}

} // namespace
} // namespace game::test
