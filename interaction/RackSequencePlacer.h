#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class GameObject;
class Rigidbody;
struct Template;
} // namespace platform

namespace game {

// A rack with a fixed row of slots, filled in order by the player's put button. Each filled slot
// is saved as the type id (RackItemID) of its item under rackSaveKey + "_slot_" + index, and a
// floor item with a WorldItemSaveID is marked taken, so both survive a restart. At start the rack
// rebuilds its saved items from the itemPrefabs template with the same type id. Missing slot
// points are skipped. rackSaveKey must differ between racks, or they overwrite each other.
class RackSequencePlacer : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    std::vector<platform::Ref<platform::GameObject>> slotPoints;
    std::string rackSaveKey = "Rack_1";
    std::vector<std::shared_ptr<const platform::Template>> itemPrefabs;
    std::vector<bool> occupied;

    void Awake() override;
    void Start() override;

    bool HasEmptySlot() const;
    bool PlaceNext(platform::Ref<platform::Rigidbody> body);
    void SaveSlot(int slotIndex, platform::Ref<platform::Rigidbody> body);
    void LoadRack();
    std::shared_ptr<const platform::Template> FindPrefabById(std::string_view typeId) const;
    void ClearSavedRack();

    std::string SlotKey(int slotIndex) const { return rackSaveKey + "_slot_" + std::to_string(slotIndex); }

private:
    // occupied as many flags as there are slots, whatever the scene wrote into it.
    void FitFlags();
};

} // namespace game
