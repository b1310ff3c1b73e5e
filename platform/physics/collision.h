#pragma once

#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

#include <span>

namespace platform {

class Collider;
class Rigidbody;
class GameObject;

// One point of a contact between two colliders. normal points from the other collider
// towards this one; separation is <= 0 (penetration depth, metres).
struct ContactPoint {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float separation = 0;
};

// What a collision callback receives: the other collider (and its body and object), the
// contact points, and the velocity of this body relative to the other at the contact, measured
// before the solver resolved the contact (the approach speed, m/s).
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 relativeVelocity{0, 0, 0};
    std::span<const ContactPoint> contacts;
};

// A query hit: the collider, the point and surface normal (world), and the distance along the
// query (metres).
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
    GameObject& gameObject() const;
};

// Whether a query sees trigger volumes (Ignore or Collide).
using QueryTriggerInteraction = QueryTriggers;

} // namespace platform
