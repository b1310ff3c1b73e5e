// Which camera the picture is drawn from.
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(Camera, ThePictureComesFromTheActiveEnabledCameraWithTheHighestDepth) {
    World world;
    world.log.SetConsole(false);
    GameObject& rig = world.CreateObject("Rig");
    GameObject& wide = world.CreateObject("Wide", &rig);
    GameObject& close = world.CreateObject("Close");
    GameObject& other = world.CreateObject("Other");
    Camera& wideCam = wide.AddComponent<Camera>();
    Camera& closeCam = close.AddComponent<Camera>();
    Camera& otherCam = other.AddComponent<Camera>();
    // Close and Other tie at 2 while Wide keeps its default depth. Wide was created first, so it
    // would win a tie; the next step picking Other shows that the default ranks below 2.
    closeCam.depth = 2;
    otherCam.depth = 2;
    EXPECT_EQ(Camera::Rendering(world), &closeCam) << "the first of two equal depths";

    close.SetActive(false); // the shot cuts to the next camera
    EXPECT_EQ(Camera::Rendering(world), &otherCam);
    otherCam.SetEnabled(false);
    EXPECT_EQ(Camera::Rendering(world), &wideCam);
    rig.SetActive(false); // inactive through its parent
    EXPECT_EQ(Camera::Rendering(world), nullptr);
    // The choice is made afresh on each call. Close leads again, while Other is still disabled and
    // Wide is still inactive through Rig.
    close.SetActive(true);
    EXPECT_EQ(Camera::Rendering(world), &closeCam);
}

TEST(Camera, TheMainCameraFollowsItsTagActivationEnablingAndDestruction) {
    World world;
    world.log.SetConsole(false);
    GameObject& head = world.CreateObject("Head");
    GameObject& eye = world.CreateObject("Eye", &head);
    GameObject& spare = world.CreateObject("Spare");
    Camera& eyeCam = eye.AddComponent<Camera>();
    Camera& spareCam = spare.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(world), nullptr) << "no camera is tagged yet";
    spare.SetTag("MainCamera");
    EXPECT_EQ(Camera::main(world), &spareCam);
    eye.SetTag("MainCamera");
    EXPECT_EQ(Camera::main(world), &eyeCam) << "of two, the first in the hierarchy";
    head.SetActive(false);
    EXPECT_EQ(Camera::main(world), &spareCam);
    head.SetActive(true);
    eyeCam.SetEnabled(false);
    EXPECT_EQ(Camera::main(world), &spareCam);
    eyeCam.SetEnabled(true);
    world.Destroy(head);
    world.Step(1.0f / 60);
    EXPECT_EQ(Camera::main(world), &spareCam);
    Camera& second = spare.AddComponent<Camera>();
    spareCam.SetEnabled(false);
    EXPECT_EQ(Camera::main(world), nullptr) << "only the object's first camera counts";
    world.Destroy(spareCam);
    world.Step(1.0f / 60);
    EXPECT_EQ(Camera::main(world), &second);
    GameObject& late = world.CreateObject("Late");
    late.SetTag("MainCamera");
    Camera& lateCam = late.AddComponent<Camera>();
    spare.SetActive(false);
    EXPECT_EQ(Camera::main(world), &lateCam) << "a camera made after the first lookup is found";
}

} // namespace
