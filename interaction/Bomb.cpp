/*
 * Takes a throwable explosive from pick-up to clean-up. PickUp fixes it to a hold point with
 * physics off; Throw releases it, pushes it and lights the fuse by starting BlastSequence, which
 * waits, calls Blast, waits again and removes the bomb. The object has to outlast its own blast,
 * because the sequence runs as its routine and the effect is removed along with it.
 */
#include "interaction/Bomb.h"

#include "platform/audio/audio_source.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_description.h"

#include <glm/glm.hpp>

#include <vector>

namespace game {

void Bomb::Awake() {
    rb = GetComponent<platform::Rigidbody>();
    if (platform::Rigidbody* body = rb.Get()) body->SetKinematic(true);
}

void Bomb::OnDestroy() {
    // The effect belongs to this bomb's blast: it never outlives the bomb, whichever way the bomb
    // goes (its own blast, another bomb's blast, the scene ending).
    if (platform::GameObject* effect = effectInstance.Get()) world().Destroy(*effect);
}

// Freezing the body keeps physics from pulling the bomb off the hold point. A fuse already lit
// keeps burning, since nothing here touches fuseLit or the routine.
void Bomb::PickUp(platform::Ref<platform::GameObject> holdPosition) {
    if (platform::Rigidbody* body = rb.Get()) body->SetKinematic(true);
    platform::GameObject* hold = holdPosition.Get();
    if (!hold) return;
    gameObject().SetParent(hold, true);
    // A zero local position and the identity rotation (w comes first) put the bomb exactly on the
    // hold point, whatever pose it had before.
    transform().SetLocalPosition({0, 0, 0});
    transform().SetLocalRotation(platform::Quat{1, 0, 0, 0});
}

void Bomb::Throw(platform::Vec3 direction) {
    gameObject().SetParent(nullptr, true);
    if (platform::Rigidbody* body = rb.Get()) {
        // Has to precede AddForce, because a kinematic body does not respond to forces.
        body->SetKinematic(false);
        const float length = glm::length(direction);
        // Only the direction counts, not its length: (0, 0, 5) becomes (0, 0, 1) and, with
        // throwForce 20, an impulse of 20 along z. A near-zero vector would divide by about 0, so
        // the bomb then just drops, with its fuse lit all the same.
        if (length >= 0.00001f) body->AddForce(direction / length * throwForce, platform::ForceMode::Impulse);
    }
    if (fuseLit) return; // one blast per bomb, however often it is thrown
    fuseLit = true;
    StartRoutine(BlastSequence());
}

// With the default delays the blast comes 2 s after the first throw and the removal 2 s after
// that.
platform::Routine Bomb::BlastSequence() {
    co_await platform::WaitSeconds(blastDelay);
    Blast();
    co_await platform::WaitSeconds(destroyDelayAfterBlast);
    if (platform::GameObject* effect = effectInstance.Get()) world().Destroy(*effect);
    world().Destroy(gameObject());
}

void Bomb::Blast() {
    const platform::Vec3 centre = transform().position();
    if (blastEffect) {
        effectInstance = platform::Instantiate(world(), *blastEffect, nullptr, centre, platform::Quat{1, 0, 0, 0});
        if (platform::AudioSource* sound = BlastSound.Get()) sound->Play();
    }
    platform::Physics* physics = world().Get<platform::Physics>();
    if (!physics) return;
    // The overlap buffer is reused by the next query; copy what the pushes and destroys need.
    std::vector<platform::Ref<platform::Collider>> caught;
    for (platform::Collider* c : physics->OverlapSphere(centre, blastRadius))
        caught.emplace_back(c);
    for (const auto& ref : caught) {
        // Looked up again on each turn, since an earlier turn may have destroyed the object this
        // collider belongs to.
        platform::Collider* collider = ref.Get();
        if (!collider) continue;
        platform::GameObject& object = collider->gameObject();
        platform::Rigidbody* body = object.GetComponent<platform::Rigidbody>();
        // The push comes before the tag test, so it reaches untagged bodies too, Zadizu's among
        // them. The bomb's own body is left out.
        if (body && body != rb.Get()) body->AddExplosionForce(blastForce, centre, blastRadius);
        // The bomb's own object stays until the clean-up, so the effect is removed with it.
        if (&object == &gameObject()) continue;
        // Another bomb caught here is removed without going off: its OnDestroy clears its effect
        // but does not call Blast.
        if (object.CompareTag("Item") || object.CompareTag("Bomb")) world().Destroy(object);
    }
}

void Bomb::Describe(platform::TypeRegistry& registry) {
    registry.Register<Bomb>("Bomb")
        .Field("throwForce", &Bomb::throwForce)
        .Field("blastDelay", &Bomb::blastDelay)
        .Field("destroyDelayAfterBlast", &Bomb::destroyDelayAfterBlast)
        .Field("blastRadius", &Bomb::blastRadius)
        .Field("blastForce", &Bomb::blastForce)
        .Field("blastEffect", &Bomb::blastEffect)
        .Field("BlastSound", &Bomb::BlastSound)
        .Field("rb", &Bomb::rb)
        .Field("effectInstance", &Bomb::effectInstance)
        .Property<bool>(
            "fuseBurning", [](const Bomb& b) { return b.fuseBurning(); }, nullptr)
        .Method("PickUp", &Bomb::PickUp)
        .Method("Throw", &Bomb::Throw);
}

} // namespace game
