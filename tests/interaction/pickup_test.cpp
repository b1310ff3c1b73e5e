// Soup cans, gems and carts.

#include "gameplay/GemsManager.h"
#include "gameplay/TaskManager.h"
#include "interaction/CannedSoupEdible.h"
#include "interaction/CartHandler.h"
#include "interaction/InteractionState.h"
#include "platform/input/first_person_controller.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/outline.h"
#include "platform/ui/button.h"
#include "tests/interaction/interaction_world.h"

#include <glm/glm.hpp>

namespace game::test {
namespace {

// Builds small scenes from JSON, or loads the shipped one, and checks soup cans, gems and carts by
// what is left afterwards: objects, saved values, counters and button visibility. Cans made here
// share one pick button, so a press must reach the can that the view has targeted, and the static
// target and hook state of CannedSoupEdible ties the cans together. Frames have to run between
// loading, acting and checking, because targets and removals are settled there. A Reopen followed
// by a load acts as a restart that keeps the saved values.
Json Can(std::string name, Json position, std::string id) {
    return Thing(
        std::move(name), "Item", std::move(position), Vec(0.2f, 0.2f, 0.2f),
        {{{"type", "Outline"}},
         {{"type", "CannedSoupEdible"}, {"uniqueID", std::move(id)}, {"pickButton", "/Canvas/SoupPick#Button"}}});
}

class PickupTest : public InteractionWorld {
protected:
    // The press names no can; it goes through the button's click event, so a can must have been
    // targeted in an earlier frame.
    void Eat() { Component<platform::Button>("/Canvas/SoupPick").onClick.Invoke(); }
};

TEST_F(PickupTest, ACanIsOfferedFromWithinFourMetresButNotThroughAWall) {
    struct Case {
        float distance; // of the can's near face from the camera
        bool wall;
        bool offered;
    };
    for (Case c : {Case{3.9f, false, true}, Case{4.1f, false, false}, Case{3, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.distance << (c.wall ? " behind a wall" : ""));
        Reopen();
        std::vector<Json> objects{Player(), Can("Soup", Vec(0, 1, c.distance + 0.1f), "soup_1")};
        if (c.wall) objects.push_back(Wall("Wall", Vec(0, 1, 2), Vec(2, 2, 0.1f)));
        Load(objects);
        Frames(2);
        EXPECT_EQ(Shown("/Canvas/SoupPick"), c.offered);
        EXPECT_EQ(Component<platform::Outline>("/Soup").enabled(), c.offered);
        EXPECT_EQ(InteractionState::Of(*world).soupTarget.Get() != nullptr, c.offered);
    }
}

TEST_F(PickupTest, AnEatenCanIsGoneForGoodAndTheTaskChainIsToldOnce) {
    Load({Player(), Can("Soup", Vec(0, 1, 2), "soup_1"), Can("Other", Vec(1, 1, 2), "soup_2")});
    TaskManager::Instance(*world)->StartTask(1, false); // the soup task
    Frames(1);
    Eat();
    Eat(); // a second press in the same frame eats nothing more
    Frames(1);
    EXPECT_FALSE(Exists("/Soup"));
    EXPECT_TRUE(Exists("/Other"));
    EXPECT_EQ(store().GetInt("soup_1"), 1);
    EXPECT_EQ(TaskManager::Instance(*world)->currentProgress, 1);
    EXPECT_FALSE(Shown("/Canvas/SoupPick"));

    Reopen();
    Load({Player(), Can("Soup", Vec(0, 1, 2), "soup_1"), Can("Other", Vec(1, 1, 2), "soup_2")});
    Frames(2);
    EXPECT_FALSE(Exists("/Soup"));
    EXPECT_TRUE(Exists("/Other"));
    EXPECT_FALSE(Shown("/Canvas/SoupPick")); // the eaten can's place offers nothing
    EXPECT_EQ(TaskManager::Instance(*world)->currentProgress, 1);
}

TEST_F(PickupTest, AReloadedSceneHooksItsNewPickButtonOnce) {
    const std::string text =
        SceneText({Player(), Can("Soup", Vec(0, 1, 2), "soup_1"), Can("Other", Vec(1, 1, 3), "soup_2")});
    LoadSceneText(text);
    Frames(1);
    EXPECT_EQ(Component<platform::Button>("/Canvas/SoupPick").onClick.runtimeCount(), 1u);
    LoadSceneText(text);
    Frames(2);
    EXPECT_TRUE(InteractionState::Of(*world).soupButtonHooked);
    EXPECT_EQ(Component<platform::Button>("/Canvas/SoupPick").onClick.runtimeCount(), 1u);
    Eat();
    Frames(1);
    EXPECT_FALSE(Exists("/Soup"));
}

TEST_F(PickupTest, TouchingThreeGemsAddsThreeToTheWallet) {
    LoadScene("Interaction Test");
    Frames(1);
    const int before = GemsManager::Instance(*world)->gems;
    for (const char* gem : {"/GemRow/Gem 1", "/GemRow/Gem 2", "/GemRow/Gem 3"}) {
        world->Teleport(Object("/Player"), Object(gem).transform().position() + platform::Vec3(0, 0.3f, 0));
        Frames(3);
        EXPECT_FALSE(Exists(gem)) << gem;
    }
    EXPECT_EQ(GemsManager::Instance(*world)->gems, before + 3);
    EXPECT_EQ(store().GetInt("Gems"), before + 3);
}

TEST_F(PickupTest, AGemWithoutAWalletInTheSceneStaysWhereItIs) {
    // This player has a gem collector but the scene has no GemsManager. It starts 3 m away so that
    // the teleport makes it enter the gem's trigger.
    Json player = {
        {"name", "Player"},
        {"tag", "Player"},
        {"position", Vec(0, 0, 3)},
        {"components", Json::array({Body(false, false), Box(Vec(0.5f, 1, 0.5f)), {{"type", "PlayerGemCollector"}}})}};
    Json gem = Thing("Gem", "Gem", Vec(0, 0, 0), Vec(0.3f, 0.3f, 0.3f));
    gem["components"][0]["isTrigger"] = true;
    Load({player, gem});
    Frames(1);
    world->Teleport(Object("/Player"), {0, 0, 0});
    Frames(3);
    EXPECT_TRUE(Exists("/Gem"));
    EXPECT_EQ(LogCount("No gem wallet in the scene"), 1) << LogText();
}

TEST_F(PickupTest, BumpingIntoACartPushesItUntilItIsDroppedAndASecondCartIsIgnored) {
    LoadScene("Interaction Test");
    auto& carts = Component<CartHandler>("/Player");
    auto& cartBody = Component<platform::Rigidbody>("/Cart");
    Frames(2);
    EXPECT_FALSE(Shown("/Canvas/CartDropButton"));
    // Run into the cart from 2 m away (pushed by hand: the controller has no input here).
    Component<platform::FirstPersonController>("/Player").playerCanMove = false;
    world->Teleport(Object("/Player"), {-8, 0.85f, 2});
    // At 3 m/s the 2 m take about 0.67 s. The velocity is set again each frame so that contact or
    // friction cannot stop the run, and the limit of 120 frames ends the loop if the cart is never
    // caught.
    for (int i = 0; i < 120 && !carts.isHoldingCart; ++i) {
        Component<platform::Rigidbody>("/Player").SetVelocity({0, 0, 3});
        Frames(1);
    }
    ASSERT_TRUE(carts.isHoldingCart);
    EXPECT_EQ(carts.cartObject.Get(), &Object("/Cart"));
    EXPECT_TRUE(Shown("/Canvas/CartDropButton"));
    EXPECT_FALSE(cartBody.useGravity);
    EXPECT_TRUE(cartBody.freezeRotation);
    Run(1);
    const platform::Vec3 hold = Object("/Player/CartHold").transform().position();
    // The cart follows the hold point with some slack, so it is compared by distance and not for
    // equality.
    EXPECT_LT(glm::length(Object("/Cart").transform().position() - hold), 0.3f);

    // Another cart bumped meanwhile changes nothing.
    platform::GameObject& other = world->CreateObject("Other cart");
    other.SetTag("Cart");
    other.AddComponent<platform::Rigidbody>();
    platform::Collision bump;
    bump.gameObject = &other;
    // The collision is handed straight to the handler. Had it taken this cart, gravity would now
    // be off, as it is for the held one.
    carts.OnCollisionEnter(bump);
    EXPECT_EQ(carts.cartObject.Get(), &Object("/Cart"));
    EXPECT_TRUE(other.GetComponent<platform::Rigidbody>()->useGravity);

    carts.DropCart();
    EXPECT_FALSE(carts.isHoldingCart);
    EXPECT_EQ(carts.cartObject.Get(), nullptr);
    EXPECT_TRUE(cartBody.useGravity);
    EXPECT_FALSE(cartBody.freezeRotation);
    EXPECT_FALSE(Shown("/Canvas/CartDropButton"));
}

} // namespace
} // namespace game::test
