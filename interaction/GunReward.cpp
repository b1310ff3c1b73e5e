#include "interaction/GunReward.h"

#include "ads/AdRequests.h"
#include "gameplay/TaskManager.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/store/settings_store.h"

namespace game {

void GunReward::Start() {
    const platform::SettingsStore* store = world().Get<platform::SettingsStore>();
    // With no store, or no saved value, the reward counts as not yet given and stays in the level.
    if (store && store->GetInt(SAVE_KEY, 0) == 1) {
        GiveGun();
        isRewardGiven = true;
        gameObject().SetActive(false);
    }
}

void GunReward::OnTriggerEnter(platform::Collider& other) {
    if (isRewardGiven || !other.gameObject().CompareTag(playerTag)) return;
    RequestRewardSlot(world(), AdSlots::Gun); // the gun comes either way
    GiveGun();
    if (platform::SettingsStore* store = world().Get<platform::SettingsStore>()) {
        store->SetInt(SAVE_KEY, 1);
        (void)store->Save(); // a failed save logs and is retried with the next one
    }
    isRewardGiven = true;
    world().Destroy(gameObject());
}

void GunReward::GiveGun() {
    for (const auto& gun : allPlayerGuns)
        if (platform::GameObject* g = gun.Get()) g->SetActive(false);
    if (platform::GameObject* gun = gunToGive.Get()) gun->SetActive(true);
    if (TaskManager* tasks = TaskManager::Instance(world())) tasks->OnGunPicked();
}

void GunReward::Describe(platform::TypeRegistry& registry) {
    registry.Register<GunReward>("GunReward")
        .Field("gunToGive", &GunReward::gunToGive)
        .Field("allPlayerGuns", &GunReward::allPlayerGuns)
        .Field("playerTag", &GunReward::playerTag)
        .Field("isRewardGiven", &GunReward::isRewardGiven)
        .Method("GiveGun", &GunReward::GiveGun);
}

} // namespace game
