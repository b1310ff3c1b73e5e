// Racks and saved floor items: filling order, saving, rebuilding after a restart, bad saved
// data; and the trigger volumes that tell the detector a rack or hiding spot is near.

#include "interaction/HideSpot.h"
#include "interaction/PlayerDetection.h"
#include "interaction/RackItemID.h"
#include "interaction/RackSequencePlacer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/interaction/interaction_world.h"

namespace game::test {
namespace {

// Follows goods from the floor into rack slots, into the saved data and back after a restart, and
// then checks the volumes that tell the detector what is near. PlaceNext parents a good to the
// next free slot point and saves its type id under the rack's key and slot number. Loading the
// scene after Reopen rebuilds the good from that id. A second saved mark, one per floor item,
// keeps the original from showing up again, so the two must be written together.
class RackTest : public InteractionWorld {
protected:
    RackSequencePlacer& rack(std::string_view path = "/Rack") { return Component<RackSequencePlacer>(path); }
    platform::Rigidbody* BodyOf(std::string_view path) { return Object(path).GetComponent<platform::Rigidbody>(); }
    // What sits in a slot point of the shipped test scene's rack.
    platform::GameObject* InSlot(int i) {
        // A placed good becomes a child of its slot point, so the first child is the slot's
        // content and no children means an empty slot.
        const auto& children = Object("/Rack/Slot " + std::to_string(i)).children();
        return children.empty() ? nullptr : children.front();
    }
};

TEST_F(RackTest, ARackWhoseSecondSlotPointIsMissingFillsTheFirstAndThird) {
    Json r = {{"name", "Rack"},
              {"components",
               Json::array({{{"type", "RackSequencePlacer"}, {"slotPoints", Json::array({"./A", nullptr, "./C"})}}})},
              {"children", Json::array({{{"name", "A"}}, {{"name", "C"}, {"position", Vec(1, 0, 0)}}})}};
    Load({r, Good("One", Vec(0, 0, 5)), Good("Two", Vec(1, 0, 5)), Good("Three", Vec(2, 0, 5))});
    Frames(1);
    EXPECT_EQ(LogCount("slot point 1 is missing"), 1) << LogText();
    platform::GameObject& one = Object("/One");
    platform::GameObject& two = Object("/Two");
    EXPECT_TRUE(rack().PlaceNext(BodyOf("/One")));
    EXPECT_TRUE(rack().PlaceNext(BodyOf("/Two")));
    // Slot 1 is not occupied, yet it is no room either: a slot without a point must not count as
    // empty, or the Put button would offer a place that PlaceNext cannot fill.
    EXPECT_FALSE(rack().HasEmptySlot());
    EXPECT_FALSE(rack().PlaceNext(BodyOf("/Three")));
    EXPECT_FALSE(rack().PlaceNext(nullptr));
    EXPECT_EQ(one.parent(), &Object("/Rack/A"));
    EXPECT_EQ(two.parent(), &Object("/Rack/C"));
    EXPECT_EQ(two.transform().localPosition(), platform::Vec3(0, 0, 0));
    EXPECT_TRUE(two.GetComponent<platform::Rigidbody>()->isKinematic);
    // The missing point keeps its index, so the second good is recorded in slot 2 and not in slot
    // 1. Closing the gap would shift the slot numbers used as save keys.
    EXPECT_EQ(rack().occupied, (std::vector<bool>{true, false, true}));
    // Neither good has a type id: placed, but nothing saved.
    EXPECT_EQ(LogCount("RackItemID missing on item. Can't save this item."), 2);
    EXPECT_FALSE(store().Has("Rack_1_slot_0"));
}

TEST_F(RackTest, APlacedGoodIsRebuiltInItsSlotAfterARestartAndTheFloorGoodStaysHidden) {
    LoadScene("Interaction Test");
    Frames(1);
    platform::GameObject& tin = Object("/Goods/Tin 1");
    ASSERT_TRUE(rack().PlaceNext(tin.GetComponent<platform::Rigidbody>()));
    EXPECT_EQ(store().GetString("Rack_1_slot_0"), "tin");
    // The slot stores the type, which is enough to build a copy, while this mark names the single
    // floor item that was used up.
    EXPECT_EQ(store().GetInt("WorldItemTaken_tin_1"), 1);
    EXPECT_EQ(InSlot(0), &tin);

    Reopen();
    LoadScene("Interaction Test");
    Frames(2);
    // After the restart the slot holds a newly built copy, not the floor good, so it has to be
    // made kinematic and lose its collider all over again.
    platform::GameObject* copy = InSlot(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<RackItemID>()->itemId, "tin");
    EXPECT_TRUE(copy->GetComponent<platform::Rigidbody>()->isKinematic);
    EXPECT_FALSE(copy->GetComponent<platform::Collider>()->enabled());
    EXPECT_EQ(copy->transform().localScale(), platform::Vec3(1, 1, 1));
    EXPECT_EQ(rack().occupied, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(Object("/Goods/Tin 1").activeSelf());
    // Both tins may share a type, but only the placed one is marked as taken.
    EXPECT_TRUE(Object("/Goods/Tin 2").activeSelf());

    // Clearing the saved rack empties it after the next restart; the taken mark stays.
    rack().ClearSavedRack();
    Reopen();
    LoadScene("Interaction Test");
    Frames(2);
    EXPECT_EQ(InSlot(0), nullptr);
    EXPECT_FALSE(Object("/Goods/Tin 1").activeSelf());
}

TEST_F(RackTest, AnUnknownSavedTypeIdAndARackWithoutSlotsOnlyWarn) {
    // Saved before the scene loads, because the rack reads its slots while starting up.
    store().SetString("Rack_1_slot_1", "ghost");
    (void)store().Save();
    Json empty = {{"name", "Empty"},
                  {"components", Json::array({{{"type", "RackSequencePlacer"}, {"rackSaveKey", "Rack_2"}}})}};
    // The scene's own rack plus one with no slots at all.
    Json scene = Json::parse(SceneText({empty}, false));
    LoadScene("Interaction Test");
    Frames(2);
    EXPECT_EQ(LogCount("No prefab found for savedId: ghost"), 1) << LogText();
    EXPECT_EQ(InSlot(1), nullptr);
    EXPECT_EQ(store().GetString("Rack_1_slot_1"), "ghost"); // the key is kept
    EXPECT_TRUE(rack().HasEmptySlot());

    Reopen();
    LoadSceneText(scene.dump());
    Frames(1);
    EXPECT_EQ(LogCount("has no slots"), 1);
    EXPECT_FALSE(rack("/Empty").HasEmptySlot());
    // A rack without slots must refuse before it looks at the good or at any slot.
    EXPECT_FALSE(rack("/Empty").PlaceNext(nullptr));
    EXPECT_EQ(rack("/Empty").FindPrefabById("tin"), nullptr);
}

TEST_F(RackTest, TheRackAndHidingSpotVolumesTellTheDetectorWhatIsNear) {
    LoadScene("Interaction Test");
    auto& detector = Component<PlayerDetection>("/Player");
    platform::GameObject& player = Object("/Player");
    Frames(2);
    EXPECT_EQ(detector.nearbyRack.Get(), nullptr);

    world->Teleport(player, {6, 0.85f, -7.2f}); // in front of the rack
    Frames(3);
    EXPECT_EQ(detector.nearbyRack.Get(), &rack());
    // Teleporting out counts as leaving the volume, so the detector forgets the rack. This place
    // lies outside the locker's volume too and is used again below.
    world->Teleport(player, {0, 0.85f, -8});
    Frames(3);
    EXPECT_EQ(detector.nearbyRack.Get(), nullptr);

    world->Teleport(player, {8, 0.85f, -0.6f}); // inside the locker's volume
    Frames(3);
    EXPECT_EQ(detector.nearbyHideSpot.Get(), &Component<HideSpot>("/Locker"));
    EXPECT_TRUE(Shown("/Canvas/HideButton"));
    detector.HideInSpot();
    Frames(3);
    EXPECT_TRUE(detector.IsHidden());
    detector.UnhideFromSpot();
    // Unhiding puts the player at the spot's exit, which may still be inside its volume, so the
    // player is moved well away before the near spot is expected to be gone.
    world->Teleport(player, {0, 0.85f, -8});
    Frames(3);
    EXPECT_EQ(detector.nearbyHideSpot.Get(), nullptr);
    EXPECT_FALSE(Shown("/Canvas/HideButton"));
}

} // namespace
} // namespace game::test
