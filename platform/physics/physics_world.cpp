#include "platform/physics/physics_world.h"

#include "platform/physics/block_pool.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

namespace platform {

namespace {

constexpr float MIN_EXTENT = 0.005f;         // metres: smallest half extent, radius or capsule height
constexpr float MIN_MASS = 1.0e-4f;          // kg
constexpr float DEFAULT_MARGIN = 0.04f;      // metres: Bullet's convex margin
constexpr float MAX_QUERY_DISTANCE = 1.0e5f; // metres: longer rays lose float precision in Bullet
constexpr float EMPTY_BODY_INERTIA = 0.1f;   // kg m^2 per kg: a 0.5 m sphere, for bodies with no colliders

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

btQuaternion ToBt(const glm::quat& q) {
    const float len2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!(len2 > 1.0e-12f) || !std::isfinite(len2)) return btQuaternion::getIdentity();
    const float inv = 1.0f / std::sqrt(len2);
    return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

btTransform ToBt(const PhysicsPose& pose) {
    return btTransform(ToBt(pose.rotation), ToBt(pose.position));
}

PhysicsPose ToPose(const btTransform& t) {
    btQuaternion q;
    t.getBasis().getRotation(q);
    return {ToGlm(t.getOrigin()), glm::quat(q.w(), q.x(), q.y(), q.z())};
}

// Returns value when it is a usable size, else MIN_EXTENT and flags it. Tiny positive sizes
// are raised quietly.
float ClampExtent(float value, bool& adjusted) {
    if (!(value > 0.0f) || !std::isfinite(value)) {
        adjusted = true;
        return MIN_EXTENT;
    }
    return std::max(value, MIN_EXTENT);
}

// Unity-style drag (v *= 1 / (1 + dt * drag) per step) as Bullet damping (v *= (1 - d)^dt).
float DampingFromDrag(float drag) {
    if (!(drag > 0.0f) || !std::isfinite(drag)) return 0.0f;
    const float keep = std::pow(1.0f + PhysicsWorld::FIXED_STEP * drag, -1.0f / PhysicsWorld::FIXED_STEP);
    return std::clamp(1.0f - keep, 0.0f, 1.0f);
}

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return (std::uint64_t{a} << 32) | b;
}

std::uint32_t LayerBit(std::uint32_t layer) {
    return 1u << layer;
}

int AsGroup(std::uint32_t bits) {
    return static_cast<int>(bits);
}

} // namespace

struct PhysicsWorld::Impl {
    struct ColliderSlot {
        std::uint32_t generation = 1;
        bool alive = false;
        ColliderShape shape = ColliderShape::Box;
        bool isTrigger = false;
        bool enabled = true;
        std::uint32_t layer = 0;
        std::uint64_t userKey = 0;
        float volume = 0.0f;                            // m^3, weights the body's centre of mass
        btTransform local = btTransform::getIdentity(); // relative to the body; world pose when static
        std::uint32_t body = PHYSICS_NO_INDEX;
        std::unique_ptr<btCollisionShape> btShape;
        std::vector<btScalar> meshVertices; // x, y, z per vertex
        std::vector<int> meshIndices;
        std::unique_ptr<btTriangleIndexVertexArray> meshArray;
        // Own collision object: static colliders, and triggers and meshes riding on a body.
        std::unique_ptr<btCollisionObject> object;
        bool inWorld = false;
    };

    struct BodySlot {
        std::uint32_t generation = 1;
        bool alive = false;
        bool kinematic = false;
        bool useGravity = true;
        bool freezeRotation = false;
        // A kinematic piece inside another body (a jar's shards): it follows its pose without
        // waking and stays asleep until it is made dynamic.
        bool passenger = false;
        float mass = 1.0f;
        float drag = 0.0f;
        float angularDrag = 0.0f;
        std::uint64_t userKey = 0;
        BlockPool<btRigidBody>::Ptr rigid;
        std::unique_ptr<btCompoundShape> compound;
        // Body frame -> centre-of-mass frame (Bullet's rigid body transform is the latter).
        btTransform comLocal = btTransform::getIdentity();
        btTransform comLocalInverse = btTransform::getIdentity();
        std::vector<std::uint32_t> colliders;           // every attached collider, in attach order
        std::vector<std::uint32_t> parts;               // Bullet compound child index -> collider
        std::vector<std::uint32_t> followers;           // triggers and meshes: own objects that follow the body
        std::uint32_t noContactWith = PHYSICS_NO_INDEX; // a body this one never touches (its owner)
        std::uint32_t riders = 0;                       // bodies whose noContactWith is this one
        // Velocities at the start of the current step, before the solver: contact events use them.
        btVector3 preLinear{0, 0, 0};
        btVector3 preAngular{0, 0, 0};
        btVector3 preCom{0, 0, 0};
        std::unique_ptr<btMotionState> reporter;
        std::uint32_t liveStamp = 0;  // step in which the body is live (awake, woken or moved)
        std::uint32_t movedStamp = 0; // kinematic: step into which MoveKinematic moves it
        std::uint32_t reportedStamp = 0;
    };

    // Bullet calls setWorldTransform after each step for every dynamic body that is awake: the
    // step learns which bodies moved without visiting the sleeping ones. getWorldTransform is
    // asked for the pose of a kinematic body, which is the body's own.
    struct AwakeReporter final : btMotionState {
        const btRigidBody* rigid;
        std::vector<std::uint32_t>* awake;
        std::uint32_t index;
        AwakeReporter(const btRigidBody* body, std::vector<std::uint32_t>* sink, std::uint32_t i)
            : rigid(body), awake(sink), index(i) {}
        void getWorldTransform(btTransform& pose) const override { pose = rigid->getWorldTransform(); }
        void setWorldTransform(const btTransform&) override { awake->push_back(index); }
    };

    // A run of contact points of one collider pair inside one manifold.
    struct Run {
        std::uint64_t key;
        std::uint32_t seq;
        std::uint32_t colliderA;
        std::uint32_t colliderB;
        std::uint32_t firstPoint;
        std::uint32_t count;
        bool trigger;
        bool asleep;         // no body of the pair is awake
        std::int32_t ownerA; // see OwnerOf
        std::int32_t ownerB;
    };

    struct Pair {
        std::uint64_t key;
        std::uint32_t colliderA;
        std::uint32_t colliderB;
        std::uint32_t firstPoint;
        std::uint32_t count;
        bool trigger;
        bool asleep;
        // Who moves the two colliders (see OwnerOf): a pair of two sleeping owners keeps its state.
        std::int32_t ownerA;
        std::int32_t ownerB;
    };

    static constexpr std::int32_t STATIC_OWNER = -1; // a static collider: never moves
    static constexpr std::int32_t RIDER_OWNER = -2;  // a collider riding on a body: never sleeps

    // Broadphase pair filter. Layers do not filter contacts (every layer collides), so this only
    // keeps apart the parts of one body, colliders that are both static, a body and its pieces,
    // and solid pairs without a dynamic body (kinematic with static or kinematic), which have no
    // contacts to report; a trigger on either side keeps the pair. Past MAX_PAIRS no pair is added
    // (bodies piled into one spot would otherwise cost memory with the square of their number).
    struct PairFilter final : btOverlapFilterCallback {
        const std::vector<BodySlot>* bodies = nullptr;
        const btOverlappingPairCache* cache = nullptr;
        mutable bool budgetReached = false;
        // A solid body part that the simulation moves; colliders riding on a body have their own
        // object (userIndex set) and count as kinematic.
        bool Dynamic(const btCollisionObject* o, int body) const {
            return body >= 0 && o->getUserIndex() < 0 && !(*bodies)[static_cast<std::size_t>(body)].kinematic;
        }
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
            if (cache && cache->getNumOverlappingPairs() >= PhysicsWorld::MAX_PAIRS) {
                budgetReached = true;
                return false;
            }
            const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
            const int bodyA = a->getUserIndex2();
            const int bodyB = b->getUserIndex2();
            if (bodyA == bodyB) return false; // also when both are -1 (static)
            if (!bodies) return true;
            if (bodyA >= 0 && bodyB >= 0) {
                const auto ua = static_cast<std::uint32_t>(bodyA), ub = static_cast<std::uint32_t>(bodyB);
                if ((*bodies)[ua].noContactWith == ub || (*bodies)[ub].noContactWith == ua) return false;
            }
            if (!a->hasContactResponse() || !b->hasContactResponse()) return true;
            return Dynamic(a, bodyA) || Dynamic(b, bodyB);
        }
    };

    // Query filter shared by rays, sweeps and overlaps. Bullet tests group and mask both ways,
    // so instead of the default test this checks our layer bits on the object's group (a body's
    // group is the union of its parts' layers; each part is checked again on a hit).
    static bool QueryNeedsObject(const btBroadphaseProxy* proxy, std::uint32_t mask, bool triggers) {
        if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return triggers || object->hasContactResponse();
    }

    struct RayCallback final : btCollisionWorld::RayResultCallback {
        const Impl& impl;
        std::uint32_t mask;
        bool triggers;
        std::vector<PhysicsHit>* all; // null: keep the closest only
        btVector3 from;
        btVector3 to;
        float length;
        std::uint32_t bestCollider = PHYSICS_NO_INDEX;
        btVector3 bestNormal{0, 0, 0};
        bool staticOnly = false; // skip every collider that belongs to a body, before any shape test

        RayCallback(const Impl& owner, std::uint32_t layerMask, bool withTriggers, std::vector<PhysicsHit>* hits,
                    const btVector3& rayFrom, const btVector3& rayTo, float rayLength)
            : impl(owner), mask(layerMask), triggers(withTriggers), all(hits), from(rayFrom), to(rayTo),
              length(rayLength) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (staticOnly) {
                const int own = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
                if (own < 0 || impl.colliders[static_cast<std::size_t>(own)].body != PHYSICS_NO_INDEX) return false;
            }
            return QueryNeedsObject(proxy, mask, triggers);
        }

        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            // For a compound, Bullet reports the child index in m_triangleIndex.
            const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            const std::uint32_t c = impl.ResolveCollider(result.m_collisionObject, part);
            if (c == PHYSICS_NO_INDEX || !impl.Accepts(c, mask, triggers)) return m_closestHitFraction;
            const btVector3 normal =
                normalInWorldSpace ? result.m_hitNormalLocal
                                   : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
            if (all) {
                all->push_back(
                    impl.MakeHit(c, from.lerp(to, result.m_hitFraction), normal, result.m_hitFraction * length));
                return m_closestHitFraction; // stays 1: Bullet keeps going along the whole ray
            }
            if (result.m_hitFraction < m_closestHitFraction) {
                m_closestHitFraction = result.m_hitFraction;
                m_collisionObject = result.m_collisionObject;
                bestCollider = c;
                bestNormal = normal;
            }
            return m_closestHitFraction;
        }
    };

    struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
        const Impl& impl;
        std::uint32_t mask;
        bool triggers;
        std::uint32_t bestCollider = PHYSICS_NO_INDEX;
        btVector3 bestPoint{0, 0, 0};
        btVector3 bestNormal{0, 0, 0};

        SweepCallback(const Impl& owner, std::uint32_t layerMask, bool withTriggers)
            : impl(owner), mask(layerMask), triggers(withTriggers) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryNeedsObject(proxy, mask, triggers); }

        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
            const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            const std::uint32_t c = impl.ResolveCollider(result.m_hitCollisionObject, part);
            if (c == PHYSICS_NO_INDEX || !impl.Accepts(c, mask, triggers)) return m_closestHitFraction;
            if (result.m_hitFraction < m_closestHitFraction) {
                m_closestHitFraction = result.m_hitFraction;
                bestCollider = c;
                bestPoint = result.m_hitPointLocal; // world space despite the name
                bestNormal = normalInWorldSpace ? result.m_hitNormalLocal
                                                : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                      result.m_hitNormalLocal;
            }
            return m_closestHitFraction;
        }
    };

    // contactTest also reports pairs that are near but not touching (positive distance):
    // those are dropped, and each collider is reported once however many points it has.
    struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
        const Impl& impl;
        std::uint32_t mask;
        bool triggers;
        const btCollisionObject* probe;
        std::vector<PhysicsOverlap>& hits;

        OverlapCallback(const Impl& owner, std::uint32_t layerMask, bool withTriggers, const btCollisionObject* query,
                        std::vector<PhysicsOverlap>& out)
            : impl(owner), mask(layerMask), triggers(withTriggers), probe(query), hits(out) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryNeedsObject(proxy, mask, triggers); }

        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                                 const btCollisionObjectWrapper* wrap1, int, int index1) override {
            if (point.getDistance() > 0) return 0;
            const bool probeIsFirst = wrap0->getCollisionObject() == probe;
            const btCollisionObject* other = probeIsFirst ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
            const std::uint32_t c = impl.ResolveCollider(other, probeIsFirst ? index1 : index0);
            if (c == PHYSICS_NO_INDEX || !impl.Accepts(c, mask, triggers)) return 0;
            if (impl.stamps[c] == impl.stampNow) return 0;
            impl.stamps[c] = impl.stampNow;
            hits.push_back({impl.colliders[c].userKey, {c, impl.colliders[c].generation}});
            return 0;
        }
    };

    // The colliders behind the broadphase boxes that touch an area (OverlapBounds).
    struct BoundsCallback final : btBroadphaseAabbCallback {
        const Impl& impl;
        std::uint32_t mask;
        bool triggers;
        std::vector<PhysicsOverlap>& hits;
        BoundsCallback(const Impl& owner, std::uint32_t layerMask, bool withTriggers, std::vector<PhysicsOverlap>& out)
            : impl(owner), mask(layerMask), triggers(withTriggers), hits(out) {}
        void Add(std::uint32_t c) {
            if (!impl.Accepts(c, mask, triggers) || impl.stamps[c] == impl.stampNow) return;
            impl.stamps[c] = impl.stampNow;
            hits.push_back({impl.colliders[c].userKey, {c, impl.colliders[c].generation}});
        }
        bool process(const btBroadphaseProxy* proxy) override {
            if (!QueryNeedsObject(proxy, mask, triggers)) return true;
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (const int own = object->getUserIndex(); own >= 0) {
                Add(static_cast<std::uint32_t>(own));
            } else if (const int b = object->getUserIndex2(); b >= 0) {
                for (const std::uint32_t c : impl.bodies[static_cast<std::size_t>(b)].parts)
                    Add(c);
            }
            return true;
        }
    };

    // Wakes the bodies whose bounds touch an area: Bullet leaves a sleeping body hanging in the
    // air when the static collider under it goes away, and a sleeping kinematic body would miss
    // a trigger that comes or goes. Passengers stay asleep; their contacts are read again.
    struct WakeCallback final : btBroadphaseAabbCallback {
        Impl* impl;
        explicit WakeCallback(Impl* owner) : impl(owner) {}
        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const int b = object->getUserIndex2();
            if (btRigidBody::upcast(object) && object->getUserIndex() < 0 && b >= 0)
                impl->Wake(static_cast<std::uint32_t>(b));
            return true;
        }
    };

    // The owners of each manifold's two objects, in the dispatcher's order: the contact
    // extraction skips the manifolds of sleeping pairs without reading them.
    struct ManifoldOwners {
        std::int32_t owner0, owner1;
    };
    struct OwnerTrackingDispatcher final : btCollisionDispatcher {
        std::vector<ManifoldOwners>& owners;
        OwnerTrackingDispatcher(btCollisionConfiguration* configuration, std::vector<ManifoldOwners>& list)
            : btCollisionDispatcher(configuration), owners(list) {}
        btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override {
            btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(b0, b1);
            owners.push_back({OwnerOf(b0), OwnerOf(b1)});
            return manifold;
        }
        void releaseManifold(btPersistentManifold* manifold) override {
            // The dispatcher moves its last manifold into the freed place: the same here.
            const auto at = static_cast<std::size_t>(manifold->m_index1a);
            owners[at] = owners.back();
            owners.pop_back();
            btCollisionDispatcher::releaseManifold(manifold);
        }
    };

    btDefaultCollisionConfiguration config;
    std::vector<ManifoldOwners> manifoldOwners;
    OwnerTrackingDispatcher dispatcher{&config, manifoldOwners};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    PairFilter pairFilter;
    btVector3 gravity{0.0f, -9.81f, 0.0f};

    // Before the slots: their bodies go back to it when they go.
    BlockPool<btRigidBody> rigidPool;
    std::vector<BodySlot> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::size_t liveBodies = 0;
    std::vector<ColliderSlot> colliders;
    std::vector<std::uint32_t> freeColliders;
    std::size_t liveColliders = 0;

    // Step output and scratch, all reused.
    std::vector<Run> runs;
    std::vector<PhysicsContactPoint> rawPoints;
    std::vector<Pair> currentPairs;
    std::vector<Pair> previousPairs;
    std::vector<PhysicsContactPoint> points;
    std::vector<PhysicsTriggerEvent> triggerEvents;
    std::vector<PhysicsCollisionEvent> collisionEvents;
    std::vector<PhysicsBodyPose> moved;
    // Steps are numbered from 1; the body stamps compare against the number of the step to come.
    std::uint32_t stepNow = 1;
    std::vector<std::uint32_t> live;      // bodies live in the coming step, each once
    std::vector<std::uint32_t> awake;     // dynamic bodies awake after the last step, ascending
    std::vector<std::uint32_t> awakeNow;  // filled by the reporters during a step
    std::vector<std::uint32_t> stillLive; // kinematic bodies that moved in the last step
    std::vector<Pair> freshPairs;
    // Per body: the last step that may have changed its contacts (it was live in it, or was
    // moved asleep), kept apart from the slots: it is read for every pair of every step.
    std::vector<std::uint32_t> changedStamps;

    // Query scratch.
    mutable btSphereShape probeSphere{0.5f};
    mutable btCollisionObject probeObject;
    mutable std::vector<std::uint32_t> stamps; // per collider: last query that reported it
    mutable std::uint32_t stampNow = 0;
    std::uint64_t revision = 0; // counts every change that could alter what a query finds

    Impl() {
        world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
        world->setGravity(gravity);
        pairFilter.bodies = &bodies;
        pairFilter.cache = world->getPairCache();
        world->getPairCache()->setOverlapFilterCallback(&pairFilter);
        world->setInternalTickCallback(&Impl::PreTick, this, true);
        // Bounding boxes of sleeping and static objects stay as they are; every pose we set
        // ourselves updates its box at once.
        world->setForceUpdateAllAabbs(false);
        probeObject.setCollisionShape(&probeSphere);
        probeObject.setUserIndex(-1);
        probeObject.setUserIndex2(-1);
    }

    ~Impl() {
        for (auto& c : colliders)
            if (c.inWorld) world->removeCollisionObject(c.object.get());
        for (auto& b : bodies)
            if (b.alive) world->removeRigidBody(b.rigid.get());
        world.reset();
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // ---- lookup -------------------------------------------------------------------------

    bool Live(PhysicsBodyHandle h) const {
        return h.index < bodies.size() && bodies[h.index].alive && bodies[h.index].generation == h.generation;
    }
    bool Live(PhysicsColliderHandle h) const {
        return h.index < colliders.size() && colliders[h.index].alive && colliders[h.index].generation == h.generation;
    }

    BodySlot* Body(PhysicsBodyHandle h) {
        assert(Live(h) && "stale or empty physics body handle");
        return Live(h) ? &bodies[h.index] : nullptr;
    }
    const BodySlot* Body(PhysicsBodyHandle h) const {
        assert(Live(h) && "stale or empty physics body handle");
        return Live(h) ? &bodies[h.index] : nullptr;
    }
    ColliderSlot* Collider(PhysicsColliderHandle h) {
        assert(Live(h) && "stale or empty physics collider handle");
        return Live(h) ? &colliders[h.index] : nullptr;
    }

    // The collider behind a Bullet object and the shape part Bullet reported (compound child index).
    std::uint32_t ResolveCollider(const btCollisionObject* object, int part) const {
        const int own = object->getUserIndex();
        if (own >= 0) return static_cast<std::uint32_t>(own);
        const int b = object->getUserIndex2();
        if (b < 0) return PHYSICS_NO_INDEX;
        const auto& parts = bodies[static_cast<std::size_t>(b)].parts;
        if (parts.size() == 1) return parts[0];
        if (part >= 0 && static_cast<std::size_t>(part) < parts.size()) return parts[static_cast<std::size_t>(part)];
        return PHYSICS_NO_INDEX;
    }

    bool Accepts(std::uint32_t c, std::uint32_t mask, bool triggers) const {
        const ColliderSlot& s = colliders[c];
        return (mask & LayerBit(s.layer)) != 0 && (triggers || !s.isTrigger);
    }

    PhysicsHit MakeHit(std::uint32_t c, const btVector3& point, const btVector3& normal, float distance) const {
        const ColliderSlot& s = colliders[c];
        const btScalar len = normal.length();
        const btVector3 unit = len > 0 ? normal / len : normal;
        return {s.userKey, {c, s.generation}, ToGlm(point), ToGlm(unit), distance};
    }

    bool IsFollower(const ColliderSlot& s) const {
        return s.body != PHYSICS_NO_INDEX && (s.isTrigger || s.shape == ColliderShape::Mesh);
    }

    btTransform BodyWorld(const BodySlot& b) const { return b.rigid->getWorldTransform() * b.comLocalInverse; }

    btTransform ColliderWorld(const ColliderSlot& s) const {
        if (s.body == PHYSICS_NO_INDEX) return s.local;
        return BodyWorld(bodies[s.body]) * s.local;
    }

    // ---- shapes -------------------------------------------------------------------------

    static void BuildShape(const PhysicsColliderDesc& desc, ColliderSlot& s, bool& adjusted) {
        switch (desc.shape) {
        case ColliderShape::Box: {
            const btVector3 half(ClampExtent(desc.size.x * 0.5f, adjusted), ClampExtent(desc.size.y * 0.5f, adjusted),
                                 ClampExtent(desc.size.z * 0.5f, adjusted));
            auto box = std::make_unique<btBoxShape>(half);
            // The margin sits inside the box; on a box thinner than two margins it would turn
            // the inner box inside out.
            const float smallest = std::min({half.x(), half.y(), half.z()});
            box->setMargin(std::min(DEFAULT_MARGIN, smallest * 0.5f));
            s.volume = 8.0f * half.x() * half.y() * half.z();
            s.btShape = std::move(box);
            break;
        }
        case ColliderShape::Sphere: {
            const float r = ClampExtent(desc.radius, adjusted);
            s.volume = 4.0f / 3.0f * SIMD_PI * r * r * r;
            s.btShape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ColliderShape::Capsule: {
            const float r = ClampExtent(desc.radius, adjusted);
            const float total = ClampExtent(desc.height, adjusted);
            // Unity's height includes both caps; Bullet's is the cylinder between them.
            const float cylinder = std::max(total - 2.0f * r, 0.0f);
            s.volume = SIMD_PI * r * r * cylinder + 4.0f / 3.0f * SIMD_PI * r * r * r;
            s.btShape = std::make_unique<btCapsuleShape>(r, cylinder);
            break;
        }
        case ColliderShape::Mesh:
            BuildMesh(desc, s, adjusted);
            break;
        }
    }

    static void BuildMesh(const PhysicsColliderDesc& desc, ColliderSlot& s, bool& adjusted) {
        s.volume = 0.0f;
        s.meshVertices.clear();
        s.meshIndices.clear();
        s.meshVertices.reserve(desc.vertices.size() * 3);
        for (const glm::vec3& v : desc.vertices) {
            const bool finite = std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
            if (!finite) adjusted = true;
            s.meshVertices.push_back(finite ? v.x : 0.0f);
            s.meshVertices.push_back(finite ? v.y : 0.0f);
            s.meshVertices.push_back(finite ? v.z : 0.0f);
        }
        if (desc.indices.size() % 3 != 0) adjusted = true;
        const std::size_t vertexCount = desc.vertices.size();
        for (std::size_t i = 0; i + 2 < desc.indices.size(); i += 3) {
            const std::uint32_t a = desc.indices[i], b = desc.indices[i + 1], c = desc.indices[i + 2];
            if (a >= vertexCount || b >= vertexCount || c >= vertexCount) {
                adjusted = true;
                continue;
            }
            s.meshIndices.push_back(static_cast<int>(a));
            s.meshIndices.push_back(static_cast<int>(b));
            s.meshIndices.push_back(static_cast<int>(c));
        }
        if (s.meshIndices.empty()) {
            // Bullet cannot build a tree over no triangles; an empty shape collides with nothing.
            adjusted = true;
            s.btShape = std::make_unique<btEmptyShape>();
            return;
        }
        s.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(vertexCount), s.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        s.btShape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
    }

    // ---- collision objects of colliders ----------------------------------------------------

    void AddObject(std::uint32_t c) {
        ColliderSlot& s = colliders[c];
        if (!s.object) {
            s.object = std::make_unique<btCollisionObject>();
            s.object->setUserIndex(static_cast<int>(c));
        }
        s.object->setCollisionShape(s.btShape.get());
        s.object->setUserIndex2(s.body == PHYSICS_NO_INDEX ? -1 : static_cast<int>(s.body));
        // Objects riding on a body are flagged kinematic so they count as moving and stay awake.
        int flags =
            s.body == PHYSICS_NO_INDEX ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
        // Triggers still get contact manifolds from Bullet, just no solver response.
        if (s.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        s.object->setCollisionFlags(flags);
        s.object->setWorldTransform(ColliderWorld(s));
        s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
        world->addCollisionObject(s.object.get(), AsGroup(LayerBit(s.layer)), -1);
        // Static objects sleep like Bullet's static bodies, so resting bodies cost nothing
        // against them.
        s.object->forceActivationState(s.body == PHYSICS_NO_INDEX ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
        s.inWorld = true;
        if (s.body == PHYSICS_NO_INDEX) WakeAround(s.object.get());
    }

    void RemoveObject(std::uint32_t c) {
        ColliderSlot& s = colliders[c];
        if (!s.inWorld) return;
        if (s.body == PHYSICS_NO_INDEX) WakeAround(s.object.get());
        world->removeCollisionObject(s.object.get());
        s.inWorld = false;
    }

    void WakeAround(const btCollisionObject* object) {
        btVector3 lo, hi;
        object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
        WakeCallback wake(this);
        broadphase.aabbTest(lo, hi, wake);
    }

    void PlaceFollowers(const BodySlot& b) {
        const btTransform pose = BodyWorld(b);
        for (const std::uint32_t f : b.followers) {
            ColliderSlot& s = colliders[f];
            if (!s.inWorld) continue;
            s.object->setWorldTransform(pose * s.local);
            world->updateSingleAabb(s.object.get());
        }
    }

    // ---- bodies -------------------------------------------------------------------------

    // Sets mass, inertia, flags, gravity and damping from the body's settings. The body must be
    // out of the world: Bullet sorts bodies into static and moving lists when they are added.
    void ApplyMotion(BodySlot& b) {
        btRigidBody* rigid = b.rigid.get();
        int flags = rigid->getCollisionFlags();
        if (b.kinematic) {
            rigid->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            rigid->setMassProps(0.0f, btVector3(0, 0, 0)); // also sets CF_STATIC_OBJECT, as Bullet expects
            rigid->setLinearVelocity(btVector3(0, 0, 0));
            rigid->setAngularVelocity(btVector3(0, 0, 0));
        } else {
            rigid->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            btVector3 inertia(0, 0, 0);
            const btCollisionShape* shape = rigid->getCollisionShape();
            if (b.parts.empty())
                inertia.setValue(EMPTY_BODY_INERTIA * b.mass, EMPTY_BODY_INERTIA * b.mass, EMPTY_BODY_INERTIA * b.mass);
            else
                shape->calculateLocalInertia(b.mass, inertia);
            // Frozen rotation: infinite inertia (Bullet stores zero inverse inertia for zero).
            if (b.freezeRotation) inertia.setValue(0, 0, 0);
            rigid->setMassProps(b.mass, inertia);
        }
        rigid->setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
        if (b.freezeRotation) rigid->setAngularVelocity(btVector3(0, 0, 0));
        rigid->updateInertiaTensor();
        // Without this flag the world would overwrite our per-body gravity on SetGravity.
        rigid->setFlags(b.useGravity ? (rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                                     : (rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY));
        rigid->setGravity(b.useGravity && !b.kinematic ? gravity : btVector3(0, 0, 0));
        rigid->setDamping(DampingFromDrag(b.drag), DampingFromDrag(b.angularDrag));
    }

    void AddBody(BodySlot& b) {
        std::uint32_t group = 0;
        for (const std::uint32_t c : b.parts)
            group |= LayerBit(colliders[c].layer);
        world->addRigidBody(b.rigid.get(), AsGroup(group), -1);
        b.rigid->setDeactivationTime(0.0f);
        // Kinematic bodies sleep once they stop and wake when moved (MoveKinematic); a passenger
        // starts asleep.
        const auto index = static_cast<std::uint32_t>(&b - bodies.data());
        if (b.kinematic && b.passenger) {
            b.rigid->forceActivationState(ISLAND_SLEEPING);
            MarkChanged(index);
        } else {
            b.rigid->forceActivationState(ACTIVE_TAG);
            Touch(index);
        }
    }

    // The body takes part in the coming step: its velocities are recorded before the solver and
    // its pose and contacts are read after it.
    void Touch(std::uint32_t index) {
        BodySlot& b = bodies[index];
        if (b.liveStamp == stepNow) return;
        b.liveStamp = stepNow;
        live.push_back(index);
    }

    // Wakes the body (a passenger only has its contacts read again).
    void Wake(std::uint32_t index) {
        BodySlot& b = bodies[index];
        if (b.kinematic && b.passenger) {
            MarkChanged(index);
            return;
        }
        b.rigid->activate(true);
        Touch(index);
    }

    // The contacts of a sleeping body are read again after the coming step, as if it were awake.
    void MarkChanged(std::uint32_t index) { changedStamps[index] = stepNow; }

    // What moves a Bullet object: the index of its body, or STATIC_OWNER, or RIDER_OWNER.
    static std::int32_t OwnerOf(const btCollisionObject* o) {
        const int b = o->getUserIndex2();
        if (b < 0) return STATIC_OWNER;
        return o->getUserIndex() >= 0 ? RIDER_OWNER : b;
    }

    // Whether the just finished step may have changed the contacts of what the owner moves.
    // Read for every pair of every step, from the pair alone and the small stamp array.
    bool LiveInStep(std::int32_t owner) const {
        if (owner == RIDER_OWNER) return true;
        return owner >= 0 && changedStamps[static_cast<std::size_t>(owner)] == stepNow;
    }

    // Rebuilds the body's Bullet shape from its enabled colliders. One solid collider is used
    // as is, with the centre of mass at its pose; several go into a compound around their
    // volume-weighted centre. The body keeps its pose.
    void RebuildBody(std::uint32_t index) {
        BodySlot& b = bodies[index];
        const btTransform pose = BodyWorld(b);
        WakeAround(b.rigid.get()); // bodies resting on a part that goes away must not hang in the air
        world->removeRigidBody(b.rigid.get());

        b.parts.clear();
        b.followers.clear();
        for (const std::uint32_t c : b.colliders) {
            ColliderSlot& s = colliders[c];
            if (IsFollower(s))
                b.followers.push_back(c);
            else if (s.enabled)
                b.parts.push_back(c);
        }

        std::unique_ptr<btCompoundShape> compound;
        btCollisionShape* shape = nullptr;
        if (b.parts.size() == 1 && colliders[b.parts[0]].shape != ColliderShape::Mesh) {
            const ColliderSlot& only = colliders[b.parts[0]];
            shape = only.btShape.get();
            b.comLocal = only.local;
        } else {
            btVector3 centre(0, 0, 0);
            float total = 0.0f;
            for (const std::uint32_t c : b.parts) {
                const float weight = std::max(colliders[c].volume, 1.0e-9f);
                centre += colliders[c].local.getOrigin() * weight;
                total += weight;
            }
            if (total > 0.0f) centre /= total;
            b.comLocal = btTransform(btQuaternion::getIdentity(), centre);
            const int count = static_cast<int>(b.parts.size());
            compound = std::make_unique<btCompoundShape>(true, count);
            const btTransform toCom = b.comLocal.inverse();
            for (const std::uint32_t c : b.parts)
                compound->addChildShape(toCom * colliders[c].local, colliders[c].btShape.get());
            shape = compound.get();
        }
        b.comLocalInverse = b.comLocal.inverse();
        b.rigid->setCollisionShape(shape);
        b.compound = std::move(compound); // the old compound goes only after Bullet stopped using it

        const btTransform com = pose * b.comLocal;
        b.rigid->setWorldTransform(com);
        b.rigid->setInterpolationWorldTransform(com);
        ApplyMotion(b);
        AddBody(b);

        for (const std::uint32_t f : b.followers) {
            const bool want = colliders[f].enabled;
            if (colliders[f].inWorld) RemoveObject(f);
            if (want) AddObject(f);
        }
    }

    // Re-adds the body after a change of motion type.
    void ReAddBody(BodySlot& b) {
        world->removeRigidBody(b.rigid.get());
        ApplyMotion(b);
        AddBody(b);
    }

    void DropPairsOf(std::uint32_t c) {
        std::erase_if(previousPairs, [c](const Pair& p) { return p.colliderA == c || p.colliderB == c; });
    }

    void FreeCollider(std::uint32_t c) {
        ColliderSlot& s = colliders[c];
        s.object.reset();
        s.btShape.reset();
        s.meshArray.reset();
        s.meshVertices = {};
        s.meshIndices = {};
        s.alive = false;
        s.body = PHYSICS_NO_INDEX;
        ++s.generation;
        freeColliders.push_back(c);
        --liveColliders;
    }

    // ---- stepping -----------------------------------------------------------------------

    static void PreTick(btDynamicsWorld* dynamicsWorld, btScalar) {
        // Runs inside stepSimulation after kinematic velocities are derived and before the
        // solver: after stepSimulation the velocities already include the bounce.
        // Only live bodies: a sleeping body keeps the zero velocities it fell asleep with.
        auto* self = static_cast<Impl*>(dynamicsWorld->getWorldUserInfo());
        for (const std::uint32_t i : self->live) {
            BodySlot& b = self->bodies[i];
            if (!b.alive) continue;
            b.preLinear = b.rigid->getLinearVelocity();
            b.preAngular = b.rigid->getAngularVelocity();
            b.preCom = b.rigid->getCenterOfMassPosition();
        }
    }

    // The bodies of the coming step: the dynamic ones awake after the last step, the kinematic
    // ones that moved in it, and every body woken or moved since.
    void GatherLive() {
        for (const std::uint32_t i : awake)
            Touch(i);
        for (const std::uint32_t i : stillLive)
            if (bodies[i].alive) Touch(i);
        stillLive.clear();
        awakeNow.clear();
    }

    // After a step: reports the dynamic bodies that moved and sends kinematic bodies that did
    // not move to sleep. Visits the live bodies only.
    void CollectMoved() {
        moved.clear();
        std::sort(awakeNow.begin(), awakeNow.end());
        const std::uint32_t done = stepNow;
        for (const std::uint32_t i : awakeNow) {
            BodySlot& b = bodies[i];
            b.reportedStamp = done;
            changedStamps[i] = done;
            moved.push_back({{i, b.generation}, b.userKey, ToPose(BodyWorld(b))});
            PlaceFollowers(b);
        }
        for (const std::uint32_t i : live) {
            BodySlot& b = bodies[i];
            if (!b.alive || b.reportedStamp == done) continue;
            changedStamps[i] = done; // live during the step's collision detection
            if (b.kinematic) {
                if (b.movedStamp == done) {
                    stillLive.push_back(i); // its last move is read by the next step
                } else if (b.rigid->isActive()) {
                    b.rigid->forceActivationState(ISLAND_SLEEPING);
                    b.rigid->setLinearVelocity(btVector3(0, 0, 0));
                    b.rigid->setAngularVelocity(btVector3(0, 0, 0));
                    b.rigid->setInterpolationLinearVelocity(btVector3(0, 0, 0));
                    b.rigid->setInterpolationAngularVelocity(btVector3(0, 0, 0));
                    ClearPreStep(b);
                }
                continue;
            }
            if (b.rigid->isActive()) continue;
            // Fell asleep in this step, which still moved it a little: report that pose, and give
            // its bounding box the final pose, as Bullet no longer updates it.
            moved.push_back({{i, b.generation}, b.userKey, ToPose(BodyWorld(b))});
            PlaceFollowers(b);
            world->updateSingleAabb(b.rigid.get());
            ClearPreStep(b);
        }
        std::sort(moved.begin(), moved.end(),
                  [](const PhysicsBodyPose& x, const PhysicsBodyPose& y) { return x.body.index < y.body.index; });
        live.clear();
        std::swap(awake, awakeNow);
    }

    // A sleeping body rests: zero velocities at its place, for the contacts others make with it.
    static void ClearPreStep(BodySlot& b) {
        b.preLinear.setZero();
        b.preAngular.setZero();
        b.preCom = b.rigid->getCenterOfMassPosition();
    }

    btVector3 PointVelocity(std::uint32_t c, const btVector3& point) const {
        const std::uint32_t bi = colliders[c].body;
        if (bi == PHYSICS_NO_INDEX) return {0, 0, 0};
        const BodySlot& b = bodies[bi];
        return b.preLinear + b.preAngular.cross(point - b.preCom);
    }

    bool MovesDynamically(const btCollisionObject* object) const {
        const int b = object->getUserIndex2();
        return b >= 0 && !bodies[static_cast<std::size_t>(b)].kinematic;
    }

    // Contact pairs of the step, from the manifolds of live objects only. A pair whose two objects
    // both sleep (and were not moved asleep) has the same contacts as after the last step: it is
    // carried over without reading its manifold.
    void ExtractContacts() {
        runs.clear();
        rawPoints.clear();
        currentPairs.clear();
        freshPairs.clear();
        points.clear();
        triggerEvents.clear();
        collisionEvents.clear();

        const int manifoldCount = dispatcher.getNumManifolds();
        assert(manifoldOwners.size() == static_cast<std::size_t>(manifoldCount));
        for (int i = 0; i < manifoldCount; ++i) {
            const auto [owner0, owner1] = manifoldOwners[static_cast<std::size_t>(i)];
            if (!LiveInStep(owner0) && !LiveInStep(owner1)) continue;
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            const int count = manifold->getNumContacts();
            if (count == 0) continue;
            const btCollisionObject* o0 = manifold->getBody0();
            const btCollisionObject* o1 = manifold->getBody1();
            const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
            // Like Unity, solid contacts need a dynamic body on one side.
            if (!trigger && !MovesDynamically(o0) && !MovesDynamically(o1)) continue;
            const bool asleep =
                !(o0->isActive() && !o0->isStaticObject()) && !(o1->isActive() && !o1->isStaticObject());
            const std::size_t firstRun = runs.size();
            for (int j = 0; j < count; ++j) {
                const btManifoldPoint& point = manifold->getContactPoint(j);
                // Manifolds keep points up to the breaking threshold apart: only touching ones count.
                if (point.getDistance() > 0) continue;
                const std::uint32_t c0 = ResolveCollider(o0, point.m_index0);
                const std::uint32_t c1 = ResolveCollider(o1, point.m_index1);
                if (c0 == PHYSICS_NO_INDEX || c1 == PHYSICS_NO_INDEX || c0 == c1) continue;
                const bool swapped = c1 < c0;
                const std::uint32_t a = swapped ? c1 : c0;
                const std::uint32_t b = swapped ? c0 : c1;
                const std::uint64_t key = PairKey(a, b);
                if (runs.size() == firstRun || runs.back().key != key)
                    runs.push_back({key, static_cast<std::uint32_t>(runs.size()), a, b,
                                    static_cast<std::uint32_t>(rawPoints.size()), 0, trigger, asleep,
                                    swapped ? owner1 : owner0, swapped ? owner0 : owner1});
                if (!trigger) {
                    // Bullet's normal points from body1 to body0; ours from B to A.
                    const btVector3 normal = swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
                    const btVector3 mid = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
                    rawPoints.push_back({ToGlm(mid), ToGlm(normal), point.getDistance()});
                    ++runs.back().count;
                }
            }
        }

        std::sort(runs.begin(), runs.end(),
                  [](const Run& x, const Run& y) { return x.key != y.key ? x.key < y.key : x.seq < y.seq; });
        for (const Run& run : runs) {
            if (freshPairs.empty() || freshPairs.back().key != run.key)
                freshPairs.push_back({run.key, run.colliderA, run.colliderB, static_cast<std::uint32_t>(points.size()),
                                      0, run.trigger, run.asleep, run.ownerA, run.ownerB});
            else
                freshPairs.back().asleep = freshPairs.back().asleep && run.asleep;
            for (std::uint32_t k = 0; k < run.count; ++k)
                points.push_back(rawPoints[run.firstPoint + k]);
            freshPairs.back().count += run.count;
        }

        // One pass over the last step's pairs and the fresh ones, both in key order: a pair of
        // two sleeping owners is carried over as it was; the others end, begin or go on.
        std::size_t i = 0, f = 0;
        while (i < previousPairs.size() || f < freshPairs.size()) {
            if (f == freshPairs.size() || (i < previousPairs.size() && previousPairs[i].key < freshPairs[f].key)) {
                const Pair& old = previousPairs[i++];
                if (LiveInStep(old.ownerA) || LiveInStep(old.ownerB)) {
                    Emit(old, ContactPhase::Exit);
                    continue;
                }
                Pair kept = old;
                kept.firstPoint = 0;
                kept.count = 0;
                kept.asleep = true;
                currentPairs.push_back(kept);
                // Like the usual engines, resting contacts of sleeping bodies send no stay: a
                // store full of goods at rest costs nothing per step. Triggers go on staying.
                if (kept.trigger) Emit(kept, ContactPhase::Stay);
            } else if (i == previousPairs.size() || freshPairs[f].key < previousPairs[i].key) {
                currentPairs.push_back(freshPairs[f++]);
                Emit(currentPairs.back(), ContactPhase::Enter);
            } else {
                const Pair& old = previousPairs[i++];
                currentPairs.push_back(freshPairs[f++]);
                const Pair& pair = currentPairs.back();
                if (old.trigger != pair.trigger) {
                    Emit(old, ContactPhase::Exit);
                    Emit(pair, ContactPhase::Enter);
                } else if (pair.trigger || !pair.asleep) {
                    Emit(pair, ContactPhase::Stay);
                }
            }
        }
        std::swap(previousPairs, currentPairs);
    }

    void Emit(const Pair& pair, ContactPhase phase) {
        const ColliderSlot& a = colliders[pair.colliderA];
        const ColliderSlot& b = colliders[pair.colliderB];
        const PhysicsColliderHandle ha{pair.colliderA, a.generation};
        const PhysicsColliderHandle hb{pair.colliderB, b.generation};
        if (pair.trigger) {
            triggerEvents.push_back({phase, a.userKey, b.userKey, ha, hb});
            return;
        }
        PhysicsCollisionEvent event{phase, a.userKey, b.userKey, ha, hb, pair.firstPoint, 0, glm::vec3(0.0f)};
        if (phase != ContactPhase::Exit && pair.count > 0) {
            event.pointCount = pair.count;
            glm::vec3 sum(0.0f);
            for (std::uint32_t k = 0; k < pair.count; ++k)
                sum += points[pair.firstPoint + k].point;
            const btVector3 at = ToBt(sum / static_cast<float>(pair.count));
            event.relativeVelocity = ToGlm(PointVelocity(pair.colliderA, at) - PointVelocity(pair.colliderB, at));
        } else {
            event.firstPoint = 0;
        }
        collisionEvents.push_back(event);
    }
};

// ---- PhysicsWorld -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    ++impl->revision;
    impl->gravity = ToBt(gravity);
    impl->world->setGravity(impl->gravity);
    for (auto& b : impl->bodies)
        if (b.alive && b.useGravity && !b.kinematic) {
            b.rigid->setGravity(impl->gravity);
            impl->Wake(static_cast<std::uint32_t>(&b - impl->bodies.data()));
        }
}

glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(impl->gravity);
}

PhysicsBodyHandle PhysicsWorld::CreateBody(const PhysicsBodyDesc& desc) {
    ++impl->revision;
    std::uint32_t index;
    if (!impl->freeBodies.empty()) {
        index = impl->freeBodies.back();
        impl->freeBodies.pop_back();
    } else {
        index = static_cast<std::uint32_t>(impl->bodies.size());
        impl->bodies.emplace_back();
        impl->changedStamps.push_back(0);
    }
    Impl::BodySlot& b = impl->bodies[index];
    b.alive = true;
    b.kinematic = desc.isKinematic;
    b.useGravity = desc.useGravity;
    b.freezeRotation = desc.freezeRotation;
    b.mass = (desc.mass > MIN_MASS && std::isfinite(desc.mass)) ? desc.mass : MIN_MASS;
    b.drag = desc.drag;
    b.angularDrag = desc.angularDrag;
    b.userKey = desc.userKey;
    b.passenger = false;
    b.liveStamp = b.movedStamp = b.reportedStamp = 0;
    impl->changedStamps[index] = 0;
    b.colliders.clear();
    b.parts.clear();
    b.followers.clear();
    b.compound = std::make_unique<btCompoundShape>(false, 0);
    b.comLocal = btTransform::getIdentity();
    b.comLocalInverse = btTransform::getIdentity();
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.compound.get(), btVector3(0, 0, 0));
    b.rigid = impl->rigidPool.Make(info);
    b.reporter = std::make_unique<Impl::AwakeReporter>(b.rigid.get(), &impl->awakeNow, index);
    b.rigid->setMotionState(b.reporter.get());
    b.rigid->setUserIndex(-1);
    b.rigid->setUserIndex2(static_cast<int>(index));
    const btTransform pose = ToBt(desc.pose);
    b.rigid->setWorldTransform(pose);
    b.rigid->setInterpolationWorldTransform(pose);
    b.preLinear.setZero();
    b.preAngular.setZero();
    b.preCom = pose.getOrigin();
    impl->ApplyMotion(b);
    impl->AddBody(b);
    ++impl->liveBodies;
    return {index, b.generation};
}

void PhysicsWorld::DestroyBody(PhysicsBodyHandle body) {
    ++impl->revision;
    Impl::BodySlot* b = impl->Body(body);
    if (!b) return;
    impl->WakeAround(b->rigid.get());
    impl->world->removeRigidBody(b->rigid.get());
    for (const std::uint32_t c : b->colliders) {
        impl->DropPairsOf(c);
        impl->RemoveObject(c);
        impl->FreeCollider(c);
    }
    b->colliders.clear();
    b->parts.clear();
    b->followers.clear();
    b->rigid.reset();
    b->reporter.reset();
    // A later body in this slot is not the owner its pieces ignored.
    if (b->noContactWith != PHYSICS_NO_INDEX) --impl->bodies[b->noContactWith].riders;
    b->noContactWith = PHYSICS_NO_INDEX;
    if (b->riders > 0)
        for (auto& other : impl->bodies)
            if (other.noContactWith == body.index) other.noContactWith = PHYSICS_NO_INDEX;
    b->riders = 0;
    b->compound.reset();
    b->alive = false;
    ++b->generation;
    impl->freeBodies.push_back(body.index);
    --impl->liveBodies;
}

bool PhysicsWorld::IsAlive(PhysicsBodyHandle body) const {
    return impl->Live(body);
}

void PhysicsWorld::SetKinematic(PhysicsBodyHandle body, bool isKinematic) {
    ++impl->revision;
    Impl::BodySlot* b = impl->Body(body);
    if (!b || b->kinematic == isKinematic) return;
    b->kinematic = isKinematic;
    impl->ReAddBody(*b);
}

bool PhysicsWorld::IsKinematic(PhysicsBodyHandle body) const {
    const Impl::BodySlot* b = impl->Body(body);
    return b && b->kinematic;
}

void PhysicsWorld::SetMass(PhysicsBodyHandle body, float mass) {
    ++impl->revision;
    Impl::BodySlot* b = impl->Body(body);
    if (!b) return;
    b->mass = (mass > MIN_MASS && std::isfinite(mass)) ? mass : MIN_MASS;
    impl->ReAddBody(*b);
}

void PhysicsWorld::SetUseGravity(PhysicsBodyHandle body, bool useGravity) {
    ++impl->revision;
    Impl::BodySlot* b = impl->Body(body);
    if (!b) return;
    b->useGravity = useGravity;
    impl->ApplyMotion(*b);
    impl->Wake(body.index);
}

void PhysicsWorld::SetFreezeRotation(PhysicsBodyHandle body, bool freezeRotation) {
    ++impl->revision;
    Impl::BodySlot* b = impl->Body(body);
    if (!b) return;
    b->freezeRotation = freezeRotation;
    impl->ApplyMotion(*b);
    impl->Wake(body.index);
}

void PhysicsWorld::SetDrag(PhysicsBodyHandle body, float drag, float angularDrag) {
    ++impl->revision;
    Impl::BodySlot* b = impl->Body(body);
    if (!b) return;
    b->drag = drag;
    b->angularDrag = angularDrag;
    b->rigid->setDamping(DampingFromDrag(drag), DampingFromDrag(angularDrag));
}

PhysicsPose PhysicsWorld::BodyPose(PhysicsBodyHandle body) const {
    const Impl::BodySlot* b = impl->Body(body);
    return b ? ToPose(impl->BodyWorld(*b)) : PhysicsPose{};
}

void PhysicsWorld::MoveKinematic(PhysicsBodyHandle body, const PhysicsPose& pose) {
    ++impl->revision;
    Impl::BodySlot* b = impl->Body(body);
    if (!b) return;
    if (!b->kinematic) {
        Teleport(body, pose, true);
        return;
    }
    const btTransform com = ToBt(pose) * b->comLocal;
    if (b->passenger) {
        // Rides along asleep: no sweep, no push, nothing woken around it.
        b->rigid->setWorldTransform(com);
        b->rigid->setInterpolationWorldTransform(com);
        impl->MarkChanged(body.index);
    } else {
        // Only the world transform: Bullet derives the kinematic velocity from the interpolation
        // transform (last step's pose) to this one, which is what pushes dynamic bodies. A
        // sleeping kinematic body would ignore it: it wakes for the step.
        b->rigid->setWorldTransform(com);
        b->movedStamp = impl->stepNow;
        impl->Wake(body.index);
    }
    impl->world->updateSingleAabb(b->rigid.get());
    impl->PlaceFollowers(*b);
}

void PhysicsWorld::Teleport(PhysicsBodyHandle body, const PhysicsPose& pose, bool keepVelocity) {
    ++impl->revision;
    Impl::BodySlot* b = impl->Body(body);
    if (!b) return;
    const btTransform com = ToBt(pose) * b->comLocal;
    b->rigid->setWorldTransform(com);
    b->rigid->setInterpolationWorldTransform(com);
    if (!keepVelocity) {
        b->rigid->setLinearVelocity(btVector3(0, 0, 0));
        b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
    b->rigid->setInterpolationLinearVelocity(b->rigid->getLinearVelocity());
    b->rigid->setInterpolationAngularVelocity(b->rigid->getAngularVelocity());
    impl->Wake(body.index);
    impl->world->updateSingleAabb(b->rigid.get());
    impl->PlaceFollowers(*b);
}

glm::vec3 PhysicsWorld::LinearVelocity(PhysicsBodyHandle body) const {
    const Impl::BodySlot* b = impl->Body(body);
    return b ? ToGlm(b->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::AngularVelocity(PhysicsBodyHandle body) const {
    const Impl::BodySlot* b = impl->Body(body);
    return b ? ToGlm(b->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetLinearVelocity(PhysicsBodyHandle body, const glm::vec3& velocity) {
    ++impl->revision;
    Impl::BodySlot* b = impl->Body(body);
    if (!b || b->kinematic) return;
    b->rigid->setLinearVelocity(ToBt(velocity));
    impl->Wake(body.index);
}

void PhysicsWorld::SetAngularVelocity(PhysicsBodyHandle body, const glm::vec3& velocity) {
    ++impl->revision;
    Impl::BodySlot* b = impl->Body(body);
    if (!b || b->kinematic || b->freezeRotation) return;
    b->rigid->setAngularVelocity(ToBt(velocity));
    impl->Wake(body.index);
}

void PhysicsWorld::AddForce(PhysicsBodyHandle body, const glm::vec3& force, ForceMode mode) {
    ++impl->revision;
    Impl::BodySlot* b = impl->Body(body);
    if (!b || b->kinematic) return;
    btRigidBody* rigid = b->rigid.get();
    // A sleeping body drops forces and impulses: wake it first.
    impl->Wake(body.index);
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        rigid->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        rigid->applyCentralForce(f * b->mass);
        break;
    case ForceMode::Impulse:
        rigid->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        rigid->applyCentralImpulse(f * b->mass);
        break;
    }
}

void PhysicsWorld::AddTorque(PhysicsBodyHandle body, const glm::vec3& torque, ForceMode mode) {
    ++impl->revision;
    Impl::BodySlot* b = impl->Body(body);
    if (!b || b->kinematic || b->freezeRotation) return;
    btRigidBody* rigid = b->rigid.get();
    impl->Wake(body.index);
    const btVector3 t = ToBt(torque);
    // Mass-free modes scale by the world inertia tensor, I = R diag(I_local) R^T.
    auto timesInertia = [rigid](const btVector3& v) {
        const btMatrix3x3& r = rigid->getWorldTransform().getBasis();
        const btVector3 inv = rigid->getInvInertiaDiagLocal();
        const btVector3 local = r.transpose() * v;
        const btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                               inv.z() > 0 ? local.z() / inv.z() : 0);
        return r * scaled;
    };
    switch (mode) {
    case ForceMode::Force:
        rigid->applyTorque(t);
        break;
    case ForceMode::Acceleration:
        rigid->applyTorque(timesInertia(t));
        break;
    case ForceMode::Impulse:
        rigid->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        rigid->applyTorqueImpulse(timesInertia(t));
        break;
    }
}

void PhysicsWorld::AddForceAtPosition(PhysicsBodyHandle body, const glm::vec3& force, const glm::vec3& worldPoint,
                                      ForceMode mode) {
    ++impl->revision;
    Impl::BodySlot* b = impl->Body(body);
    if (!b || b->kinematic) return;
    btRigidBody* rigid = b->rigid.get();
    impl->Wake(body.index);
    const btVector3 f = ToBt(force);
    const btVector3 arm = ToBt(worldPoint) - rigid->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
        rigid->applyForce(f, arm);
        break;
    case ForceMode::Acceleration:
        rigid->applyForce(f * b->mass, arm);
        break;
    case ForceMode::Impulse:
        rigid->applyImpulse(f, arm);
        break;
    case ForceMode::VelocityChange:
        rigid->applyImpulse(f * b->mass, arm);
        break;
    }
}

void PhysicsWorld::AddExplosionForce(PhysicsBodyHandle body, float force, const glm::vec3& centre, float radius,
                                     float upwardsModifier, ForceMode mode) {
    ++impl->revision;
    Impl::BodySlot* b = impl->Body(body);
    if (!b || b->kinematic) return;
    const btVector3 com = b->rigid->getCenterOfMassPosition();
    const btVector3 c = ToBt(centre);
    const float distance = (com - c).length();
    if (radius > 0.0f && distance >= radius) return;
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // The upwards modifier lowers the apparent centre, so the push gains an upward part.
    btVector3 direction = com - (c - btVector3(0, upwardsModifier, 0));
    const float length = direction.length();
    direction = length > 1.0e-6f ? direction / length : btVector3(0, 1, 0);
    AddForce(body, ToGlm(direction * (force * falloff)), mode);
}

void PhysicsWorld::SetPassenger(PhysicsBodyHandle body, bool passenger) {
    ++impl->revision;
    Impl::BodySlot* b = impl->Body(body);
    if (!b || b->passenger == passenger) return;
    b->passenger = passenger;
    if (!b->kinematic) return;
    if (passenger) {
        b->rigid->forceActivationState(ISLAND_SLEEPING);
        b->rigid->setLinearVelocity(btVector3(0, 0, 0));
        b->rigid->setAngularVelocity(btVector3(0, 0, 0));
        impl->MarkChanged(body.index);
    } else {
        impl->Wake(body.index);
    }
}

bool PhysicsWorld::IsSleeping(PhysicsBodyHandle body) const {
    const Impl::BodySlot* b = impl->Body(body);
    return b && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetNoContactWith(PhysicsBodyHandle body, PhysicsBodyHandle other) {
    ++impl->revision;
    Impl::BodySlot* b = impl->Body(body);
    if (!b) return;
    if (b->noContactWith != PHYSICS_NO_INDEX) --impl->bodies[b->noContactWith].riders;
    b->noContactWith = impl->Body(other) ? other.index : PHYSICS_NO_INDEX;
    if (b->noContactWith != PHYSICS_NO_INDEX) ++impl->bodies[b->noContactWith].riders;
    // Pairs found before the rule was set go at once, and the body's contacts are read again.
    impl->MarkChanged(body.index);
    auto* cache = impl->world->getPairCache();
    auto* dispatcher = impl->world->getDispatcher();
    if (auto* proxy = b->rigid->getBroadphaseHandle()) cache->cleanProxyFromPairs(proxy, dispatcher);
    for (std::uint32_t f : b->followers)
        if (auto* proxy = impl->colliders[f].object->getBroadphaseHandle())
            cache->cleanProxyFromPairs(proxy, dispatcher);
}

void PhysicsWorld::WakeUp(PhysicsBodyHandle body) {
    ++impl->revision;
    Impl::BodySlot* b = impl->Body(body);
    if (b) impl->Wake(body.index);
}

PhysicsColliderResult PhysicsWorld::CreateCollider(const PhysicsColliderDesc& desc, PhysicsBodyHandle body) {
    ++impl->revision;
    std::uint32_t bodyIndex = PHYSICS_NO_INDEX;
    if (body.IsSet()) {
        if (!impl->Body(body)) return {};
        bodyIndex = body.index;
    }
    std::uint32_t c;
    if (!impl->freeColliders.empty()) {
        c = impl->freeColliders.back();
        impl->freeColliders.pop_back();
    } else {
        c = static_cast<std::uint32_t>(impl->colliders.size());
        impl->colliders.emplace_back();
        impl->stamps.push_back(0);
    }
    Impl::ColliderSlot& s = impl->colliders[c];
    bool adjusted = false;
    s.alive = true;
    s.shape = desc.shape;
    s.isTrigger = desc.isTrigger;
    s.enabled = desc.enabled;
    if (desc.layer >= PHYSICS_LAYER_COUNT) adjusted = true;
    s.layer = desc.layer < PHYSICS_LAYER_COUNT ? desc.layer : 0;
    s.userKey = desc.userKey;
    s.body = bodyIndex;
    s.local = ToBt(desc.localPose) * btTransform(btQuaternion::getIdentity(), ToBt(desc.centre));
    Impl::BuildShape(desc, s, adjusted);
    ++impl->liveColliders;
    if (bodyIndex == PHYSICS_NO_INDEX) {
        if (s.enabled) impl->AddObject(c);
    } else {
        impl->bodies[bodyIndex].colliders.push_back(c);
        impl->RebuildBody(bodyIndex);
    }
    return {{c, s.generation}, adjusted};
}

void PhysicsWorld::DestroyCollider(PhysicsColliderHandle collider) {
    ++impl->revision;
    Impl::ColliderSlot* s = impl->Collider(collider);
    if (!s) return;
    const std::uint32_t c = collider.index;
    impl->DropPairsOf(c);
    impl->RemoveObject(c);
    const std::uint32_t bodyIndex = s->body;
    if (bodyIndex != PHYSICS_NO_INDEX) {
        std::erase(impl->bodies[bodyIndex].colliders, c);
        impl->RebuildBody(bodyIndex); // before the shape goes: the body may still point at it
    }
    impl->FreeCollider(c);
}

bool PhysicsWorld::IsAlive(PhysicsColliderHandle collider) const {
    return impl->Live(collider);
}

void PhysicsWorld::SetColliderEnabled(PhysicsColliderHandle collider, bool enabled) {
    ++impl->revision;
    Impl::ColliderSlot* s = impl->Collider(collider);
    if (!s || s->enabled == enabled) return;
    s->enabled = enabled;
    const std::uint32_t c = collider.index;
    // A collider switched off inside a trigger sends no exit: its pairs simply go.
    if (!enabled) impl->DropPairsOf(c);
    if (s->body == PHYSICS_NO_INDEX) {
        if (enabled)
            impl->AddObject(c);
        else
            impl->RemoveObject(c);
    } else {
        impl->RebuildBody(s->body);
    }
}

void PhysicsWorld::SetColliderPose(PhysicsColliderHandle collider, const glm::vec3& centre,
                                   const PhysicsPose& localPose) {
    ++impl->revision;
    Impl::ColliderSlot* s = impl->Collider(collider);
    if (!s) return;
    s->local = ToBt(localPose) * btTransform(btQuaternion::getIdentity(), ToBt(centre));
    if (s->body != PHYSICS_NO_INDEX) {
        impl->RebuildBody(s->body);
    } else if (s->inWorld) {
        // Wake what rested on the old place and what the new place lands on.
        impl->WakeAround(s->object.get());
        s->object->setWorldTransform(s->local);
        impl->world->updateSingleAabb(s->object.get());
        impl->WakeAround(s->object.get());
    }
}

void PhysicsWorld::SetColliderLayer(PhysicsColliderHandle collider, std::uint32_t layer) {
    ++impl->revision;
    Impl::ColliderSlot* s = impl->Collider(collider);
    if (!s) return;
    s->layer = layer < PHYSICS_LAYER_COUNT ? layer : 0;
    if (s->inWorld) s->object->getBroadphaseHandle()->m_collisionFilterGroup = AsGroup(LayerBit(s->layer));
    if (s->body != PHYSICS_NO_INDEX) {
        Impl::BodySlot& b = impl->bodies[s->body];
        std::uint32_t group = 0;
        for (const std::uint32_t part : b.parts)
            group |= LayerBit(impl->colliders[part].layer);
        if (b.rigid->getBroadphaseHandle()) b.rigid->getBroadphaseHandle()->m_collisionFilterGroup = AsGroup(group);
    }
}

void PhysicsWorld::SetColliderTrigger(PhysicsColliderHandle collider, bool isTrigger) {
    ++impl->revision;
    Impl::ColliderSlot* s = impl->Collider(collider);
    if (!s || s->isTrigger == isTrigger) return;
    s->isTrigger = isTrigger;
    const std::uint32_t c = collider.index;
    if (s->body != PHYSICS_NO_INDEX) {
        if (s->inWorld) impl->RemoveObject(c);
        impl->RebuildBody(s->body);
    } else if (s->inWorld) {
        impl->RemoveObject(c);
        impl->AddObject(c);
    }
}

PhysicsBodyHandle PhysicsWorld::ColliderBody(PhysicsColliderHandle collider) const {
    if (!impl->Live(collider)) return {};
    const std::uint32_t b = impl->colliders[collider.index].body;
    if (b == PHYSICS_NO_INDEX) return {};
    return {b, impl->bodies[b].generation};
}

void PhysicsWorld::Step() {
    ++impl->revision;
    impl->GatherLive();
    // One call is one tick: maxSubSteps 0 makes Bullet take exactly this step, with no
    // accumulator and no interpolated motion states. The engine keeps time itself.
    impl->world->stepSimulation(FIXED_STEP, 0, FIXED_STEP);
    impl->CollectMoved();
    impl->ExtractContacts();
    ++impl->stepNow;
}

int PhysicsWorld::OverlappingPairs() const {
    return impl->world->getPairCache()->getNumOverlappingPairs();
}

bool PhysicsWorld::PairBudgetReached() const {
    return impl->pairFilter.budgetReached;
}

std::span<const PhysicsBodyPose> PhysicsWorld::MovedBodies() const {
    return impl->moved;
}
std::span<const PhysicsTriggerEvent> PhysicsWorld::TriggerEvents() const {
    return impl->triggerEvents;
}
std::span<const PhysicsCollisionEvent> PhysicsWorld::CollisionEvents() const {
    return impl->collisionEvents;
}

std::span<const PhysicsContactPoint> PhysicsWorld::ContactPoints(const PhysicsCollisionEvent& event) const {
    if (event.firstPoint + event.pointCount > impl->points.size()) return {};
    return std::span<const PhysicsContactPoint>(impl->points).subspan(event.firstPoint, event.pointCount);
}

namespace {

// Unit direction and usable length, or nothing for a zero direction or distance.
bool PrepareRay(const glm::vec3& direction, float maxDistance, glm::vec3& unit, float& length) {
    const float len = glm::length(direction);
    if (!(len > 1.0e-12f) || !std::isfinite(len) || !(maxDistance > 0.0f)) return false;
    unit = direction / len;
    length = std::min(maxDistance, MAX_QUERY_DISTANCE);
    return true;
}

} // namespace

std::optional<PhysicsHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, QueryTriggers triggers) const {
    glm::vec3 unit;
    float length;
    if (!PrepareRay(direction, maxDistance, unit, length)) return std::nullopt;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * length);
    Impl::RayCallback callback(*impl, layerMask, triggers == QueryTriggers::Collide, nullptr, from, to, length);
    impl->world->rayTest(from, to, callback);
    if (callback.bestCollider == PHYSICS_NO_INDEX) return std::nullopt;
    return impl->MakeHit(callback.bestCollider, from.lerp(to, callback.m_closestHitFraction), callback.bestNormal,
                         callback.m_closestHitFraction * length);
}

std::size_t PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                     std::vector<PhysicsHit>& hits, std::uint32_t layerMask,
                                     QueryTriggers triggers) const {
    return RaycastAllHits(origin, direction, maxDistance, hits, layerMask, triggers, false);
}

std::size_t PhysicsWorld::RaycastAllStatic(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           std::vector<PhysicsHit>& hits, std::uint32_t layerMask,
                                           QueryTriggers triggers) const {
    return RaycastAllHits(origin, direction, maxDistance, hits, layerMask, triggers, true);
}

std::size_t PhysicsWorld::RaycastAllHits(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                         std::vector<PhysicsHit>& hits, std::uint32_t layerMask, QueryTriggers triggers,
                                         bool staticOnly) const {
    hits.clear();
    glm::vec3 unit;
    float length;
    if (!PrepareRay(direction, maxDistance, unit, length)) return 0;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * length);
    // Our own all-hits callback: Bullet's AllHitsRayResultCallback allocates and returns hits unsorted.
    Impl::RayCallback callback(*impl, layerMask, triggers == QueryTriggers::Collide, &hits, from, to, length);
    callback.staticOnly = staticOnly;
    impl->world->rayTest(from, to, callback);
    std::sort(hits.begin(), hits.end(), [](const PhysicsHit& a, const PhysicsHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider.index < b.collider.index;
    });
    // A mesh can be hit on several triangles: keep each collider's nearest hit.
    if (++impl->stampNow == 0) {
        std::fill(impl->stamps.begin(), impl->stamps.end(), 0);
        impl->stampNow = 1;
    }
    std::erase_if(hits, [this](const PhysicsHit& h) {
        std::uint32_t& stamp = impl->stamps[h.collider.index];
        if (stamp == impl->stampNow) return true;
        stamp = impl->stampNow;
        return false;
    });
    return hits.size();
}

std::optional<PhysicsHit> PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                   float maxDistance, std::uint32_t layerMask,
                                                   QueryTriggers triggers) const {
    glm::vec3 unit;
    float length;
    if (!PrepareRay(direction, maxDistance, unit, length)) return std::nullopt;
    bool ignored = false;
    impl->probeSphere.setUnscaledRadius(ClampExtent(radius, ignored));
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
    Impl::SweepCallback callback(*impl, layerMask, triggers == QueryTriggers::Collide);
    impl->world->convexSweepTest(&impl->probeSphere, from, to, callback);
    if (callback.bestCollider == PHYSICS_NO_INDEX) return std::nullopt;
    return impl->MakeHit(callback.bestCollider, callback.bestPoint, callback.bestNormal,
                         callback.m_closestHitFraction * length);
}

std::size_t PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, std::vector<PhysicsOverlap>& hits,
                                        std::uint32_t layerMask, QueryTriggers triggers) const {
    hits.clear();
    bool ignored = false;
    impl->probeSphere.setUnscaledRadius(ClampExtent(radius, ignored));
    impl->probeObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    if (++impl->stampNow == 0) {
        std::fill(impl->stamps.begin(), impl->stamps.end(), 0);
        impl->stampNow = 1;
    }
    Impl::OverlapCallback callback(*impl, layerMask, triggers == QueryTriggers::Collide, &impl->probeObject, hits);
    impl->world->contactTest(&impl->probeObject, callback);
    return hits.size();
}

std::size_t PhysicsWorld::OverlapBounds(const glm::vec3& lo, const glm::vec3& hi, std::vector<PhysicsOverlap>& hits,
                                        std::uint32_t layerMask, QueryTriggers triggers) const {
    hits.clear();
    if (++impl->stampNow == 0) {
        std::fill(impl->stamps.begin(), impl->stamps.end(), 0);
        impl->stampNow = 1;
    }
    Impl::BoundsCallback callback(*impl, layerMask, triggers == QueryTriggers::Collide, hits);
    impl->world->getBroadphase()->aabbTest(ToBt(glm::min(lo, hi)), ToBt(glm::max(lo, hi)), callback);
    return hits.size();
}

std::uint64_t PhysicsWorld::Revision() const {
    return impl->revision;
}

std::size_t PhysicsWorld::BodyCount() const {
    return impl->liveBodies;
}
std::size_t PhysicsWorld::ColliderCount() const {
    return impl->liveColliders;
}

} // namespace platform
