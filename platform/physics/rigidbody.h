#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

namespace platform {

class Physics;

// A physics body on a scene object (mass in kg, velocities in m/s and rad/s). Colliders on the
// object and its children make up its shape. Kinematic bodies are moved by their transform;
// dynamic ones are moved by the simulation, which writes their pose back every fixed step.
// Settings apply at once; forces wake the body.
class Rigidbody : public Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    float mass = 1;
    bool isKinematic = false;
    bool useGravity = true;
    bool freezeRotation = false;
    float drag = 0;
    float angularDrag = 0.05f;

    void SetMass(float kg);
    void SetKinematic(bool kinematic);
    void SetUseGravity(bool gravity);
    void SetFreezeRotation(bool freeze);
    void SetDrag(float linear, float angular);

    Vec3 velocity() const;
    Vec3 angularVelocity() const;
    void SetVelocity(const Vec3& v);
    void SetAngularVelocity(const Vec3& w);
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // Push away from position: force * (1 - distance / radius), nothing beyond radius.
    void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void WakeUp();
    // Moves the body (and its object) at once; velocities are kept.
    void MovePosition(const Vec3& position);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    Physics* physics() const;
    PhysicsBodyHandle handle;
    unsigned writtenVersion = 0; // transform version after our last write-back
    bool shapeChecked = false;   // warned (or not) about a body without colliders
    Vec3 pendingVelocity{0, 0, 0};
    Vec3 pendingSpin{0, 0, 0};
};

} // namespace platform
