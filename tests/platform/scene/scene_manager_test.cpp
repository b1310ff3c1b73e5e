/*
 * Runs the scene manager against real scene files in a temporary folder and steps the world by
 * hand to see in which frame a change happens. A load requested by LoadScene or LoadSceneAsync is
 * carried out by later calls of Step, while LoadSceneNow takes effect at once and serves to set up
 * a starting scene. Tests rewrite the files between loads to make them larger or broken. Whatever
 * goes wrong, the active scene must stay in place, with the reason in the captured log.
 */
#include "platform/scene/scene_manager.h"
#include "scene_test_types.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

using namespace platform;

namespace {

// A scene list of real files in a temporary assets folder.
class SceneManagerTest : public ::testing::Test {
protected:
    // The files are written before the asset root is set, and the log is captured from here on
    // because some tests look for errors in it. "Missing" is listed without a file, so index 2 is
    // valid but cannot be loaded.
    void SetUp() override {
        scene_test::RegisterSceneTestTypes(world.types);
        root = temp.Path();
        std::filesystem::create_directories(root / "scenes");
        Write("First", R"([{"name": "Kept", "components": [{"type": "Keeper"}]}, {"name": "Local"}])");
        Write("Second", R"([{"name": "Other", "components": [{"type": "Probe", "number": 2}]}])");
        world.log.SetConsole(false);
        world.log.StartCapture();
        world.assets.SetRoot(root);
        scenes = &world.AddService<SceneManager>(world);
        scenes->SetSceneList({"First", "Second", "Missing"});
    }

    // Replaces the file if it exists, and the temporary stream closes it before the call returns.
    // A test can therefore change a scene just before its next load.
    void Write(const std::string& name, const std::string& objects) {
        std::ofstream(root / "scenes" / (name + ".scene.json"))
            << R"({"name": ")" << name << R"(", "objects": )" << objects << "}";
    }

    // Declared before the world, so the folder is removed only after the world and its services
    // are gone.
    test_support::TempDir temp{"scenes"};
    std::filesystem::path root;
    World world;
    SceneManager* scenes = nullptr;
};

TEST_F(SceneManagerTest, LoadTakesEffectAtTheEndOfTheFrameAndKeepsMarkedObjects) {
    ASSERT_TRUE(scenes->LoadSceneNow("First"));
    // These references turn false once their object is destroyed, which a plain pointer could not
    // show after the scene change.
    Ref<GameObject> kept = world.Find("/Kept");
    Ref<GameObject> local = world.Find("/Local");
    ASSERT_TRUE(kept && local);
    scenes->LoadScene("Second");
    EXPECT_EQ(scenes->activeSceneName(), "First");
    EXPECT_TRUE(local);
    world.Step(0.02f);
    EXPECT_EQ(scenes->activeSceneName(), "Second");
    EXPECT_EQ(scenes->activeSceneIndex(), 1);
    EXPECT_FALSE(local);
    EXPECT_TRUE(kept);
    EXPECT_NE(world.Find("/Other"), nullptr);
    EXPECT_EQ(world.Find("/Kept"), kept.Get());
}

// Without background loads, the operation still stops at 0.9 with the scene unchanged until
// activation is allowed, then finishes in the next step.
TEST_F(SceneManagerTest, BackgroundLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    ASSERT_TRUE(scenes->LoadSceneNow(0));
    auto op = scenes->LoadSceneAsync("Second");
    // Cleared before the first step, or the scene could be activated before the test sees it
    // waiting.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress, 0.0f);
    for (int i = 0; i < 5; ++i)
        world.Step(0.02f);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(scenes->activeSceneName(), "First");
    op->allowSceneActivation = true;
    world.Step(0.02f);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(scenes->activeSceneName(), "Second");
}

TEST_F(SceneManagerTest, WithBackgroundLoadsFramesRunWhileAWorkerReadsTheScene) {
    // Big enough that reading and checking it takes many frames of an empty world.
    std::string objects = "[";
    for (int i = 0; i < 20000; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) +
                   R"(", "position": [1, 2, 3], "components": [{"type": "Probe", "number": 5}]})";
    Write("Second", objects + "]");
    scenes->SetBackgroundLoads(true);
    ASSERT_TRUE(scenes->LoadSceneNow(0));
    auto op = scenes->LoadSceneAsync("Second");
    op->allowSceneActivation = false;
    int frames = 0;
    float last = 0;
    // A deadline, so a worker that never finishes fails the checks below and does not hang the
    // run.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (op->progress < 0.9f && !op->isDone && std::chrono::steady_clock::now() < giveUp) {
        // A frame of a real game takes time of its own.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.Step(0.02f);
        ++frames;
        EXPECT_GE(op->progress, last);
        last = op->progress;
        ASSERT_EQ(scenes->activeSceneName(), "First");
    }
    // At least two frames must have passed, which shows that the load did not block a single step
    // until it was finished.
    EXPECT_GE(frames, 2);
    EXPECT_FALSE(op->failed);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    // The scene has been read, but none of its objects exist before activation.
    EXPECT_EQ(world.Find("/O0"), nullptr);
    op->allowSceneActivation = true;
    world.Step(0.02f);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(scenes->activeSceneName(), "Second");
    EXPECT_NE(world.Find("/O19999"), nullptr);

    // A scene with a problem fails on the main thread, with the problem in the log.
    Write("First", R"([{"name": "Broken", "components": [{"type": "Nope"}]}])");
    auto broken = scenes->LoadSceneAsync(0);
    while (!broken->isDone && std::chrono::steady_clock::now() < giveUp + std::chrono::seconds(30)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.Step(0.02f);
    }
    EXPECT_TRUE(broken->failed);
    EXPECT_EQ(scenes->activeSceneName(), "Second");
    bool told = false;
    for (const auto& l : world.log.Captured())
        told =
            told || (l.level == LogLevel::Error && l.msg.find("unknown component type \"Nope\"") != std::string::npos);
    EXPECT_TRUE(told);
}

// Covers three ways to fail: a listed scene without a file, a file with an unknown component type,
// and index 7 in a list of three.
TEST_F(SceneManagerTest, ASceneThatCannotBeLoadedLeavesTheCurrentOne) {
    ASSERT_TRUE(scenes->LoadSceneNow(0));
    scenes->LoadScene("Missing");
    world.Step(0.02f);
    EXPECT_EQ(scenes->activeSceneName(), "First");
    EXPECT_NE(world.Find("/Local"), nullptr);
    bool logged = false;
    for (const auto& l : world.log.Captured())
        if (l.level == LogLevel::Error && l.msg.find("\"Missing\" cannot be loaded") != std::string::npos)
            logged = true;
    EXPECT_TRUE(logged);

    Write("Second", R"([{"name": "Broken", "components": [{"type": "Nope"}]}])");
    auto op = scenes->LoadSceneAsync(1);
    world.Step(0.02f);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    EXPECT_EQ(scenes->activeSceneName(), "First");
    scenes->LoadScene(7);
    world.Step(0.02f);
    EXPECT_EQ(scenes->activeSceneName(), "First");
}

TEST_F(SceneManagerTest, ReloadingTheActiveSceneByIndexStartsItAfresh) {
    ASSERT_TRUE(scenes->LoadSceneNow(1));
    auto* probe = world.Find("/Other")->GetComponent<scene_test::Probe>();
    probe->number = 40;
    scenes->LoadScene(scenes->activeSceneIndex());
    world.Step(0.02f);
    // Looked up again, since the reload destroyed the component behind the old pointer. The value
    // is 2 from the file, not the 40 set at run time.
    EXPECT_EQ(world.Find("/Other")->GetComponent<scene_test::Probe>()->number, 2);
}

} // namespace
