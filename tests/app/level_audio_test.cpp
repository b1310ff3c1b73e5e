// What the player hears of Zadizu in the shipped level, through the real audio system over the
// level's own Bullet colliders: her footsteps and her chase sound fade with distance and are
// muffled by the walls and closed doors between her and the player.

#include "app/engine.h"
#include "enemies/ThreatCues.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using platform::Vec3;

class LevelAudio : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<platform::World>();
        world->log.SetConsole(false);
        app::EngineOptions options;
        options.dataDir = data.Path();
        options.consoleLog = false;
        options.logFile = false;
        std::string error;
        ASSERT_TRUE(app::SetupWorld(*world, options, error)) << error;
        ASSERT_TRUE(world->Require<platform::SceneManager>().LoadSceneNow("GamePlayTZ"));
        Frames(5);
        zadizu = world->Find("/Zadizu");
        ASSERT_NE(zadizu, nullptr);
        // She stands where she is put: no wandering, no chasing.
        for (const auto& c : zadizu->components())
            c->SetEnabled(false);
        steps = world->Find("/Zadizu/Steps")->GetComponent<platform::AudioSource>();
        chase = world->Find("/Zadizu/ChaseSound")->GetComponent<platform::AudioSource>();
        ASSERT_TRUE(steps && chase);
        // The player's cues play her steps only while she walks; here they sound while she is
        // moved from point to point, to hear how distance and walls weaken them.
        world->Find("/Player")->GetComponent<game::ThreatCues>()->SetEnabled(false);
        steps->volume = 0.8f;
        steps->Play();
        chase->Play();
        // The player in the office, west half, its door shut.
        world->Teleport(*world->Find("/Player"), Vec3{2.0f, 0.02f, 12.5f});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Step(1.0f / 60);
    }
    // The gains of her steps and of the chase sound with her standing at a point, after a second.
    std::pair<float, float> HeardWithHerAt(Vec3 at) {
        world->Teleport(*zadizu, at);
        Frames(60);
        auto& backend = static_cast<platform::SilentAudioBackend&>(world->Get<platform::AudioSystem>()->backend());
        return {backend.Mix(steps->voice()).gain, backend.Mix(chase->voice()).gain};
    }

    test_support::TempDir data;
    std::unique_ptr<platform::World> world;
    platform::GameObject* zadizu = nullptr;
    platform::AudioSource* steps = nullptr;
    platform::AudioSource* chase = nullptr;
};

TEST_F(LevelAudio, HerStepsAndHerChaseFadeWithDistanceAndThroughWalls) {
    // 4.5 m away in the office with the player, then as far away behind the wall to the storage
    // room, then much further away in the shop behind the office's back wall and closed door.
    auto [stepsNear, chaseNear] = HeardWithHerAt(Vec3{6.5f, 0, 12.5f});
    auto [stepsWall, chaseWall] = HeardWithHerAt(Vec3{-2.5f, 0, 12.5f});
    auto [stepsFar, chaseFar] = HeardWithHerAt(Vec3{2.0f, 0, 3.0f});
    auto [stepsClose, chaseClose] = HeardWithHerAt(Vec3{3.0f, 0, 12.5f});

    EXPECT_GT(stepsNear, 0.1f) << "her steps are not heard across the room";
    EXPECT_GT(stepsClose, 2 * stepsNear) << "her steps do not grow louder as she comes";
    EXPECT_NEAR(stepsWall, stepsNear * platform::AudioSystem::WALL_PASS, 0.02f) << "the wall does not muffle her";
    EXPECT_LT(stepsFar, 0.5f * stepsWall) << "twice the distance and a wall are not quieter";
    // The chase sound keeps a flat part (a quarter) so it never falls silent, and fades above it.
    EXPECT_GT(chaseClose, chaseNear);
    EXPECT_LT(chaseWall, chaseNear);
    EXPECT_LT(chaseFar, chaseWall);
    EXPECT_GT(chaseFar, 0.25f * chase->volume * 0.99f);
}

} // namespace
