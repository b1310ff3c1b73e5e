/*
 * Keeps a floor item's taken mark in the settings store: MarkTaken writes 1 under the item's key,
 * and Start reads it back and deactivates the object.
 */
#include "interaction/WorldItemSaveID.h"

#include "interaction/Item.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/store/settings_store.h"

namespace game {

void WorldItemSaveID::Start() {
    if (uniqueId.empty()) return;
    platform::SettingsStore* store = world().Get<platform::SettingsStore>();
    if (store && store->GetInt(TakenKey(), 0) == 1) gameObject().SetActive(false);
}

void WorldItemSaveID::MarkTaken() {
    // Without this check, items with no id would share one key, and taking one would mark them
    // all.
    if (uniqueId.empty()) return;
    platform::SettingsStore* store = world().Get<platform::SettingsStore>();
    if (!store) return;
    store->SetInt(TakenKey(), 1);
    (void)store->Save(); // a failed save logs and is retried by the next one
}

void WorldItemSaveID::Describe(platform::TypeRegistry& registry) {
    registry.Register<WorldItemSaveID>("WorldItemSaveID")
        .Field("uniqueId", &WorldItemSaveID::uniqueId)
        .Method("MarkTaken", &WorldItemSaveID::MarkTaken);
}

} // namespace game
