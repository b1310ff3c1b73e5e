#pragma once

#include <cstdint>
#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

// Plain values shared by PhysicsWorld and the component layer above it. Units are metres,
// kilograms and seconds; Y is up. Rotations pass straight through to Bullet, which does not
// care about handedness.

inline constexpr std::uint32_t PHYSICS_NO_INDEX = 0xFFFFFFFFu;
inline constexpr std::uint32_t PHYSICS_ALL_LAYERS = 0xFFFFFFFFu;
inline constexpr std::uint32_t PHYSICS_LAYER_COUNT = 32;

// A rigid body owned by a PhysicsWorld. The generation tells a reused slot from the old one.
struct PhysicsBodyHandle {
    std::uint32_t index = PHYSICS_NO_INDEX;
    std::uint32_t generation = 0;

    bool IsSet() const { return index != PHYSICS_NO_INDEX; }
    bool operator==(const PhysicsBodyHandle&) const = default;
};

// A collider owned by a PhysicsWorld, either attached to a body or static on its own.
struct PhysicsColliderHandle {
    std::uint32_t index = PHYSICS_NO_INDEX;
    std::uint32_t generation = 0;

    bool IsSet() const { return index != PHYSICS_NO_INDEX; }
    bool operator==(const PhysicsColliderHandle&) const = default;
};

struct PhysicsPose {
    glm::vec3 position{0.0f};                   // metres
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // w, x, y, z
};

enum class ColliderShape : std::uint8_t { Box, Sphere, Capsule, Mesh };

// How AddForce / AddTorque / AddExplosionForce treat their amount.
enum class ForceMode : std::uint8_t {
    Force,          // newtons, spread over the next step
    Acceleration,   // m/s^2 over the next step, ignores mass
    Impulse,        // newton-seconds, changes velocity at once
    VelocityChange, // m/s at once, ignores mass
};

// Whether queries see trigger volumes.
enum class QueryTriggers : std::uint8_t { Ignore, Collide };

enum class ContactPhase : std::uint8_t { Enter, Stay, Exit };

// Everything needed to create a collider. Sizes that are zero, negative or not a number are
// clamped to a small positive size (CreateCollider reports it, the caller logs).
struct PhysicsColliderDesc {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 size{1.0f}; // box: full size along each local axis, metres
    float radius = 0.5f;  // sphere and capsule, metres
    float height = 2.0f;  // capsule: total height along local Y, caps included, metres
    // Mesh: triangle list, copied at creation. Indices outside the vertex range drop their triangle.
    std::span<const glm::vec3> vertices;
    std::span<const std::uint32_t> indices;
    // Centre offset of the shape in its own object's space.
    glm::vec3 centre{0.0f};
    // Pose of the collider's object relative to the body; for a collider without a body this
    // is its pose in the world.
    PhysicsPose localPose;
    bool isTrigger = false;
    std::uint32_t layer = 0; // 0..31
    bool enabled = true;
    std::uint64_t userKey = 0; // carried by every hit and event on this collider
};

struct PhysicsBodyDesc {
    PhysicsPose pose;
    bool isKinematic = false;
    float mass = 1.0f; // kg, clamped to a small positive value
    bool useGravity = true;
    bool freezeRotation = false;
    float drag = 0.0f;         // linear drag, 1/s (v *= 1 / (1 + dt * drag) per step)
    float angularDrag = 0.05f; // angular drag, 1/s, same rule
    std::uint64_t userKey = 0;
};

struct PhysicsColliderResult {
    PhysicsColliderHandle handle;
    bool adjusted = false; // a size, layer or mesh was invalid and was clamped or dropped
};

// A ray or sweep hit.
struct PhysicsHit {
    std::uint64_t userKey = 0;
    PhysicsColliderHandle collider;
    glm::vec3 point{0.0f};  // world, metres
    glm::vec3 normal{0.0f}; // world, unit, facing the query
    float distance = 0.0f;  // metres along the query direction
};

// A collider found by an overlap query.
struct PhysicsOverlap {
    std::uint64_t userKey = 0;
    PhysicsColliderHandle collider;
};

struct PhysicsContactPoint {
    glm::vec3 point{0.0f};   // world, halfway between the two surfaces
    glm::vec3 normal{0.0f};  // world, unit, pointing from collider B towards collider A
    float separation = 0.0f; // metres, <= 0 (penetration)
};

// Collider pairs are ordered: A is the collider created first.
struct PhysicsTriggerEvent {
    ContactPhase phase = ContactPhase::Enter;
    std::uint64_t keyA = 0;
    std::uint64_t keyB = 0;
    PhysicsColliderHandle colliderA;
    PhysicsColliderHandle colliderB;
};

struct PhysicsCollisionEvent {
    ContactPhase phase = ContactPhase::Enter;
    std::uint64_t keyA = 0;
    std::uint64_t keyB = 0;
    PhysicsColliderHandle colliderA;
    PhysicsColliderHandle colliderB;
    std::uint32_t firstPoint = 0; // into PhysicsWorld::ContactPoints(); Exit events carry none
    std::uint32_t pointCount = 0;
    // Velocity of A relative to B at the contact, m/s, measured before this step's solver ran
    // (so it is the approach speed, not the bounce).
    glm::vec3 relativeVelocity{0.0f};
};

// A dynamic body that is awake after a step, with its new pose.
struct PhysicsBodyPose {
    PhysicsBodyHandle body;
    std::uint64_t userKey = 0;
    PhysicsPose pose;
};

} // namespace platform
