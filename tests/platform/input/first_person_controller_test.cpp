/*
 * Drives a first-person player through InputActions in a stepped physics world and checks where it
 * ends up. SetUp builds the floor, player and camera and lets them settle. Each movement test then
 * writes look, move, jump or crouch input, advances time with Run or single steps, and reads
 * positions, angles or the controller's flags. Input has to be set before stepping, as its effect
 * is read only after the world has advanced.
 */
#include "platform/input/first_person_controller.h"

#include "app/engine.h"
#include "platform/input/input_actions.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A player capsule with a camera child standing on a floor.
class FirstPersonControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(app::SetupWorld(world, {}, error)) << error;
        world.log.SetConsole(false);
        world.BeginBuild();
        GameObject& floor = world.CreateObject("Floor");
        // With a height of 1, a centre at -0.5 puts the top of the floor at y = 0.
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {40, 1, 40};
        player = &world.CreateObject("Player");
        player->transform().SetPosition({0, 1, 0});
        player->AddComponent<Rigidbody>();
        player->AddComponent<CapsuleCollider>().radius = 0.3f;
        camera = &world.CreateObject("Camera", player);
        camera->transform().SetLocalPosition({0, 0.6f, 0});
        fpc = &player->AddComponent<FirstPersonController>();
        // The camera is assigned before EndBuild, so the controller is wired up before the first
        // step.
        fpc->playerCamera = camera;
        world.EndBuild();
        input = world.Get<InputActions>();
        Run(0.5f);
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest step count. Without it, a quotient just below 15 for
        // 0.3 seconds would be cut to 14.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i)
            world.Step(0.02f);
    }
    Vec3 Position() const { return player->transform().position(); }

    World world;
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    FirstPersonController* fpc = nullptr;
    InputActions* input = nullptr;
};

TEST_F(FirstPersonControllerTest, ItAnnouncesItselfToTheInputAndStandsOnTheFloor) {
    EXPECT_TRUE(input->HasController());
    EXPECT_TRUE(fpc->isGrounded);
    EXPECT_NEAR(Position().y, 1.0f, 0.05f);
}

TEST_F(FirstPersonControllerTest, WalkingAndSprintingMoveAtTheirSpeedsAlongTheView) {
    struct Case {
        float yaw;
        bool sprint;
        Vec3 direction;
        float speed;
    };
    for (const Case& c : {Case{0, false, {0, 0, 1}, 3}, Case{90, false, {1, 0, 0}, 3}, Case{0, true, {0, 0, 1}, 5}}) {
        world.Teleport(*player, {0, 1, 0});
        input->SetLook(0, c.yaw);
        input->SetMove({0, 1}, 1.0f, c.sprint);
        Run(1.0f);
        Vec3 moved = Position() - Vec3{0, 1, 0};
        // Height is dropped so only ground distance counts; over one second it equals the speed.
        moved.y = 0;
        EXPECT_NEAR(glm::length(moved), c.speed, 0.35f) << "yaw " << c.yaw << " sprint " << c.sprint;
        EXPECT_GT(glm::dot(glm::normalize(moved), c.direction), 0.99f);
        // These 15 steps fall after the measurement, and the next case teleports the player back
        // to the start.
        Run(0.3f);
    }
}

TEST_F(FirstPersonControllerTest, SwitchesStopMovementAndLook) {
    fpc->playerCanMove = false;
    fpc->cameraCanMove = false;
    Vec3 before = Position();
    input->SetLook(20, 90);
    input->SetMove({1, 1}, 1.0f, false);
    Run(1.0f);
    EXPECT_LT(glm::length(Position() - before), 0.05f);
    // The look input asked for 90 degrees, so zero shows it was ignored.
    EXPECT_FLOAT_EQ(fpc->yaw, 0.0f);
}

TEST_F(FirstPersonControllerTest, LookPitchesTheCameraAndYawsTheBody) {
    input->SetLook(30, 45);
    world.Step(0.02f);
    EXPECT_NEAR(player->transform().eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(camera->transform().localEulerAngles().x, 30.0f, 1e-3f);
    // At 30 degrees of pitch the forward height is -sin 30 = -0.5, just under the limit.
    EXPECT_LT(camera->transform().forward().y, -0.45f); // positive pitch looks down
    input->SetLook(120, 0);
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(fpc->pitch, fpc->maxLookAngle);
}

TEST_F(FirstPersonControllerTest, JumpLeavesTheGroundAndLandsAgain) {
    input->SetJump(true);
    Run(0.2f);
    EXPECT_GT(Position().y, 1.3f);
    Run(1.5f);
    EXPECT_NEAR(Position().y, 1.0f, 0.05f);
    EXPECT_TRUE(fpc->isGrounded);
}

TEST_F(FirstPersonControllerTest, CrouchingLowersTheCameraAndSlowsDown) {
    input->SetCrouch(true);
    // Sprint is requested as well, and crouching must win: about 1.5 units in a second, half the
    // walking speed of 3.
    input->SetMove({0, 1}, 1.0f, true);
    Run(1.0f);
    EXPECT_TRUE(fpc->isCrouched);
    EXPECT_FALSE(fpc->isSprinting);
    EXPECT_NEAR(Position().z, 1.5f, 0.3f);
    EXPECT_LT(camera->transform().localPosition().y, 0.6f);
}

} // namespace
