#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <string>
#include <vector>

namespace platform {
class GameObject;
} // namespace platform

namespace game {

class RackSequencePlacer;

// Objects the task chain earns: hidden until the chain's task at afterTask is completed, then
// shown for good. Earning is saved under saveKey (1), so the objects are there at every later
// start of the level, also once the chain has looped back to its first task. A chain saved past
// afterTask before the reward existed counts as having earned it. This is how a level ties its
// way out to the chain (the cold room's key turns up once the goods are shelved).
//
// Goods standing on racks count towards a shelving task at afterTask once it is current, also
// those put there before: a rack never frees a slot, so without that a player who filled the
// racks early could never finish the task, and the reward could never be earned.
class TaskReward : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    int afterTask = 0; // index into the chain's tasks
    std::vector<platform::Ref<platform::GameObject>> objects;
    std::vector<platform::Ref<RackSequencePlacer>> racks; // whose goods count towards a shelving task
    std::string saveKey = "TaskReward";
    bool earned = false;

    void Start() override;
    void Update() override;

private:
    // Whether the chain has completed the task at afterTask in its current pass.
    bool ChainHasEarned() const;
    // Reports goods on the racks that the chain's current shelving task has not counted yet.
    void CountGoodsOnRacks();
    void Earn();
    void ShowObjects(bool shown);
};

} // namespace game
