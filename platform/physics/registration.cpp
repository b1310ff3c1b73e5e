/*
 * Fills the type registry with the rigid body component and the four collider types; finding
 * Rigidbody counts as proof that the whole set is already there.
 */
#include "platform/physics/registration.h"

#include "platform/core/reflection.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace platform {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<Rigidbody>()) return;
    Rigidbody::Describe(registry);
    BoxCollider::Describe(registry);
    SphereCollider::Describe(registry);
    CapsuleCollider::Describe(registry);
    MeshCollider::Describe(registry);
}

} // namespace platform
