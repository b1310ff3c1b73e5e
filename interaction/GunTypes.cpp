/*
 * Registers the gun components in one call, giving the registry the names under which their fields
 * and operations can be reached. A repeated call does nothing.
 */
#include "interaction/GunTypes.h"

#include "interaction/GunPickup.h"
#include "interaction/GunReward.h"
#include "interaction/LaserGun.h"
#include "platform/audio/audio_source.h"
#include "platform/core/reflection.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/scene_description.h"

namespace game {

void RegisterGunTypes(platform::TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<LaserGun>()) return;
    // The check above looks for LaserGun alone and stands for all the types registered here, so
    // LaserGun has to stay in this function.
    registry.Register<LaserGun>("LaserGun")
        .Field("firePoint", &LaserGun::firePoint)
        .Field("laserLine", &LaserGun::laserLine)
        .Field("shootSound", &LaserGun::shootSound)
        .Field("impactEffect", &LaserGun::impactEffect)
        .Field("laserRange", &LaserGun::laserRange)
        .Field("laserDuration", &LaserGun::laserDuration)
        .Field("damageAmount", &LaserGun::damageAmount)
        .Field("isFiring", &LaserGun::isFiring)
        .Method("OnShootButtonDown", &LaserGun::OnShootButtonDown)
        .Method("OnShootButtonUp", &LaserGun::OnShootButtonUp)
        .Method("FireLaser", &LaserGun::FireLaser);

    // Same names as in GunPickup::Describe; a field added to one list is missing from the other
    // until it is added there too.
    registry.Register<GunPickup>("GunPickup")
        .Field("gunUIOrWeapon", &GunPickup::gunUIOrWeapon)
        .Field("picked", &GunPickup::picked);

    // Calling GiveGun by name hands over the gun without saving it or setting isRewardGiven.
    registry.Register<GunReward>("GunReward")
        .Field("gunToGive", &GunReward::gunToGive)
        .Field("allPlayerGuns", &GunReward::allPlayerGuns)
        .Field("playerTag", &GunReward::playerTag)
        .Field("isRewardGiven", &GunReward::isRewardGiven)
        .Method("GiveGun", &GunReward::GiveGun);
}

} // namespace game
