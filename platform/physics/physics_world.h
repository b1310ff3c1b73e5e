#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/physics/physics_types.h"

namespace platform {

// The game's rigid-body simulation: a Bullet dynamics world behind plain handles. The
// component layer (Rigidbody, BoxCollider, ...) creates bodies and colliders here, calls
// Step() once per fixed step of FIXED_STEP seconds, then reads MovedBodies() and the event
// buffers. Static colliders have no body. Units: metres, kilograms, seconds; gravity
// (0, -9.81, 0) by default.
//
// Only live bodies cost time per step: sleeping and static ones keep their bounding boxes and
// contact pairs without being visited, and pairs without a dynamic body or a trigger (kinematic
// with static or kinematic) are never formed.
//
// Same calls in the same order give bit-identical results. A steady step or query does not
// allocate: every buffer is kept and reused. Handles that no longer name a live object are
// programming errors (asserted; ignored in release builds).
//
// Bullet does not report a ray or sweep that starts inside a convex shape as hitting that
// shape; Raycast, RaycastAll and SphereCast inherit that.
class PhysicsWorld {
public:
    static constexpr float FIXED_STEP = 0.02f; // seconds per Step()

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void SetGravity(const glm::vec3& gravity);
    glm::vec3 Gravity() const;

    // Bodies. A new body has no colliders; it still falls, with a small default inertia.
    [[nodiscard]] PhysicsBodyHandle CreateBody(const PhysicsBodyDesc& desc);
    // Destroys the body and every collider attached to it, without exit events.
    void DestroyBody(PhysicsBodyHandle body);
    bool IsAlive(PhysicsBodyHandle body) const;

    void SetKinematic(PhysicsBodyHandle body, bool isKinematic);
    bool IsKinematic(PhysicsBodyHandle body) const;
    void SetMass(PhysicsBodyHandle body, float mass);
    void SetUseGravity(PhysicsBodyHandle body, bool useGravity);
    void SetFreezeRotation(PhysicsBodyHandle body, bool freezeRotation);
    void SetDrag(PhysicsBodyHandle body, float drag, float angularDrag);

    PhysicsPose BodyPose(PhysicsBodyHandle body) const;
    // Kinematic bodies: the body wakes, sweeps to this pose during the next step and pushes
    // dynamic bodies on the way; a kinematic body sleeps again after a step without a move.
    // Dynamic bodies: same as Teleport keeping velocity.
    void MoveKinematic(PhysicsBodyHandle body, const PhysicsPose& pose);
    // Puts the body at the pose at once. Without keepVelocity its velocities become zero.
    void Teleport(PhysicsBodyHandle body, const PhysicsPose& pose, bool keepVelocity);

    glm::vec3 LinearVelocity(PhysicsBodyHandle body) const;  // m/s
    glm::vec3 AngularVelocity(PhysicsBodyHandle body) const; // rad/s, world axes
    void SetLinearVelocity(PhysicsBodyHandle body, const glm::vec3& velocity);
    void SetAngularVelocity(PhysicsBodyHandle body, const glm::vec3& velocity);

    // Forces act on the centre of mass and wake the body. Kinematic bodies ignore them.
    void AddForce(PhysicsBodyHandle body, const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(PhysicsBodyHandle body, const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(PhysicsBodyHandle body, const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    // Pushes away from centre (lowered by upwardsModifier metres) with force * (1 - d / radius),
    // d the distance from centre to the centre of mass; nothing beyond radius. Radius 0 means
    // full force at any distance.
    void AddExplosionForce(PhysicsBodyHandle body, float force, const glm::vec3& centre, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // The body never touches other (nor other it): the pieces of a thing do not push the thing.
    // An unset other clears the rule.
    void SetNoContactWith(PhysicsBodyHandle body, PhysicsBodyHandle other);
    // A passenger is a piece inside another body (a jar's shards). While kinematic it follows
    // MoveKinematic asleep: it neither sweeps nor pushes nor wakes anything, and it costs nothing
    // per step. Made dynamic, it simulates like any body.
    void SetPassenger(PhysicsBodyHandle body, bool passenger);

    bool IsSleeping(PhysicsBodyHandle body) const;
    void WakeUp(PhysicsBodyHandle body);

    // Colliders. Without a body the collider is static and desc.localPose is its world pose.
    [[nodiscard]] PhysicsColliderResult CreateCollider(const PhysicsColliderDesc& desc, PhysicsBodyHandle body = {});
    // Drops the collider and its contact pairs, without exit events.
    void DestroyCollider(PhysicsColliderHandle collider);
    bool IsAlive(PhysicsColliderHandle collider) const;
    // A disabled collider leaves the Bullet world; its pairs are dropped without exit events.
    void SetColliderEnabled(PhysicsColliderHandle collider, bool enabled);
    void SetColliderPose(PhysicsColliderHandle collider, const glm::vec3& centre, const PhysicsPose& localPose);
    void SetColliderLayer(PhysicsColliderHandle collider, std::uint32_t layer);
    void SetColliderTrigger(PhysicsColliderHandle collider, bool isTrigger);
    PhysicsBodyHandle ColliderBody(PhysicsColliderHandle collider) const;

    // Advances one fixed step, then fills MovedBodies() and the event buffers.
    void Step();

    // Broadphase pairs (bounding boxes that overlap and that the pair filter let through) now, and whether new ones
    // were refused because MAX_PAIRS were reached.
    static constexpr int MAX_PAIRS = 1 << 16;
    static constexpr int BULK_PAIRS = 1 << 13; // a scene past this many is warned about
    int OverlappingPairs() const;
    bool PairBudgetReached() const;

    // Valid until the next Step(). Events are ordered by collider pair, the same way every run.
    std::span<const PhysicsBodyPose> MovedBodies() const;
    std::span<const PhysicsTriggerEvent> TriggerEvents() const;
    std::span<const PhysicsCollisionEvent> CollisionEvents() const;
    std::span<const PhysicsContactPoint> ContactPoints(const PhysicsCollisionEvent& event) const;

    // Queries see colliders whose layer bit is in layerMask. direction need not be unit length;
    // a zero direction or non-positive maxDistance finds nothing.
    std::optional<PhysicsHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      std::uint32_t layerMask = PHYSICS_ALL_LAYERS,
                                      QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Every collider along the ray, nearest first, each once. Clears and fills hits; returns the count.
    std::size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::vector<PhysicsHit>& hits, std::uint32_t layerMask = PHYSICS_ALL_LAYERS,
                           QueryTriggers triggers = QueryTriggers::Ignore) const;
    // The same for the static colliders only (those without a body): bodies along the ray cost
    // nothing, as for a sound muffled by the walls between it and the ears.
    std::size_t RaycastAllStatic(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                 std::vector<PhysicsHit>& hits, std::uint32_t layerMask = PHYSICS_ALL_LAYERS,
                                 QueryTriggers triggers = QueryTriggers::Ignore) const;
    // First collider touched by a sphere of radius swept from origin along direction.
    std::optional<PhysicsHit> SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                         float maxDistance, std::uint32_t layerMask = PHYSICS_ALL_LAYERS,
                                         QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Every collider whose shape touches the sphere, each once. Clears and fills hits. When the
    // sphere touches a body with several colliders, Bullet's compound test allocates internally.
    std::size_t OverlapSphere(const glm::vec3& centre, float radius, std::vector<PhysicsOverlap>& hits,
                              std::uint32_t layerMask = PHYSICS_ALL_LAYERS,
                              QueryTriggers triggers = QueryTriggers::Ignore) const;

    // Every collider whose bounding box in the broadphase (a little larger than its shape)
    // touches the box from lo to hi, each once; a body's parts all count when the body's box
    // does. Clears and fills hits. Cheap (no shape test): it tells whether a ray, sweep or
    // overlap within that box could hit something, before paying for the exact query.
    std::size_t OverlapBounds(const glm::vec3& lo, const glm::vec3& hi, std::vector<PhysicsOverlap>& hits,
                              std::uint32_t layerMask = PHYSICS_ALL_LAYERS,
                              QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Goes up with every call that changes the world (bodies, colliders, poses, velocities,
    // steps): equal revisions mean every query answers as it did.
    std::uint64_t Revision() const;
    std::size_t BodyCount() const;
    std::size_t ColliderCount() const;

private:
    std::size_t RaycastAllHits(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                               std::vector<PhysicsHit>& hits, std::uint32_t layerMask, QueryTriggers triggers,
                               bool staticOnly) const;
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace platform
