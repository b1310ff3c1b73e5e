#include "gameplay/TaskManager.h"

#include "gameplay/GameManager.h"
#include "gameplay/GameplayState.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace game {

using platform::SetShown;

TaskManager* TaskManager::Instance(platform::World& world) {
    return GameplayState::Of(world).tasks.Get();
}

namespace {

// Accepts 0 to count - 1; with a count of 0 no index passes, which the empty chain relies on in
// NextTask.
bool InRange(int index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

} // namespace

void TaskManager::Awake() {
    GameplayState::Of(world()).tasks = this;
}

void TaskManager::Start() {
    SetShown(successPanel, false);

    if (platform::Button* button = nextButton.Get()) {
        // The next button does exactly one thing: a listener wired in the scene as well would
        // advance the chain twice per press.
        button->onClick.RemoveAllListeners();
        button->onClick.persistent.clear();
        button->onClick.AddListener([this] { NextTask(); });
    }

    LoadTaskState();
    // StartTask clears taskCompleted and saves it that way, so the loaded value has to be kept
    // aside before the call.
    const bool loadedCompleted = taskCompleted;
    // Passing true keeps the progress just loaded; false would set it back to 0 at every scene
    // start.
    StartTask(currentTaskIndex, true);
    if (loadedCompleted) {
        // A task saved as completed comes back completed, waiting for the next button.
        taskCompleted = true;
        // StartTask has just stored a 0 under the completed key; this puts the 1 back. The flag is
        // set directly because CompleteTask would also call Reset_Ad_Time on each load of a
        // finished task.
        SaveTaskState();
        SetShown(successPanel, true);
    }
}

// Missing keys read as 0, so a first run begins at task 0 with no progress. Only a stored 1 counts
// as completed; any other number means still open.
void TaskManager::LoadTaskState() {
    auto* store = world().Get<platform::SettingsStore>();
    currentTaskIndex = store ? store->GetInt(KeyIndex(), 0) : 0;
    currentProgress = store ? store->GetInt(KeyProgress(), 0) : 0;
    taskCompleted = store ? store->GetInt(KeyCompleted(), 0) == 1 : false;

    // With no tasks only the fields are zeroed. The stored keys stay as they are, since StartTask
    // returns before saving when the chain is empty.
    if (tasks.empty()) {
        taskCompleted = false;
        currentTaskIndex = 0;
        currentProgress = 0;
    } else if (!InRange(currentTaskIndex, tasks.size())) {
        // The chain was shortened since the save: start again at the first task.
        currentTaskIndex = 0;
    }
}

// Writes the three values together, so index, progress and flag in the store describe the same
// moment. Without a store the chain still runs, but only in memory.
void TaskManager::SaveTaskState() {
    auto* store = world().Get<platform::SettingsStore>();
    if (!store) return;
    store->SetInt(KeyIndex(), currentTaskIndex);
    store->SetInt(KeyProgress(), currentProgress);
    store->SetInt(KeyCompleted(), taskCompleted ? 1 : 0);
    (void)store->Save();
}

// An index outside the chain falls back to the first task: with 3 tasks, StartTask(3, false)
// starts task 0. The fields are settled before the save and the label update, as both read them.
void TaskManager::StartTask(int index, bool keepProgress) {
    if (tasks.empty()) {
        if (platform::Text* label = taskText.Get()) label->SetText("No tasks assigned.");
        return;
    }
    currentTaskIndex = InRange(index, tasks.size()) ? index : 0;
    if (!keepProgress) currentProgress = 0;
    taskCompleted = false;
    SaveTaskState();
    UpdateTaskUI();
}

void TaskManager::UpdateTaskUI() {
    platform::Text* label = taskText.Get();
    if (!label || tasks.empty()) return;
    // A stray index shows the first task here without changing the field. With the text "Shelve
    // goods", 2 reports and a target of 5 the label reads "Shelve goods (2/5)"; a gun task gets no
    // counter.
    const TaskData& task =
        tasks[InRange(currentTaskIndex, tasks.size()) ? static_cast<std::size_t>(currentTaskIndex) : 0];
    if (task.taskType == TaskType::PickGun) {
        label->SetText(task.taskDescription);
    } else {
        label->SetText(task.taskDescription + " (" + std::to_string(currentProgress) + "/" +
                       std::to_string(task.targetCount) + ")");
    }
}

TaskType TaskManager::GetCurrentTaskType() {
    if (tasks.empty()) return TaskType::PickGun;
    // Repairs the field itself, not just the returned value, which is why the method is not const.
    // CountReport depends on it when it indexes tasks with currentTaskIndex.
    if (!InRange(currentTaskIndex, tasks.size())) currentTaskIndex = 0;
    return tasks[static_cast<std::size_t>(currentTaskIndex)].taskType;
}

// Skips the counter: one report finishes the task, and repeats are stopped by the completed check
// in CompleteTask.
void TaskManager::OnGunPicked() {
    if (GetCurrentTaskType() == TaskType::PickGun) CompleteTask();
}

void TaskManager::OnItemPutInRack() {
    CountReport(TaskType::PutItemsInRack);
}
void TaskManager::OnGhostKilled() {
    CountReport(TaskType::KillGhosts);
}
void TaskManager::OnCannedSoupPicked() {
    CountReport(TaskType::PickCannedSoup);
}

// Reports of another type, or arriving once the task is completed, are dropped, so a surplus is
// not carried into the next task.
void TaskManager::CountReport(TaskType type) {
    if (tasks.empty() || GetCurrentTaskType() != type || taskCompleted) return;
    currentProgress += 1;
    SaveTaskState();
    UpdateTaskUI();
    // With a target of 3, the third report saves 3, shows "3/3" and then completes. Because the
    // test is >= and follows the increment, a target of 0 completes on the first report.
    if (currentProgress >= tasks[static_cast<std::size_t>(currentTaskIndex)].targetCount) CompleteTask();
}

void TaskManager::CompleteTask() {
    // An empty chain has no task to complete (a gun report still reads as PickGun there).
    if (taskCompleted || tasks.empty()) return;
    taskCompleted = true;
    if (GameManager* controller = GameManager::Instance(world())) controller->Reset_Ad_Time();
    SaveTaskState();
    SetShown(successPanel, true);
}

// Advances whether or not the current task is completed. With 4 tasks, index 3 becomes 4, fails
// the range check and wraps to 0; an empty chain ends at 0 the same way.
void TaskManager::NextTask() {
    SetShown(successPanel, false);
    currentTaskIndex += 1;
    if (!InRange(currentTaskIndex, tasks.size())) currentTaskIndex = 0;
    currentProgress = 0;
    taskCompleted = false;
    SaveTaskState();
    UpdateTaskUI();
}

void TaskManager::ResetTasks() {
    if (auto* store = world().Get<platform::SettingsStore>()) {
        // Deleting the keys equals storing zeros, because LoadTaskState reads a missing key as 0.
        store->Delete(KeyIndex());
        store->Delete(KeyProgress());
        store->Delete(KeyCompleted());
        (void)store->Save();
    }
    taskCompleted = false;
    currentTaskIndex = 0;
    currentProgress = 0;
    SetShown(successPanel, false);
    UpdateTaskUI();
}

namespace {

// StartTask takes two values: {"index": 1, "keepProgress": true} or [1, true].
platform::ValueResult CallStartTask(TaskManager& chain, const platform::Json& arg) {
    platform::Json index;
    // Stays false when the caller leaves it out, so {"index": 2} and [2] both start task 2 with
    // its progress at 0.
    platform::Json keep = false;
    if (arg.is_object()) {
        if (!arg.contains("index")) return platform::MakeError("expected {\"index\": int, \"keepProgress\": bool}");
        index = arg["index"];
        if (arg.contains("keepProgress")) keep = arg["keepProgress"];
    } else if (arg.is_array() && (arg.size() == 1 || arg.size() == 2)) {
        index = arg[0];
        if (arg.size() == 2) keep = arg[1];
    } else {
        return platform::MakeError("expected {\"index\": int, \"keepProgress\": bool} or [int, bool]");
    }
    // Both forms are unpacked first and then share these type checks, which must pass before the
    // get calls convert the values.
    if (!index.is_number_integer()) return platform::MakeError("index: expected an integer");
    if (!keep.is_boolean()) return platform::MakeError("keepProgress: expected a boolean");
    // The range of the index is not checked here, since StartTask turns an outside index into 0.
    chain.StartTask(index.get<int>(), keep.get<bool>());
    return {};
}

} // namespace

void TaskManager::Describe(platform::TypeRegistry& registry) {
    using platform::Ref;
    registry.Register<TaskManager>("TaskManager")
        .Property<Ref<TaskManager>>(
            "Instance", [](const TaskManager& c) { return GameplayState::Of(c.world()).tasks; }, nullptr)
        .Field("tasks", &TaskManager::tasks)
        .Field("taskText", &TaskManager::taskText)
        .Field("successPanel", &TaskManager::successPanel)
        .Field("nextButton", &TaskManager::nextButton)
        .Field("saveKey", &TaskManager::saveKey)
        .Field("currentTaskIndex", &TaskManager::currentTaskIndex)
        .Field("currentProgress", &TaskManager::currentProgress)
        .Field("taskCompleted", &TaskManager::taskCompleted)
        .Property<std::string>(
            "KeyIndex", [](const TaskManager& t) { return t.KeyIndex(); }, nullptr)
        .Property<std::string>(
            "KeyProgress", [](const TaskManager& t) { return t.KeyProgress(); }, nullptr)
        .Property<std::string>(
            "KeyCompleted", [](const TaskManager& t) { return t.KeyCompleted(); }, nullptr)
        .Method("OnGunPicked", &TaskManager::OnGunPicked)
        .Method("OnItemPutInRack", &TaskManager::OnItemPutInRack)
        .Method("OnGhostKilled", &TaskManager::OnGhostKilled)
        .Method("OnCannedSoupPicked", &TaskManager::OnCannedSoupPicked)
        .MethodJson("StartTask", 1, CallStartTask)
        .Method("UpdateTaskUI", &TaskManager::UpdateTaskUI)
        .Method("CompleteTask", &TaskManager::CompleteTask)
        .Method("NextTask", &TaskManager::NextTask)
        .Method("GetCurrentTaskType", &TaskManager::GetCurrentTaskType)
        .Method("SaveTaskState", &TaskManager::SaveTaskState)
        .Method("LoadTaskState", &TaskManager::LoadTaskState)
        .Method("ResetTasks", &TaskManager::ResetTasks);
}

} // namespace game
