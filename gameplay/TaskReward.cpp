#include "gameplay/TaskReward.h"

#include "gameplay/TaskManager.h"
#include "interaction/RackSequencePlacer.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/store/settings_store.h"

namespace game {

void TaskReward::Start() {
    const platform::SettingsStore* store = world().Get<platform::SettingsStore>();
    earned = store && store->GetInt(saveKey, 0) == 1;
    ShowObjects(earned);
    if (!earned && ChainHasEarned()) Earn();
}

void TaskReward::Update() {
    if (earned) return;
    CountGoodsOnRacks();
    if (ChainHasEarned()) Earn();
}

void TaskReward::CountGoodsOnRacks() {
    TaskManager* chain = TaskManager::Instance.Get();
    if (!chain || racks.empty() || chain->tasks.empty() || chain->currentTaskIndex != afterTask ||
        chain->taskCompleted || chain->GetCurrentTaskType() != TaskType::PutItemsInRack)
        return;
    int standing = 0;
    for (const auto& rack : racks)
        if (const RackSequencePlacer* r = rack.Get())
            for (bool filled : r->occupied)
                standing += filled ? 1 : 0;
    // Every good the task counted stands on a rack, so the difference was put there before.
    while (chain->currentProgress < standing && !chain->taskCompleted)
        chain->OnItemPutInRack();
}

bool TaskReward::ChainHasEarned() const {
    const TaskManager* chain = TaskManager::Instance.Get();
    if (!chain) return false;
    return chain->currentTaskIndex > afterTask || (chain->currentTaskIndex == afterTask && chain->taskCompleted);
}

void TaskReward::Earn() {
    earned = true;
    if (platform::SettingsStore* store = world().Get<platform::SettingsStore>()) {
        store->SetInt(saveKey, 1);
        (void)store->Save(); // a failed save logs and is retried with the next one
    }
    ShowObjects(true);
}

void TaskReward::ShowObjects(bool shown) {
    for (const auto& object : objects)
        if (platform::GameObject* o = object.Get()) o->SetActive(shown);
}

void TaskReward::Describe(platform::TypeRegistry& registry) {
    registry.Register<TaskReward>("TaskReward")
        .Field("afterTask", &TaskReward::afterTask)
        .Field("objects", &TaskReward::objects)
        .Field("racks", &TaskReward::racks)
        .Field("saveKey", &TaskReward::saveKey)
        .Field("earned", &TaskReward::earned);
}

} // namespace game
