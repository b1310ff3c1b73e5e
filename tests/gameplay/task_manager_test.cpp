// The task chain on the shipped progression test scene (gun, three items on a rack, Zadizu
// once, two cans), over a real store in a temporary directory.

#include "gameplay/GameManager.h"
#include "gameplay/TaskManager.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "tests/gameplay/progression_world.h"

namespace game::test {
namespace {

// The tests feed gameplay reports to a TaskManager and check the result in its fields, on the
// canvas and under these three store keys. One frame must run after loading before a report is
// made, since that frame brings the saved task back, so whatever a test seeds has to be in place
// before it. A completed task waits for its Next button, and past the last task the chain returns
// to the first. Reopen stands for closing and restarting the app: the world is new, the saved keys
// remain.
constexpr const char* KEY_INDEX = "TaskChain_Default_TaskIndex";
constexpr const char* KEY_PROGRESS = "TaskChain_Default_TaskProgress";
constexpr const char* KEY_COMPLETED = "TaskChain_Default_TaskCompleted";

class TaskManagerTest : public ProgressionWorld {
protected:
    void Start() {
        LoadProgressionScene();
        Frames(1);
    }
    TaskManager& chain() { return Component<TaskManager>("/Tasks"); }
    std::string TaskLabel() { return Label("/Canvas/TaskLabel"); }
    bool SuccessShown() { return Shown("/Canvas/SuccessPanel"); }
    // Gives index, progress and completed flag, in that order. A missing key reads as -1, so {0,
    // 0, 0} means zeros were really written, and {1, 3, 1} is the second task, three items in,
    // completed.
    std::array<int, 3> Saved() {
        return {store().GetInt(KEY_INDEX, -1), store().GetInt(KEY_PROGRESS, -1), store().GetInt(KEY_COMPLETED, -1)};
    }
    // Presses the real button through the UI system instead of calling NextTask, so the button's
    // wiring is tested as well. A failed ASSERT leaves only this helper; the calling test runs on,
    // marked as failed.
    void ClickNext() {
        auto result = world->Require<platform::UiSystem>().Click(Object("/Canvas/SuccessPanel/NextButton"));
        ASSERT_TRUE(result.handled) << result.reason;
    }
    // Turns a task type into the matching public report call, which lets a test loop over types as
    // data.
    void Report(TaskType type) {
        switch (type) {
        case TaskType::PickGun:
            chain().OnGunPicked();
            break;
        case TaskType::PutItemsInRack:
            chain().OnItemPutInRack();
            break;
        case TaskType::KillGhosts:
            chain().OnGhostKilled();
            break;
        case TaskType::PickCannedSoup:
            chain().OnCannedSoupPicked();
            break;
        }
    }
};

TEST_F(TaskManagerTest, FirstRunShowsTheFirstTaskAndWritesTheThreeKeysAsZero) {
    Start();
    EXPECT_EQ(TaskLabel(), "Pick up the laser gun");
    EXPECT_FALSE(SuccessShown());
    EXPECT_EQ(Saved(), (std::array<int, 3>{0, 0, 0}));
    EXPECT_TRUE(store().Has(KEY_INDEX) && store().Has(KEY_PROGRESS) && store().Has(KEY_COMPLETED));
}

TEST_F(TaskManagerTest, WalkingTheWholeChainCountsEachTaskAndLoopsBackToTheFirst) {
    Start();
    // Gun: done on its first report, with no count in the label.
    chain().OnGunPicked();
    EXPECT_TRUE(SuccessShown());
    EXPECT_EQ(TaskLabel(), "Pick up the laser gun");
    // The index is still 0: completing a task only sets the flag, and the step to the next task
    // waits for the button.
    EXPECT_EQ(Saved(), (std::array<int, 3>{0, 0, 1}));
    ClickNext();
    EXPECT_FALSE(SuccessShown());
    EXPECT_EQ(TaskLabel(), "Put items on the rack (0/3)");
    EXPECT_EQ(chain().currentTaskIndex, 1); // the scene also wires NextTask: one press, one step

    for (int i = 1; i <= 3; ++i) {
        chain().OnItemPutInRack();
        EXPECT_EQ(TaskLabel(), "Put items on the rack (" + std::to_string(i) + "/3)");
        // The panel must stay hidden at 1 and 2 and appear with the third item, within the call
        // itself as no frame runs here.
        EXPECT_EQ(SuccessShown(), i == 3);
    }
    EXPECT_EQ(Saved(), (std::array<int, 3>{1, 3, 1}));
    ClickNext();
    chain().OnGhostKilled();
    EXPECT_EQ(TaskLabel(), "Kill Zadizu (1/1)");
    EXPECT_TRUE(SuccessShown());
    ClickNext();
    chain().OnCannedSoupPicked();
    chain().OnCannedSoupPicked();
    EXPECT_EQ(TaskLabel(), "Eat canned soup (2/2)");
    EXPECT_EQ(Saved(), (std::array<int, 3>{3, 2, 1}));

    ClickNext(); // past the last task: back to the first, progress 0
    EXPECT_EQ(chain().currentTaskIndex, 0);
    EXPECT_EQ(chain().currentProgress, 0);
    EXPECT_EQ(TaskLabel(), "Pick up the laser gun");
    EXPECT_EQ(Saved(), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(TaskManagerTest, ReportsOfAnotherTypeChangeNothing) {
    Start();
    // Called directly, NextTask moves on even though the gun task has not been completed.
    chain().NextTask(); // the rack task
    const auto before = Saved();
    // Drops the changes made by loading and stepping, so anything recorded from here on comes from
    // the stray reports.
    recorder.activations.clear();
    for (TaskType other : {TaskType::PickGun, TaskType::KillGhosts, TaskType::PickCannedSoup}) {
        Report(other);
        EXPECT_EQ(chain().currentProgress, 0);
        EXPECT_FALSE(chain().taskCompleted);
        EXPECT_EQ(Saved(), before);
    }
    EXPECT_EQ(TaskLabel(), "Put items on the rack (0/3)");
    EXPECT_TRUE(recorder.activations.empty());
}

TEST_F(TaskManagerTest, ACompletedTaskIgnoresReportsUntilNext) {
    Start();
    chain().StartTask(2, false); // Zadizu once
    chain().OnGhostKilled();
    ASSERT_TRUE(chain().taskCompleted);
    // The 30 is a marker set after the first completion; completing again would change the timer.
    Component<GameManager>("/GameManager").adTimer = 30;
    chain().OnGhostKilled();
    // Asks for completion directly as well, so the guard has to hold in CompleteTask and not only
    // in the reports.
    chain().CompleteTask();
    EXPECT_EQ(chain().currentProgress, 1);
    EXPECT_EQ(TaskLabel(), "Kill Zadizu (1/1)");
    EXPECT_EQ(Component<GameManager>("/GameManager").adTimer, 30.0f); // no second completion
    // Counts activations, not the present state, so a panel hidden and shown again would be
    // noticed.
    EXPECT_EQ(recorder.TimesShown("/Canvas/SuccessPanel"), 1);
}

TEST_F(TaskManagerTest, LeavingAtTwoOfThreeAndComingBackShowsTwoOfThree) {
    Start();
    chain().NextTask();
    chain().OnItemPutInRack();
    chain().OnItemPutInRack();
    Reopen(); // the app is closed and started again
    Start();
    EXPECT_EQ(TaskLabel(), "Put items on the rack (2/3)");
    EXPECT_FALSE(SuccessShown());
    // The third report completes the task, 2 + 1 = 3, so the count itself was restored and not
    // just the label.
    chain().OnItemPutInRack();
    EXPECT_TRUE(chain().taskCompleted);
    EXPECT_TRUE(SuccessShown());
}

TEST_F(TaskManagerTest, ATaskSavedCompletedComesBackWithItsSuccessPanel) {
    Start();
    chain().OnGunPicked();
    Reopen();
    Start();
    EXPECT_TRUE(chain().taskCompleted);
    EXPECT_TRUE(SuccessShown());
    EXPECT_EQ(Saved(), (std::array<int, 3>{0, 0, 1}));
    chain().OnGunPicked();
    // Reopen emptied the recorder, so this single showing is the one made when the saved state was
    // restored; the repeated gun report adds none.
    EXPECT_EQ(recorder.TimesShown("/Canvas/SuccessPanel"), 1);
    ClickNext();
    EXPECT_EQ(TaskLabel(), "Put items on the rack (0/3)");
}

TEST_F(TaskManagerTest, ASavedIndexBeyondTheChainRestartsAtTheFirstTaskKeepingProgress) {
    // The chain has four tasks, indices 0 to 3, so 9 points at none of them.
    store().SetInt(KEY_INDEX, 9);
    store().SetInt(KEY_PROGRESS, 2);
    store().SetInt(KEY_COMPLETED, 0);
    Start();
    EXPECT_EQ(chain().currentTaskIndex, 0);
    EXPECT_EQ(chain().currentProgress, 2);
    // The corrected index is written back to the store, while the saved progress of 2 is left as
    // it was.
    EXPECT_EQ(Saved(), (std::array<int, 3>{0, 2, 0}));
}

TEST_F(TaskManagerTest, ResetTasksForgetsTheSavedProgress) {
    Start();
    chain().NextTask();
    chain().OnItemPutInRack();
    chain().ResetTasks();
    // Looked at before any reload, because the keys are removed here, whereas a fresh start writes
    // them again as zeros.
    EXPECT_FALSE(store().Has(KEY_INDEX) || store().Has(KEY_PROGRESS) || store().Has(KEY_COMPLETED));
    EXPECT_EQ(TaskLabel(), "Pick up the laser gun");
    EXPECT_FALSE(SuccessShown());
    // Had the keys survived, the new world would open on the rack task at 1/3.
    Reopen();
    Start();
    EXPECT_EQ(TaskLabel(), "Pick up the laser gun");
}

TEST_F(TaskManagerTest, ChainsWithDifferentSaveKeysKeepApart) {
    LoadProgressionScene();
    // The key has to change between loading and the first frame, which is why this test does not
    // use Start. Otherwise the first frame would already have saved under the default keys.
    chain().saveKey = "Aisle2";
    Frames(1);
    chain().OnGunPicked();
    EXPECT_EQ(store().GetInt("Aisle2_TaskCompleted", -1), 1);
    EXPECT_FALSE(store().Has(KEY_COMPLETED));
    EXPECT_EQ(chain().KeyIndex(), "Aisle2_TaskIndex");
}

class EmptyTaskChainTest : public ProgressionWorld {};

TEST_F(EmptyTaskChainTest, ShowsNoTasksReadsAsGunAndSavesNothingAtStart) {
    // The TaskManager gets a label and a panel but no task list, and the panel begins inactive so
    // that any completion would show.
    LoadSceneText(R"({"name": "Empty chain", "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Task", "components": [{"type": "Text"}]},
            {"name": "Done", "active": false, "components": [{"type": "Image"}]}]},
        {"name": "Tasks", "components": [{"type": "TaskManager", "taskText": "/Canvas/Task", "successPanel": "/Canvas/Done"}]}]})");
    Frames(1);
    auto& chain = Component<TaskManager>("/Tasks");
    EXPECT_EQ(Label("/Canvas/Task"), "No tasks assigned.");
    EXPECT_EQ(chain.GetCurrentTaskType(), TaskType::PickGun);
    EXPECT_FALSE(store().Has(KEY_INDEX));
    // There is no task for a gun report to complete.
    chain.OnGunPicked();
    chain.OnItemPutInRack();
    // The empty chain reports its type as PickGun, so a gun report matched on type alone would
    // have completed a task that does not exist.
    EXPECT_FALSE(chain.taskCompleted);
    EXPECT_FALSE(Shown("/Canvas/Done"));
    EXPECT_FALSE(store().Has(KEY_COMPLETED));
    // With no tasks there is nothing to step to or wrap around, so the index has to stay at 0.
    chain.NextTask();
    EXPECT_EQ(chain.currentTaskIndex, 0);
}

} // namespace
} // namespace game::test
