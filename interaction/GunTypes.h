#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

// Registers the laser gun and the gun pickups (LaserGun, GunPickup, GunReward).
void RegisterGunTypes(platform::TypeRegistry& registry);

} // namespace game
