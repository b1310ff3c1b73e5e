/*
 * Filters collisions by tag, then speed, then time since the last counted hit, and reports those
 * that pass through onHit.
 */
#include "enemies/ImpactRelay.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/physics/collision.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace game {

void ImpactRelay::OnCollisionEnter(const platform::Collision& collision) {
    const platform::GameObject* other = collision.gameObject;
    if (!other) return;
    if (std::none_of(tags.begin(), tags.end(), [other](const std::string& t) { return other->CompareTag(t); })) return;
    if (glm::length(collision.relativeVelocity) < minSpeed) return;
    const float now = world().time().time();
    // With a cooldown of 0.5 and a hit at 10.0 s, a contact at 10.3 s is dropped. Dropped contacts
    // do not move lastHitTime, so one at 10.6 s counts.
    if (now - lastHitTime < cooldown) return;
    lastHitTime = now;
    ++hits;
    onHit.Invoke();
}

void ImpactRelay::Describe(platform::TypeRegistry& registry) {
    registry.Register<ImpactRelay>("ImpactRelay")
        .Field("tags", &ImpactRelay::tags)
        .Field("minSpeed", &ImpactRelay::minSpeed)
        .Field("cooldown", &ImpactRelay::cooldown)
        .Field("onHit", &ImpactRelay::onHit)
        .Field("hits", &ImpactRelay::hits);
}

} // namespace game
