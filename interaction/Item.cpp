#include "interaction/Item.h"

#include "gameplay/GameManager.h"
#include "gameplay/Hunter.h"
#include "interaction/BreakSettler.h"
#include "platform/audio/audio_source.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

#include <glm/glm.hpp>

#include <vector>

namespace game {

namespace {

constexpr float MIN_DIRECTION = 0.00001f;
// Fastest spin a broken-off piece starts with, rad/s.
constexpr float MAX_PIECE_SPIN = 7;

platform::Vec3 NormalisedOrZero(const platform::Vec3& v) {
    const float length = glm::length(v);
    return length < MIN_DIRECTION ? platform::Vec3{0, 0, 0} : v / length;
}

void PlayDropSound(platform::World& world) {
    if (GameManager* gm = GameManager::Instance(world)) gm->ItemDropSound();
}

} // namespace

void Item::Awake() {
    rb = GetComponent<platform::Rigidbody>();
}

void Item::SetHeldState(bool value) {
    isHeld = value;
}

void Item::AlertZadizu(platform::World& world, const platform::Vec3& position) {
    Hunter* zadizu = Hunter::Of(world);
    if (zadizu && zadizu->CanHearNoises()) zadizu->OnSoundHeard(position);
}

void Item::OnCollisionEnter(const platform::Collision& collision) {
    // A broken item waits for its removal at the end of the frame; it is deaf until then.
    if (isHeld || broken) return;
    const float speed = glm::length(collision.relativeVelocity);

    if (collision.gameObject && collision.gameObject->CompareTag(playerTag)) {
        platform::Rigidbody* body = rb.Get();
        if (body && !body->isKinematic) {
            platform::Vec3 away =
                NormalisedOrZero(transform().position() - collision.gameObject->transform().position());
            away.y = 0.15f;
            body->AddForce(glm::normalize(away) * playerPushForce, platform::ForceMode::Impulse);
        }
        if (speed >= playerCollisionNoiseThreshold) MakeNoise(collision);
    }
    if (speed >= noiseThreshold) MakeNoise(collision);
    if (IsBreakable && speed >= breakThreshold) BreakItem();
}

void Item::MakeNoise(const platform::Collision& collision) {
    const float now = world().time().time();
    if (!(now - lastSoundTime > soundCooldown)) return;
    lastSoundTime = now;
    PlayDropSound(world());
    AlertZadizu(world(), collision.contacts.empty() ? transform().position() : collision.contacts[0].point);
}

void Item::BreakItem() {
    if (!IsBreakable || broken) return;
    broken = true;

    // The settler stays on the object after this behaviour is gone and freezes the pieces.
    BreakSettler* settler = GetComponent<BreakSettler>();
    if (!settler) settler = &gameObject().AddComponent<BreakSettler>();
    std::vector<platform::Rigidbody*> bodies;
    gameObject().GetComponentsInChildren(bodies);
    platform::Random& random = world().random;
    for (platform::Rigidbody* body : bodies) {
        if (!body->enabled()) continue;
        // A loose piece must not ride on the item's own body: two simulated bodies in one
        // hierarchy drag each other about. Pieces move up beside the item, where they were.
        if (&body->gameObject() != &gameObject()) body->gameObject().SetParent(gameObject().parent(), true);
        body->SetKinematic(false);
        const platform::Vec3 direction = NormalisedOrZero(random.insideUnitSphere());
        body->AddForce(direction * random.Range(2.0f, 6.0f), platform::ForceMode::Impulse);
        body->AddTorque(random.insideUnitSphere() * random.Range(1.0f, 5.0f), platform::ForceMode::Impulse);
        // Small pieces have little inertia: an unbounded spin would throw them through the room.
        const platform::Vec3 spin = body->angularVelocity();
        if (glm::length(spin) > MAX_PIECE_SPIN) body->SetAngularVelocity(glm::normalize(spin) * MAX_PIECE_SPIN);
        settler->Settle(body);
    }
    if (platform::AudioSource* source = breakSound.Get()) source->Play();
    AlertZadizu(world(), transform().position());
    PlayDropSound(world());
    world().Destroy(*this);
}

void Item::Describe(platform::TypeRegistry& registry) {
    registry.Register<Item>("Item")
        .Field("breakSound", &Item::breakSound)
        .Field("IsBreakable", &Item::IsBreakable)
        .Field("breakThreshold", &Item::breakThreshold)
        .Field("noiseThreshold", &Item::noiseThreshold)
        .Field("soundCooldown", &Item::soundCooldown)
        .Field("playerPushForce", &Item::playerPushForce)
        .Field("playerCollisionNoiseThreshold", &Item::playerCollisionNoiseThreshold)
        .Field("playerTag", &Item::playerTag)
        .Field("isHeld", &Item::isHeld)
        .Field("lastSoundTime", &Item::lastSoundTime)
        .Field("rb", &Item::rb)
        .Method("SetHeldState", &Item::SetHeldState)
        .Method("BreakItem", &Item::BreakItem);
}

} // namespace game
