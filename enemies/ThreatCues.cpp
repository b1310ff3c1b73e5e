#include "enemies/ThreatCues.h"

#include "enemies/Zadizu.h"
#include "gameplay/SoundCaptions.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float MOVING_SPEED = 0.1f; // m/s: slower, her steps are not heard

void Loop(platform::AudioSource* source, float volume) {
    if (!source) return;
    source->volume = volume;
    if (volume > 0 && !source->isPlaying()) source->Play();
    if (volume <= 0 && source->isPlaying()) source->Stop();
}

} // namespace

void ThreatCues::Start() {
    Silence();
}

void ThreatCues::OnDisable() {
    Silence();
}

Zadizu* ThreatCues::Target() const {
    if (Zadizu* set = zadizu.Get()) return set;
    return Zadizu::Instance(world());
}

void ThreatCues::Silence() {
    Loop(steps.Get(), 0);
    Loop(breath.Get(), 0);
    Loop(heartbeat.Get(), 0);
    heartbeatOn = false;
}

void ThreatCues::Update() {
    Zadizu* her = Target();
    const bool present = her && her->isActiveAndEnabled() && her->isAlive && !her->standingDown;
    if (her != followed.Get()) {
        // A new night's Zadizu: her own sources, her chase and attack from scratch.
        Silence();
        followed = her;
        steps.Reset();
        breath.Reset();
        if (her) {
            if (platform::GameObject* o = her->gameObject().FindChild(stepsChild))
                steps = o->GetComponent<platform::AudioSource>();
            if (platform::GameObject* o = her->gameObject().FindChild(breathChild))
                breath = o->GetComponent<platform::AudioSource>();
        }
        wasChasing = wasAttacking = stepsInRange = hadDistance = false;
        closingSpeed = 0;
    }
    if (!present) {
        Silence();
        wasChasing = wasAttacking = stepsInRange = hadDistance = false;
        closingSpeed = 0;
        return;
    }
    const platform::Vec3 self = transform().position();
    const platform::Vec3 at = her->transform().position();
    const float last = distanceToHer;
    distanceToHer = std::hypot(at.x - self.x, at.z - self.z);
    const float dt = world().time().deltaTime();
    if (hadDistance && dt > 0) closingSpeed += ((last - distanceToHer) / dt - closingSpeed) * std::min(1.0f, dt * 8);
    hadDistance = true;
    const float nearness = std::clamp(1.0f - distanceToHer / std::max(hearingDistance, 0.01f), 0.0f, 1.0f);
    const float volume = nearness > 0 ? farVolume + (nearVolume - farVolume) * nearness : 0.0f;

    const platform::NavMeshAgent* agent = her->agent.Get();
    const bool moving =
        agent && agent->enabled() && !agent->isStopped() && glm::length(agent->velocity()) > MOVING_SPEED;
    Loop(steps.Get(), moving ? volume : 0.0f);
    Loop(breath.Get(), volume);

    const float now = world().time().time();
    if (closingSpeed > 0.5f && distanceToHer < hearingDistance &&
        (distanceToHer - her->catchDistance) / closingSpeed <= warningSeconds)
        heartbeatUntil = now + 1.0f;
    // A metre of slack before it stops, so a heartbeat at the edge does not flicker on and off.
    heartbeatOn =
        distanceToHer <= her->detectionRadius + heartbeatMargin + (heartbeatOn ? 1.0f : 0.0f) || now < heartbeatUntil;
    if (platform::AudioSource* beat = heartbeat.Get()) {
        beat->pitch =
            1.0f + 0.5f * std::clamp(1.0f - distanceToHer / std::max(her->detectionRadius, 0.01f), 0.0f, 1.0f);
        Loop(beat, heartbeatOn ? 0.6f + 0.4f * nearness : 0.0f);
    }

    const bool inRange = nearness > 0 && moving;
    if (inRange && (!stepsInRange || now >= nextStepsCaption)) {
        SoundCaptions::Report(world(), "Her steps", at);
        nextStepsCaption = now + captionInterval;
    }
    stepsInRange = inRange;

    const bool chasing = her->isChasing && her->currentState == AIState::Chase;
    if (chasing && !wasChasing) {
        if (platform::AudioSource* sting = chaseSting.Get()) sting->Play();
        SoundCaptions::Report(world(), "She is coming for you", at);
    }
    wasChasing = chasing;
    if (her->isAttacking && !wasAttacking)
        if (platform::AudioSource* sting = attackSting.Get()) sting->Play();
    wasAttacking = her->isAttacking;
}

void ThreatCues::Describe(platform::TypeRegistry& registry) {
    using T = ThreatCues;
    registry.Register<T>("ThreatCues")
        .Field("zadizu", &T::zadizu)
        .Field("stepsChild", &T::stepsChild)
        .Field("breathChild", &T::breathChild)
        .Field("chaseSting", &T::chaseSting)
        .Field("attackSting", &T::attackSting)
        .Field("heartbeat", &T::heartbeat)
        .Field("hearingDistance", &T::hearingDistance)
        .Field("farVolume", &T::farVolume)
        .Field("nearVolume", &T::nearVolume)
        .Field("heartbeatMargin", &T::heartbeatMargin)
        .Field("warningSeconds", &T::warningSeconds)
        .Field("closingSpeed", &T::closingSpeed)
        .Field("captionInterval", &T::captionInterval)
        .Field("distanceToHer", &T::distanceToHer)
        .Field("heartbeatOn", &T::heartbeatOn);
}

} // namespace game
