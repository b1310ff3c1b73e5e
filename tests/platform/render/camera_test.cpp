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

} // namespace
