/*
 * Fills a row of slots, keeps the filled ones in the settings store and rebuilds them at start.
 * Awake clears the occupied flags before Start runs LoadRack, which sets them again for the items
 * it restores. PlaceNext takes the first free slot, attaches and freezes the body, then hands it
 * to SaveSlot. Slot points, flags and store keys are matched by index alone, so reordering
 * slotPoints moves saved items to other places.
 */
#include "interaction/RackSequencePlacer.h"

#include "interaction/RackItemID.h"
#include "interaction/WorldItemSaveID.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_description.h"
#include "platform/store/settings_store.h"

namespace game {

namespace {

// The local pose is set after the parent changes, so the object lands exactly on the point,
// whatever pose SetParent kept. Its local scale becomes 1, so it takes on the point's scale.
void AttachTo(platform::GameObject& object, platform::GameObject& point) {
    object.SetParent(&point, true);
    object.transform().SetLocalPosition({0, 0, 0});
    object.transform().SetLocalRotation(platform::Quat{1, 0, 0, 0});
    object.transform().SetLocalScale({1, 1, 1});
}

// The type id a template's root object carries in its RackItemID, or null.
const std::string* TemplateItemId(const platform::TypeRegistry& types, const platform::Template& tmpl) {
    const platform::TypeInfo* type = types.Find<RackItemID>();
    if (!type) return nullptr;
    const platform::DescComponent* c = tmpl.root.FindComponent(type, nullptr);
    if (!c) return nullptr;
    // The result points into the template's own data, so it is valid only while the template
    // lives.
    for (const auto& f : c->fields)
        if (f.name == "itemId" && f.value.is_string()) return f.value.get_ptr<const std::string*>();
    static const std::string none;
    return &none; // a RackItemID left at its default, empty id
}

} // namespace

void RackSequencePlacer::Awake() {
    occupied.assign(slotPoints.size(), false);
    if (slotPoints.empty()) world().log.Warning("Rack \"" + gameObject().Path() + "\" has no slots");
    for (std::size_t i = 0; i < slotPoints.size(); ++i)
        if (!slotPoints[i])
            world().log.Warning("Rack \"" + gameObject().Path() + "\": slot point " + std::to_string(i) +
                                " is missing; that slot is skipped");
}

void RackSequencePlacer::Start() {
    LoadRack();
}

void RackSequencePlacer::FitFlags() {
    // Flags already there are kept: 3 flags for 5 slots grow to 5, with the last two free.
    if (occupied.size() != slotPoints.size()) occupied.resize(slotPoints.size(), false);
}

bool RackSequencePlacer::HasEmptySlot() const {
    // A const method can't call FitFlags, so a slot past the end of occupied counts as free. With
    // one flag, set, and three slots, slot 1 is the first candidate.
    for (std::size_t i = 0; i < slotPoints.size(); ++i)
        if ((i >= occupied.size() || !occupied[i]) && slotPoints[i]) return true;
    return false;
}

// True means the item stands in a slot, not that it was saved: SaveSlot gives up on an item
// without a type id.
bool RackSequencePlacer::PlaceNext(platform::Ref<platform::Rigidbody> body) {
    platform::Rigidbody* rb = body.Get();
    if (!rb) return false;
    FitFlags();
    for (std::size_t i = 0; i < slotPoints.size(); ++i) {
        platform::GameObject* point = slotPoints[i].Get();
        if (occupied[i] || !point) continue;
        occupied[i] = true;
        AttachTo(rb->gameObject(), *point);
        rb->SetKinematic(true);
        SaveSlot(static_cast<int>(i), body);
        return true;
    }
    return false;
}

void RackSequencePlacer::SaveSlot(int slotIndex, platform::Ref<platform::Rigidbody> body) {
    platform::Rigidbody* rb = body.Get();
    const RackItemID* typeId = rb ? rb->gameObject().GetComponent<RackItemID>() : nullptr;
    // A null body ends here too, because typeId is then null; below this check rb is valid.
    if (!typeId || typeId->itemId.empty()) {
        world().log.Warning("RackItemID missing on item. Can't save this item.");
        return;
    }
    platform::SettingsStore* store = world().Get<platform::SettingsStore>();
    if (!store) return;
    // The slot is written before the floor item is marked, because MarkTaken saves the store
    // itself and that save should come after both changes.
    store->SetString(SlotKey(slotIndex), typeId->itemId);
    if (WorldItemSaveID* saveId = rb->gameObject().GetComponent<WorldItemSaveID>()) saveId->MarkTaken();
    (void)store->Save(); // a failed save logs and is retried by the next one
}

// Expects a rack with no items on it: occupied is not consulted before a copy is built.
void RackSequencePlacer::LoadRack() {
    FitFlags();
    platform::SettingsStore* store = world().Get<platform::SettingsStore>();
    if (!store) return;
    for (std::size_t i = 0; i < slotPoints.size(); ++i) {
        const std::string savedId = store->GetString(SlotKey(static_cast<int>(i)), "");
        if (savedId.empty()) continue;
        std::shared_ptr<const platform::Template> prefab = FindPrefabById(savedId);
        if (!prefab) {
            world().log.Warning("No prefab found for savedId: " + savedId);
            continue;
        }
        platform::GameObject* point = slotPoints[i].Get();
        if (!point) continue; // the slot stays free; its key stays in the store
        platform::GameObject* copy = platform::Instantiate(world(), *prefab, point, point->transform().position(),
                                                           point->transform().rotation());
        if (!copy) continue;
        AttachTo(*copy, *point);
        if (auto* rb = copy->GetComponent<platform::Rigidbody>()) rb->SetKinematic(true);
        // PlaceNext leaves the collider alone; a restored copy has the one on its root switched
        // off.
        if (auto* c = copy->GetComponent<platform::Collider>()) c->SetEnabled(false);
        // Set only once the copy exists, so a failed restore leaves the slot free for PlaceNext.
        occupied[i] = true;
    }
}

std::shared_ptr<const platform::Template> RackSequencePlacer::FindPrefabById(std::string_view typeId) const {
    for (const auto& prefab : itemPrefabs) {
        if (!prefab) continue;
        const std::string* itemId = TemplateItemId(world().types, *prefab);
        // The first match wins, so type ids should be unique within itemPrefabs.
        if (itemId && *itemId == typeId) return prefab;
    }
    return nullptr;
}

// Only the store keys go; the objects on the rack, the occupied flags and the taken marks of floor
// items stay.
void RackSequencePlacer::ClearSavedRack() {
    platform::SettingsStore* store = world().Get<platform::SettingsStore>();
    if (!store) return;
    for (std::size_t i = 0; i < slotPoints.size(); ++i)
        store->Delete(SlotKey(static_cast<int>(i)));
    (void)store->Save();
}

void RackSequencePlacer::Describe(platform::TypeRegistry& registry) {
    using R = RackSequencePlacer;
    registry.Register<R>("RackSequencePlacer")
        .Field("slotPoints", &R::slotPoints)
        .Field("rackSaveKey", &R::rackSaveKey)
        .Field("itemPrefabs", &R::itemPrefabs)
        .Field("occupied", &R::occupied)
        .Property<bool>(
            "HasEmptySlot", [](const R& r) { return r.HasEmptySlot(); }, nullptr)
        .Method("PlaceNext", &R::PlaceNext)
        .Method("LoadRack", &R::LoadRack)
        .MethodJson("FindPrefabById", 1,
                    [](R& r, const platform::Json& j) -> platform::ValueResult {
                        if (!j.is_string()) return platform::MakeError("expected a type id");
                        (void)r.FindPrefabById(j.get<std::string>());
                        return {};
                    })
        .Method("ClearSavedRack", &R::ClearSavedRack);
}

} // namespace game
