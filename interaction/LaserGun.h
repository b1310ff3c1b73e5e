#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

#include <memory>

namespace platform {
class AudioSource;
class GameObject;
class LineRenderer;
struct Template;
} // namespace platform

namespace game {

// The player's laser gun. While the fire button is held it shoots every laserDuration seconds
// along the centre of the main camera's view: each shot draws the beam from firePoint to what
// it hit (or laserRange ahead), restarts the shot sound, spawns the impact effect facing out of
// the surface and deals damageAmount to a live Zadizu under the crosshair. Each press starts its
// own firing routine; a press shorter than one interval still fires one shot. The camera,
// firePoint and laserLine are required. Metres and seconds.
class LaserGun : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<platform::GameObject> firePoint;
    platform::Ref<platform::LineRenderer> laserLine;
    platform::Ref<platform::AudioSource> shootSound;
    std::shared_ptr<const platform::Template> impactEffect;
    float laserRange = 100;
    float laserDuration = 0.05f;
    int damageAmount = 10;
    bool isFiring = false;

    void OnShootButtonDown();
    void OnShootButtonUp();

    void FireLaser();
    void ShowLaser(platform::Vec3 start, platform::Vec3 end);

    platform::Routine FireLaserContinuously();
    platform::Routine DisableLaser();
    platform::Routine DestroyImpactEffect(platform::Ref<platform::GameObject> effect, float delay);

private:
    bool warnedMissingParts = false;
};

} // namespace game
