#include "interaction/LaserGun.h"

#include "gameplay/GameManager.h"
#include "gameplay/Hunter.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_system.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_description.h"

namespace game {

namespace {
constexpr float IMPACT_EFFECT_LIFETIME = 0.01f; // s
}

void LaserGun::OnShootButtonDown() {
    if (GameManager::PlayerActionsOff(world())) return;
    isFiring = true;
    StartRoutine(FireLaserContinuously());
}

void LaserGun::OnShootButtonUp() {
    isFiring = false;
}

platform::Routine LaserGun::FireLaserContinuously() {
    // With the default laserDuration of 0.05 s one routine fires at most 20 shots a second, or 200
    // damage at 10 a shot.
    while (isFiring) {
        FireLaser();
        co_await platform::WaitSeconds(laserDuration);
    }
}

void LaserGun::FireLaser() {
    if (GameManager::PlayerActionsOff(world())) return;
    const platform::Camera* camera = platform::Camera::main(world());
    if (!camera || !firePoint || !laserLine) {
        if (!warnedMissingParts)
            world().log.Warning("LaserGun \"" + gameObject().name() +
                                "\": needs a main camera, a firePoint and a laserLine to fire");
        warnedMissingParts = true;
        return;
    }
    const platform::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f});
    platform::Vec3 end = ray.origin + ray.direction * laserRange;
    platform::RaycastHit hit;
    platform::Physics* physics = world().Get<platform::Physics>();
    if (physics && physics->Raycast(ray.origin, ray.direction, hit, laserRange)) {
        end = hit.point;
        if (hit.collider && hit.collider->CompareTag("Enemy"))
            if (Hunter* zadizu = hit.collider->GetComponent<Hunter>(); zadizu && zadizu->IsAlive())
                zadizu->TakeDamage(damageAmount);
        if (impactEffect) {
            const platform::Quat facing = platform::LookRotation(hit.normal);
            if (platform::GameObject* effect =
                    platform::Instantiate(world(), *impactEffect, nullptr, hit.point, facing))
                StartRoutine(DestroyImpactEffect(effect, IMPACT_EFFECT_LIFETIME));
        }
    }
    if (platform::AudioSource* sound = shootSound.Get()) {
        sound->Stop();
        sound->Play();
    }
    ShowLaser(firePoint->transform().position(), end);
}

void LaserGun::ShowLaser(platform::Vec3 start, platform::Vec3 end) {
    platform::LineRenderer* line = laserLine.Get();
    if (!line) return;
    // Both ends are set before the line is enabled, so a beam that was off appears in its new
    // place at once.
    line->SetPosition(0, start);
    line->SetPosition(1, end);
    line->SetEnabled(true);
    StartRoutine(DisableLaser());
}

platform::Routine LaserGun::DisableLaser() {
    co_await platform::WaitSeconds(laserDuration);
    if (platform::LineRenderer* line = laserLine.Get()) line->SetEnabled(false);
}

// Takes a Ref, not a pointer: the effect may be removed by other code during the wait, and Get is
// asked again afterwards.
platform::Routine LaserGun::DestroyImpactEffect(platform::Ref<platform::GameObject> effect, float delay) {
    co_await platform::WaitSeconds(delay);
    if (platform::GameObject* o = effect.Get()) world().Destroy(*o);
}

void LaserGun::Describe(platform::TypeRegistry& registry) {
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
}

} // namespace game
