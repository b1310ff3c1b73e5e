// Two worlds in one process: what the game keeps per run (the scene's managers, the deferred
// catch, the soup button's hook, the once-per-run intro) lives in each world, not in the process.

#include "frontend/FrontendState.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameplayState.h"
#include "gameplay/TaskManager.h"
#include "interaction/InteractionState.h"
#include "platform/core/reflection.h"
#include "platform/scene/scene_manager.h"
#include "tests/gameplay/progression_world.h"
#include "tests/support/quiet_world.h"

#include <fstream>
#include <memory>

namespace game::test {
namespace {

constexpr const char* NIGHT = R"({"name": "Night", "objects": [
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "Tasks", "components": [{"type": "TaskManager"}]},
  {"name": "HitPanel", "active": false}]})";

class TwoWorlds : public ProgressionWorld {
protected:
    void SetUp() override {
        std::string error;
        other = test_support::OpenQuietWorld({}, error);
        ASSERT_TRUE(other) << error;
        const auto file = dir.Path() / "night.scene.json";
        std::ofstream(file) << NIGHT;
        auto& otherScenes = other->Require<platform::SceneManager>();
        ASSERT_TRUE(otherScenes.LoadSceneNow(otherScenes.AddSceneFile(file)));
        LoadSceneText(NIGHT);
        // The controller shows its hit panel when a catch starts a day transition.
        for (platform::World* w : {world.get(), other.get()}) {
            GameManager* gm = GameManager::Instance(*w);
            ASSERT_NE(gm, nullptr);
            gm->HitPanel = w->Find("/HitPanel");
        }
    }
    std::unique_ptr<platform::World> other;
};

TEST_F(TwoWorlds, EachKeepsItsOwnManagersAndDeferredCatch) {
    GameManager* mine = GameManager::Instance(*world);
    GameManager* theirs = GameManager::Instance(*other);
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(&mine->world(), world.get());
    EXPECT_EQ(&theirs->world(), other.get());
    EXPECT_EQ(&TaskManager::Instance(*other)->world(), other.get());

    // A catch in one world; the runner's name for the flag reads each world's own.
    GameplayState::Of(*world).playerCaught = true;
    const platform::TypeInfo* type = world->types.Find("GameManager");
    ASSERT_NE(type, nullptr);
    const platform::FieldInfo* caught = type->FindField("PlayerCaught");
    ASSERT_NE(caught, nullptr);
    EXPECT_EQ(caught->get(*mine), true);
    EXPECT_EQ(caught->get(*theirs), false);

    world->Step(DT);
    other->Step(DT);
    EXPECT_TRUE(mine->dayTransitionRunning);
    EXPECT_FALSE(theirs->dayTransitionRunning);
    EXPECT_TRUE(Shown("/HitPanel"));
    EXPECT_FALSE(other->Find("/HitPanel")->activeSelf());
    EXPECT_FALSE(GameplayState::Of(*world).playerCaught) << "handled by the next frame";

    // The other folders' shared state is per world too.
    FrontendState::Of(*world).cutSceneShow = true;
    InteractionState::Of(*world).soupButtonHooked = true;
    EXPECT_FALSE(FrontendState::Of(*other).cutSceneShow);
    EXPECT_FALSE(InteractionState::Of(*other).soupButtonHooked);

    // A world gone takes its state with it; the other's is untouched.
    world.reset();
    EXPECT_EQ(GameManager::Instance(*other), theirs);
}

} // namespace
} // namespace game::test
