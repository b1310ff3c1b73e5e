/*
 * Component side of a rigid body: it keeps its own copy of the settings and passes changes on to
 * the simulation through a body handle. Enabling and disabling only register and unregister the
 * component with the world's Physics; the handle is not assigned here. Until it is set, setters
 * change just the stored fields, and afterwards they update both the fields and the live body.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"

namespace platform {

// Looked up on each call and may be null, which the enable and disable hooks check. The other
// methods test only the handle, so a set handle must imply that the world has a Physics.
Physics* Rigidbody::physics() const {
    return world().Get<Physics>();
}

void Rigidbody::OnEnable() {
    if (Physics* p = physics()) p->Register(*this);
}

void Rigidbody::OnDisable() {
    if (Physics* p = physics()) p->Unregister(*this);
}

// The field is written whether or not a body exists, so a mass chosen early is kept and the
// registered property reads it back. The setters below follow the same pattern.
void Rigidbody::SetMass(float kg) {
    mass = kg;
    if (handle.IsSet()) physics()->simulation().SetMass(handle, kg);
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (handle.IsSet()) physics()->simulation().SetKinematic(handle, kinematic);
}

void Rigidbody::SetUseGravity(bool gravity) {
    useGravity = gravity;
    if (handle.IsSet()) physics()->simulation().SetUseGravity(handle, gravity);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation = freeze;
    if (handle.IsSet()) physics()->simulation().SetFreezeRotation(handle, freeze);
}

void Rigidbody::SetDrag(float linear, float angular) {
    drag = linear;
    angularDrag = angular;
    if (handle.IsSet()) physics()->simulation().SetDrag(handle, linear, angular);
}

// With a body the simulation's current value is returned, not the last one set. Without one,
// SetVelocity((0, 5, 0)) is simply read back as (0, 5, 0).
Vec3 Rigidbody::velocity() const {
    return handle.IsSet() ? physics()->simulation().LinearVelocity(handle) : pendingVelocity;
}

Vec3 Rigidbody::angularVelocity() const {
    return handle.IsSet() ? physics()->simulation().AngularVelocity(handle) : pendingSpin;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    pendingVelocity = v;
    if (handle.IsSet()) physics()->simulation().SetLinearVelocity(handle, v);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    pendingSpin = w;
    if (handle.IsSet()) physics()->simulation().SetAngularVelocity(handle, w);
}

// Unlike velocities, forces have no pending copy: without a body the call is dropped, not applied
// later.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (handle.IsSet()) physics()->simulation().AddForce(handle, force, mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (handle.IsSet()) physics()->simulation().AddTorque(handle, torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (handle.IsSet()) physics()->simulation().AddForceAtPosition(handle, force, worldPoint, mode);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (handle.IsSet())
        physics()->simulation().AddExplosionForce(handle, force, position, radius, upwardsModifier, mode);
}

// A component without a body reports false, the same answer as for an awake one.
bool Rigidbody::IsSleeping() const {
    return handle.IsSet() && physics()->simulation().IsSleeping(handle);
}

void Rigidbody::WakeUp() {
    if (handle.IsSet()) physics()->simulation().WakeUp(handle);
}

void Rigidbody::MovePosition(const Vec3& position) {
    transform().SetPosition(position);
    if (handle.IsSet()) {
        // Teleport places even a kinematic body at once, without the sweep and push of
        // MoveKinematic; true keeps its velocity.
        physics()->simulation().Teleport(handle, PhysicsPose{position, transform().rotation()}, true);
        // Read after SetPosition, so it matches the transform state the body was just given.
        writtenVersion = transform().version();
    }
}

// Writes go through the setters so that a live body follows. The two drags share one setter, so
// each property passes the other's current value: with drag 0.1 and angularDrag 0.05, writing drag
// 0.5 calls SetDrag(0.5, 0.05).
void Rigidbody::Describe(TypeRegistry& registry) {
    registry.Register<Rigidbody>("Rigidbody")
        .Property<float>(
            "mass", [](const Rigidbody& r) { return r.mass; }, [](Rigidbody& r, float v) { r.SetMass(v); })
        .Property<bool>(
            "isKinematic", [](const Rigidbody& r) { return r.isKinematic; },
            [](Rigidbody& r, bool v) { r.SetKinematic(v); })
        .Property<bool>(
            "useGravity", [](const Rigidbody& r) { return r.useGravity; },
            [](Rigidbody& r, bool v) { r.SetUseGravity(v); })
        .Property<bool>(
            "freezeRotation", [](const Rigidbody& r) { return r.freezeRotation; },
            [](Rigidbody& r, bool v) { r.SetFreezeRotation(v); })
        .Property<float>(
            "drag", [](const Rigidbody& r) { return r.drag; },
            [](Rigidbody& r, float v) { r.SetDrag(v, r.angularDrag); })
        .Property<float>(
            "angularDrag", [](const Rigidbody& r) { return r.angularDrag; },
            [](Rigidbody& r, float v) { r.SetDrag(r.drag, v); })
        .Property<Vec3>(
            "velocity", [](const Rigidbody& r) { return r.velocity(); }, [](Rigidbody& r, Vec3 v) { r.SetVelocity(v); })
        .Property<Vec3>(
            "angularVelocity", [](const Rigidbody& r) { return r.angularVelocity(); },
            [](Rigidbody& r, Vec3 v) { r.SetAngularVelocity(v); })
        .Method("WakeUp", &Rigidbody::WakeUp);
}

} // namespace platform
