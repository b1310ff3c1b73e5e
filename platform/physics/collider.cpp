/*
 * Turns collider components into shape descriptions and tells the world's Physics service when
 * they appear, change or go away. Enabling registers a collider and disabling unregisters it. The
 * setters store a value first and then call Refresh, which has Physics rebuild the shape; Physics
 * in turn calls back into the virtual Describe with the object's world scale. The static Describe
 * functions list the editable fields, and their size, centre and trigger writes take the same
 * store-then-refresh path.
 */
#include "platform/physics/collider.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

namespace platform {

// The walk starts at the collider's own object, so a body there wins over one on a parent. A
// disabled or inactive body is passed over and the search goes on upwards. Null means the collider
// is static.
Rigidbody* Collider::attachedRigidbody() const {
    for (GameObject* o = &gameObject(); o; o = o->parent()) {
        if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

void Collider::OnEnable() {
    if (Physics* p = world().Get<Physics>()) p->Register(*this);
}

void Collider::OnDisable() {
    if (Physics* p = world().Get<Physics>()) p->Unregister(*this);
}

void Collider::Refresh() {
    // While unregistered there is no shape to rebuild. The new values are not lost: the shape is
    // made from the fields as they stand when OnEnable registers the collider.
    if (!registered) return;
    if (Physics* p = world().Get<Physics>()) p->Rebuild(*this);
}

void Collider::SetTrigger(bool trigger) {
    isTrigger = trigger;
    Refresh();
}

void Collider::SetCenter(const Vec3& c) {
    center = c;
    Refresh();
}

namespace {
// Mirroring gives negative scale. Sizes take the magnitude while centres keep the sign: with x
// scale -2, a size of 1 becomes 2 and a centre of 0.5 becomes -1.
Vec3 AbsScale(const Vec3& s) {
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}
// NaN fails the comparison and infinity fails isfinite.
bool Positive(float v) {
    return v > 0 && std::isfinite(v);
}
} // namespace

// desc is filled in even when the result is false, because the caller still creates a shape from
// it and logs a warning. The check looks at the unscaled size.
bool BoxCollider::Describe(PhysicsColliderDesc& desc, const Vec3& scale) const {
    desc.shape = ColliderShape::Box;
    desc.size = size * AbsScale(scale);
    desc.centre = center * scale;
    return Positive(size.x) && Positive(size.y) && Positive(size.z);
}

bool SphereCollider::Describe(PhysicsColliderDesc& desc, const Vec3& scale) const {
    Vec3 s = AbsScale(scale);
    desc.shape = ColliderShape::Sphere;
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 under scale (1, 3, 2)
    // becomes 1.5.
    desc.radius = radius * std::max({s.x, s.y, s.z});
    desc.centre = center * scale;
    return Positive(radius);
}

bool CapsuleCollider::Describe(PhysicsColliderDesc& desc, const Vec3& scale) const {
    Vec3 s = AbsScale(scale);
    desc.shape = ColliderShape::Capsule;
    // The round section follows the wider of x and z, the length follows y: radius 0.5 and height
    // 2 under scale (2, 3, 1) become 1 and 6.
    desc.radius = radius * std::max(s.x, s.z);
    desc.height = height * s.y;
    desc.centre = center * scale;
    return Positive(radius) && Positive(height);
}

bool MeshCollider::Describe(PhysicsColliderDesc& desc, const Vec3& scale) const {
    desc.shape = ColliderShape::Mesh;
    desc.centre = center * scale;
    // Emptied before the early return so that a collider without a mesh keeps no vertices from an
    // earlier call. As a member, the buffer still exists after this returns, until the next
    // Describe on this collider refills it.
    scaled.clear();
    if (!mesh || mesh->indices.empty()) return false;
    scaled.reserve(mesh->positions.size());
    for (const Vec3& p : mesh->positions)
        scaled.push_back(p * scale);
    desc.vertices = scaled;
    desc.indices = mesh->indices;
    return true;
}

void BoxCollider::Describe(TypeRegistry& registry) {
    registry.Register<BoxCollider>("BoxCollider")
        .Property<Vec3>(
            "center", [](const BoxCollider& c) { return c.center; }, [](BoxCollider& c, Vec3 v) { c.SetCenter(v); })
        .Property<Vec3>(
            "size", [](const BoxCollider& c) { return c.size; },
            [](BoxCollider& c, Vec3 v) {
                // Stored before Refresh, since the rebuild reads size again through Describe.
                c.size = v;
                c.Refresh();
            })
        .Property<bool>(
            "isTrigger", [](const BoxCollider& c) { return c.isTrigger; },
            [](BoxCollider& c, bool v) { c.SetTrigger(v); })
        .Property<bool>(
            "enabled", [](const BoxCollider& c) { return c.enabled(); },
            [](BoxCollider& c, bool v) { c.SetEnabled(v); });
}

void SphereCollider::Describe(TypeRegistry& registry) {
    registry.Register<SphereCollider>("SphereCollider")
        .Property<Vec3>(
            "center", [](const SphereCollider& c) { return c.center; },
            [](SphereCollider& c, Vec3 v) { c.SetCenter(v); })
        .Property<float>(
            "radius", [](const SphereCollider& c) { return c.radius; },
            [](SphereCollider& c, float v) {
                c.radius = v;
                c.Refresh();
            })
        .Property<bool>(
            "isTrigger", [](const SphereCollider& c) { return c.isTrigger; },
            [](SphereCollider& c, bool v) { c.SetTrigger(v); })
        .Property<bool>(
            "enabled", [](const SphereCollider& c) { return c.enabled(); },
            [](SphereCollider& c, bool v) { c.SetEnabled(v); });
}

void CapsuleCollider::Describe(TypeRegistry& registry) {
    registry.Register<CapsuleCollider>("CapsuleCollider")
        .Property<Vec3>(
            "center", [](const CapsuleCollider& c) { return c.center; },
            [](CapsuleCollider& c, Vec3 v) { c.SetCenter(v); })
        .Property<float>(
            "radius", [](const CapsuleCollider& c) { return c.radius; },
            [](CapsuleCollider& c, float v) {
                c.radius = v;
                c.Refresh();
            })
        .Property<float>(
            "height", [](const CapsuleCollider& c) { return c.height; },
            [](CapsuleCollider& c, float v) {
                c.height = v;
                c.Refresh();
            })
        .Property<bool>(
            "isTrigger", [](const CapsuleCollider& c) { return c.isTrigger; },
            [](CapsuleCollider& c, bool v) { c.SetTrigger(v); })
        .Property<bool>(
            "enabled", [](const CapsuleCollider& c) { return c.enabled(); },
            [](CapsuleCollider& c, bool v) { c.SetEnabled(v); });
}

void MeshCollider::Describe(TypeRegistry& registry) {
    registry.Register<MeshCollider>("MeshCollider")
        .Field("mesh", &MeshCollider::mesh)
        .Property<bool>(
            "enabled", [](const MeshCollider& c) { return c.enabled(); },
            [](MeshCollider& c, bool v) { c.SetEnabled(v); });
}

} // namespace platform
