#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/mesh.h"
#include "platform/physics/physics_types.h"

#include <memory>

namespace platform {

class Rigidbody;
class Physics;

// A collision shape on a scene object. It belongs to the nearest Rigidbody on its object or a
// parent (and moves with it), or, without one, is static and follows its own transform. A
// trigger detects overlaps without pushing anything. Enabling, disabling or deactivating it adds
// it to or removes it from the simulation. Sizes are in the object's local units (scaled by
// its transform).
class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0, 0, 0};

    Rigidbody* attachedRigidbody() const;
    // Applies a change of isTrigger, center or size at once.
    void SetTrigger(bool trigger);
    void SetCenter(const Vec3& c);
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

    // The shape for the simulation, with sizes already scaled; false when a size was invalid.
    virtual bool Describe(PhysicsColliderDesc& desc, const Vec3& scale) const = 0;

private:
    friend class Physics;
    PhysicsColliderHandle handle;
    Rigidbody* body = nullptr; // the body it is attached to in the simulation
    unsigned staticVersion = 0;
    bool registered = false;
};

class BoxCollider : public Collider {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    Vec3 size{1, 1, 1};
    bool Describe(PhysicsColliderDesc& desc, const Vec3& scale) const override;
};

class SphereCollider : public Collider {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    float radius = 0.5f;
    bool Describe(PhysicsColliderDesc& desc, const Vec3& scale) const override;
};

// A capsule along the object's Y axis; height includes the two caps.
class CapsuleCollider : public Collider {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    float radius = 0.5f;
    float height = 2;
    bool Describe(PhysicsColliderDesc& desc, const Vec3& scale) const override;
};

// A triangle mesh, static only (on an object without a Rigidbody).
class MeshCollider : public Collider {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    std::shared_ptr<const Mesh> mesh;
    bool Describe(PhysicsColliderDesc& desc, const Vec3& scale) const override;

private:
    mutable std::vector<Vec3> scaled;
};

} // namespace platform
