#pragma once

#include "gameplay/TaskData.h"
#include "gameplay/TaskType.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Text;
} // namespace platform

namespace game {

// The looping chain of objectives of a gameplay scene (pick up the gun, shelve goods, kill
// Zadizu, eat soup), reached through Instance(world). One task is current at a time: matching reports
// from the world count towards it, a completed task shows the success panel and waits for its
// next button, and after the last task the chain starts again at the first.
//
// Index, progress and completion are saved under saveKey + "_TaskIndex", "_TaskProgress" and
// "_TaskCompleted" after every change and read once at scene start, so the chain survives
// leaving the scene and restarting the app; chains with different keys keep apart.
class TaskManager : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    // The world's TaskManager (the last one woken), or null.
    static TaskManager* Instance(platform::World& world);

    std::vector<TaskData> tasks;
    platform::Ref<platform::Text> taskText;
    platform::Ref<platform::GameObject> successPanel;
    platform::Ref<platform::Button> nextButton;
    std::string saveKey = "TaskChain_Default";
    int currentTaskIndex = 0;
    int currentProgress = 0;
    bool taskCompleted = false;

    std::string KeyIndex() const { return saveKey + "_TaskIndex"; }
    std::string KeyProgress() const { return saveKey + "_TaskProgress"; }
    std::string KeyCompleted() const { return saveKey + "_TaskCompleted"; }

    void Awake() override;
    void Start() override;

    // Reports from the world; each is ignored unless the current task has the matching type.
    void OnGunPicked();
    void OnItemPutInRack();
    void OnGhostKilled();
    void OnCannedSoupPicked();

    void StartTask(int index, bool keepProgress);
    void UpdateTaskUI();
    void CompleteTask();
    void NextTask();
    // PickGun for an empty chain; an index outside the chain is brought back to 0 first.
    TaskType GetCurrentTaskType();
    void SaveTaskState();
    void LoadTaskState();
    // Forgets all saved progress and starts over at the first task.
    void ResetTasks();

private:
    void CountReport(TaskType type);
};

} // namespace game
