#include "interaction/GunPickup.h"

#include "gameplay/TaskManager.h"
#include "interaction/PlayerDetection.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/physics/collider.h"

namespace game {

void GunPickup::OnTriggerEnter(platform::Collider& other) {
    if (picked || !other.GetComponentInParent<PlayerDetection>()) return;
    picked = true;
    if (platform::GameObject* gun = gunUIOrWeapon.Get()) gun->SetActive(true);
    if (TaskManager* tasks = TaskManager::Instance(world())) tasks->OnGunPicked();
    gameObject().SetActive(false);
}

void GunPickup::Describe(platform::TypeRegistry& registry) {
    registry.Register<GunPickup>("GunPickup")
        .Field("gunUIOrWeapon", &GunPickup::gunUIOrWeapon)
        .Field("picked", &GunPickup::picked);
}

} // namespace game
