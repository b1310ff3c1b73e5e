#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

// A physics body on a scene object (mass in kg, velocities in m/s and rad/s). Colliders on the
// object and its children make up its shape. Kinematic bodies are moved by their transform;
// dynamic ones are moved by the simulation, which writes their pose back every fixed step.
class Rigidbody : public Component {
public:
    float mass = 1;
    bool isKinematic = false;
    bool useGravity = true;
    bool freezeRotation = false;
    float drag = 0;
    float angularDrag = 0.05f;

    Vec3 velocity() const { return linearVelocity; }
    Vec3 angularVelocity() const { return spin; }
    void SetVelocity(const Vec3& v) { linearVelocity = v; }
    void SetAngularVelocity(const Vec3& w) { spin = w; }

private:
    Vec3 linearVelocity{0, 0, 0};
    Vec3 spin{0, 0, 0};
};

} // namespace platform
