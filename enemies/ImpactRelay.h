#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

#include <string>
#include <vector>

namespace platform {
struct Collision;
}

namespace game {

// Scene glue on an enemy's body that tells the level when goods thrown at it land: a solid
// collision with an object carrying one of `tags`, at `minSpeed` or faster, fires `onHit` (a hit
// goal's RegisterHit, a ghost's TakeDamage). One throw often touches a body twice as it bounces,
// so hits closer together than `cooldown` count once.
class ImpactRelay : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    std::vector<std::string> tags{"Item", "Bomb"};
    float minSpeed = 5.0f; // m/s of relative collision speed
    float cooldown = 0.5f; // seconds of game time
    platform::Event<> onHit;
    int hits = 0; // hits reported so far

    void OnCollisionEnter(const platform::Collision& collision) override;

private:
    float lastHitTime = -1e9f;
};

} // namespace game
