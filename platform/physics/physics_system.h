#pragma once

#include "platform/core/world.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"

#include <limits>
#include <span>
#include <vector>

namespace platform {

class Collider;
class Rigidbody;
class TypeRegistry;

// The world's physics: the Bullet simulation behind the Rigidbody and Collider components,
// stepped once per fixed step, with the trigger and collision callbacks delivered right after
// each step, and the scene queries. Before a step, kinematic bodies and static colliders take
// their transforms' poses (and moved dynamic bodies are teleported); after it, dynamic bodies
// write their poses back. Query results live in reused buffers until the next query of the same
// kind, so a steady frame allocates nothing.
class Physics : public WorldService {
public:
    static constexpr float INFINITE_DISTANCE = 1e6f;

    explicit Physics(World& w);
    ~Physics() override;

    PhysicsWorld& simulation() { return sim; }

    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                 std::uint32_t layerMask = PHYSICS_ALL_LAYERS,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = INFINITE_DISTANCE,
                 std::uint32_t layerMask = PHYSICS_ALL_LAYERS,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Every collider along the ray, nearest first.
    std::span<const RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                           float maxDistance = INFINITE_DISTANCE,
                                           std::uint32_t layerMask = PHYSICS_ALL_LAYERS,
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Every static collider (no body) along the ray, nearest first; the bodies on the way cost nothing.
    std::span<const RaycastHit> RaycastAllStatic(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance = INFINITE_DISTANCE,
                                                 std::uint32_t layerMask = PHYSICS_ALL_LAYERS,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                    float maxDistance = INFINITE_DISTANCE, std::uint32_t layerMask = PHYSICS_ALL_LAYERS,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    std::span<Collider* const> OverlapSphere(const Vec3& centre, float radius,
                                             std::uint32_t layerMask = PHYSICS_ALL_LAYERS,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // Colliders whose bounding boxes touch the box from lo to hi (no shape test): whether an
    // exact query inside that box could hit one of them is then known cheaply.
    std::span<Collider* const> OverlapBounds(const Vec3& lo, const Vec3& hi,
                                             std::uint32_t layerMask = PHYSICS_ALL_LAYERS,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // Component hooks.
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Rebuild(Collider& collider);

    void FixedStep(float dt) override;
    void OnTeleported(GameObject& object) override;

    std::size_t bodyCount() const { return bodies.size(); }
    std::size_t colliderCount() const { return colliders.size(); }

private:
    bool bulkWarned = false; // the overlap warning is given once per world
    std::uint64_t KeyOf(const Component& c) const;
    Collider* ColliderOf(std::uint64_t key) const;
    Rigidbody* RigidbodyOf(std::uint64_t key) const;
    bool ToHit(const PhysicsHit& h, RaycastHit& out) const;
    // The components behind the raw hits of the last query (into the reused buffers).
    std::span<const RaycastHit> HitsFromRaw();
    std::span<Collider* const> CollidersFromRaw(const std::vector<PhysicsOverlap>& raw,
                                                std::vector<Collider*>& out) const;
    void CreateShape(Collider& c);
    void DestroyShape(Collider& c);
    void SyncBeforeStep();
    void WriteBack();
    void Dispatch();
    static PhysicsPose PoseOf(const Transform& t);

    World& world;
    PhysicsWorld sim;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> unchecked; // registered since the last step
    std::vector<GameObject*> changed;  // objects whose pose changed, from the world
    // Reused buffers.
    std::vector<PhysicsHit> rawHits;
    std::vector<PhysicsOverlap> rawOverlaps;
    std::vector<RaycastHit> hits;
    std::vector<Collider*> overlaps;
    // The last Raycast and its answer, reused while the world has not changed.
    struct LastRay {
        bool valid = false;
        std::uint64_t revision = 0;
        Vec3 origin{0}, direction{0};
        float maxDistance = 0;
        std::uint32_t layerMask = 0;
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore;
        bool found = false;
        RaycastHit hit;
    };
    LastRay lastRay;
    std::vector<PhysicsOverlap> rawBounds;
    std::vector<Collider*> bounds;
    struct PendingEvent {
        bool trigger;
        ContactPhase phase;
        ObjectId a, b;
        Vec3 relativeVelocity;
        std::uint32_t firstPoint, pointCount;
    };
    std::vector<PendingEvent> events;
    std::vector<ContactPoint> points;
    std::vector<ContactPoint> flipped;
    std::vector<Component*> receivers;
};

} // namespace platform
