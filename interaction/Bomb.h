#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

#include <memory>

namespace platform {
class AudioSource;
class GameObject;
class Rigidbody;
struct Template;
} // namespace platform

namespace game {

// A bomb, tagged "Bomb". It rests frozen (kinematic) where it was placed until the interaction
// detector picks it up. Once thrown its fuse burns for blastDelay seconds; the blast pushes every
// body within blastRadius metres, destroys every object tagged "Item" or "Bomb" there, and shows
// blastEffect; destroyDelayAfterBlast seconds later the effect and the bomb are removed. Zadizu is
// pushed like any other body but never hurt. A bomb dropped without a throw never goes off.
class Bomb : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    float throwForce = 20; // impulse, N s
    float blastDelay = 2;  // seconds
    float destroyDelayAfterBlast = 2;
    float blastRadius = 0.6f; // metres
    float blastForce = 500;
    std::shared_ptr<const platform::Template> blastEffect;
    platform::Ref<platform::AudioSource> BlastSound;
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<platform::GameObject> effectInstance;

    void Awake() override;
    void OnDestroy() override;

    void PickUp(platform::Ref<platform::GameObject> holdPosition);
    void Throw(platform::Vec3 direction);

    bool fuseBurning() const { return fuseLit; }

private:
    platform::Routine BlastSequence();
    void Blast();
    bool fuseLit = false;
};

} // namespace game
