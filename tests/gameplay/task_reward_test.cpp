// Objects the task chain earns (the supermarket's key and remote): hidden until the chain's task
// is done, then shown for good, also after a restart and once the chain has looped back.

#include "gameplay/TaskManager.h"
#include "interaction/TaskReward.h"
#include "platform/core/game_object.h"
#include "tests/gameplay/progression_world.h"

namespace game::test {
namespace {

constexpr const char* REWARD_KEY = "Prize_Earned";

// A chain of gun, one good on a rack and Zadizu once; the prize is earned by the rack task.
constexpr const char* SCENE = R"({"name": "Reward chain", "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Task", "components": [{"type": "Text"}]},
        {"name": "Done", "active": false, "components": [{"type": "Image"}]}]},
    {"name": "Tasks", "components": [{"type": "TaskManager", "saveKey": "Chain", "taskText": "/Canvas/Task",
        "successPanel": "/Canvas/Done", "tasks": [
            {"taskType": "PickGun", "targetCount": 1, "taskDescription": "Gun"},
            {"taskType": "PutItemsInRack", "targetCount": 1, "taskDescription": "Rack"},
            {"taskType": "KillGhosts", "targetCount": 1, "taskDescription": "Zadizu"}]}]},
    {"name": "Prize"},
    {"name": "Reward", "components": [{"type": "TaskReward", "afterTask": 1, "objects": ["/Prize"],
        "saveKey": "Prize_Earned"}]}]})";

class TaskRewardTest : public ProgressionWorld {
protected:
    void Start() {
        LoadSceneText(SCENE);
        Frames(1);
    }
    TaskManager& chain() { return Component<TaskManager>("/Tasks"); }
    bool PrizeShown() { return Object("/Prize").activeSelf(); }
};

TEST_F(TaskRewardTest, ThePrizeTurnsUpWhenItsTaskIsDoneNotBefore) {
    Start();
    EXPECT_FALSE(PrizeShown());
    chain().OnGunPicked();
    chain().NextTask();
    Frames(2);
    EXPECT_FALSE(PrizeShown()) << "the gun task is not the prize's";
    EXPECT_FALSE(store().Has(REWARD_KEY));
    chain().OnItemPutInRack();
    Frames(1);
    EXPECT_TRUE(PrizeShown()) << "done, before the next button is pressed";
    EXPECT_EQ(store().GetInt(REWARD_KEY, 0), 1);
    chain().NextTask();
    Frames(1);
    EXPECT_TRUE(PrizeShown());
}

TEST_F(TaskRewardTest, AnEarnedPrizeIsThereAtTheNextLaunchAlsoOnceTheChainHasLoopedBack) {
    Start();
    for (int task = 0; task < 3; ++task) {
        chain().OnGunPicked();
        chain().OnItemPutInRack();
        chain().OnGhostKilled();
        chain().NextTask();
        Frames(1);
    }
    ASSERT_EQ(chain().currentTaskIndex, 0) << "the chain looped back to the gun";
    EXPECT_TRUE(PrizeShown());
    Reopen(); // the app is closed and started again
    Start();
    EXPECT_TRUE(PrizeShown());
}

TEST_F(TaskRewardTest, AChainSavedPastTheTaskBeforeThePrizeExistedHasEarnedIt) {
    // Table: the chain's saved index and completion, and whether the prize is earned.
    struct Case {
        int index;
        int completed;
        bool earned;
    } cases[] = {{0, 1, false}, {1, 0, false}, {1, 1, true}, {2, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("task " + std::to_string(c.index) + " completed " + std::to_string(c.completed));
        Reopen();
        store().DeleteAll();
        store().SetInt("Chain_TaskIndex", c.index);
        store().SetInt("Chain_TaskCompleted", c.completed);
        Start();
        Frames(1);
        EXPECT_EQ(PrizeShown(), c.earned);
        EXPECT_EQ(store().GetInt(REWARD_KEY, 0), c.earned ? 1 : 0);
    }
}

} // namespace
} // namespace game::test
