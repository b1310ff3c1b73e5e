#include "platform/physics/physics_system.h"

#include "platform/core/event.h"
#include "platform/core/reflection.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

#include <algorithm>

namespace platform {

GameObject& RaycastHit::gameObject() const {
    return collider->gameObject();
}

Physics::Physics(World& w) : world(w) {}

Physics::~Physics() {
    // Components may outlive the service during world teardown: forget them.
    for (Rigidbody* rb : bodies)
        rb->handle = {};
    // With the handle unset and registered false, a later Unregister or Refresh on these
    // components returns at its first check.
    for (Collider* c : colliders) {
        c->handle = {};
        c->registered = false;
    }
}

std::uint64_t Physics::KeyOf(const Component& c) const {
    // The index fills the upper 32 bits and the generation the lower: index 5, generation 2 gives
    // 0x0000000500000002. IdFromKey must split it the same way.
    return (static_cast<std::uint64_t>(c.Id().index) << 32) | c.Id().generation;
}

namespace {
ObjectId IdFromKey(std::uint64_t key, const ObjectId& sameWorld) {
    // The key holds only index and generation, so the rest of the id is copied from a component of
    // this world.
    ObjectId id = sameWorld;
    id.index = static_cast<std::uint32_t>(key >> 32);
    id.generation = static_cast<std::uint32_t>(key & 0xffffffffu);
    return id;
}
} // namespace

Collider* Physics::ColliderOf(std::uint64_t key) const {
    // A registered collider is needed to supply that sample id; with none registered no key can be
    // resolved.
    if (colliders.empty()) return nullptr;
    return Ref<Collider>::FromId(IdFromKey(key, colliders.front()->Id())).Get();
}

Rigidbody* Physics::RigidbodyOf(std::uint64_t key) const {
    if (bodies.empty()) return nullptr;
    return Ref<Rigidbody>::FromId(IdFromKey(key, bodies.front()->Id())).Get();
}

PhysicsPose Physics::PoseOf(const Transform& t) {
    return PhysicsPose{t.position(), t.rotation()};
}

// ---- registration ----------------------------------------------------------

void Physics::Register(Rigidbody& rb) {
    // For bodies the handle doubles as the registered flag.
    if (rb.handle.IsSet()) return;
    PhysicsBodyDesc desc;
    desc.pose = PoseOf(rb.transform());
    desc.isKinematic = rb.isKinematic;
    desc.mass = rb.mass;
    desc.useGravity = rb.useGravity;
    desc.freezeRotation = rb.freezeRotation;
    desc.drag = rb.drag;
    desc.angularDrag = rb.angularDrag;
    desc.userKey = KeyOf(rb);
    if (!(rb.mass > 0))
        world.log.Warning("Rigidbody on \"" + rb.gameObject().name() + "\" has mass <= 0; using a small mass");
    rb.handle = sim.CreateBody(desc);
    // The description already holds the current pose, so recording its version keeps the first
    // sync from moving the body again.
    rb.writtenVersion = rb.transform().version();
    bodies.push_back(&rb);
    unchecked.push_back(&rb);
    world.WatchPose(rb.gameObject());
    // A body nested under another one is a piece of it (a jar's shards): it never pushes its owner.
    for (GameObject* o = rb.gameObject().parent(); o; o = o->parent()) {
        // Only the nearest ancestor body that is already in the simulation is linked; the break
        // ends the search there.
        if (Rigidbody* owner = o->GetComponent<Rigidbody>(); owner && owner->handle.IsSet()) {
            sim.SetNoContactWith(rb.handle, owner->handle);
            // Until it is needed (made dynamic), it rides along asleep.
            sim.SetPassenger(rb.handle, true);
            break;
        }
    }
    // Unregister saves these speeds, so a body that is disabled and enabled again carries on
    // moving as before.
    if (rb.pendingVelocity != Vec3{0, 0, 0}) sim.SetLinearVelocity(rb.handle, rb.pendingVelocity);
    if (rb.pendingSpin != Vec3{0, 0, 0}) sim.SetAngularVelocity(rb.handle, rb.pendingSpin);
    // Colliders below that were static (or on an outer body) now belong to this body.
    std::vector<Collider*> below;
    rb.gameObject().GetComponentsInChildren<Collider>(below, false);
    // Unregistered colliders are left alone, as they get a shape when they register. The
    // attachedRigidbody test leaves out those that belong to another body further down. The handle
    // is already set here, which CreateShape needs to attach them.
    for (Collider* c : below)
        if (c->registered && c->attachedRigidbody() == &rb) Rebuild(*c);
}

void Physics::Unregister(Rigidbody& rb) {
    if (!rb.handle.IsSet()) return;
    // Read before DestroyBody, while the handle still refers to a body.
    rb.pendingVelocity = sim.LinearVelocity(rb.handle);
    rb.pendingSpin = sim.AngularVelocity(rb.handle);
    std::vector<Collider*> orphans;
    for (Collider* c : colliders) {
        if (c->body == &rb) {
            c->handle = {}; // destroyed with the body
            c->body = nullptr;
            orphans.push_back(c);
        }
    }
    sim.DestroyBody(rb.handle);
    // Cleared before the orphans are rebuilt: CreateShape treats a body without a handle as
    // absent, so they cannot attach to this one again.
    rb.handle = {};
    std::erase(bodies, &rb);
    std::erase(unchecked, &rb);
    // Colliders left behind become static, or join an outer body.
    for (Collider* c : orphans)
        CreateShape(*c);
}

void Physics::Register(Collider& c) {
    if (c.registered) return;
    c.registered = true;
    colliders.push_back(&c);
    CreateShape(c);
}

void Physics::Unregister(Collider& c) {
    if (!c.registered) return;
    DestroyShape(c);
    c.registered = false;
    std::erase(colliders, &c);
}

// A shape is replaced, not edited, so its size, trigger flag, layer and owning body are all read
// afresh. The collider stays registered throughout, but its handle changes.
void Physics::Rebuild(Collider& c) {
    DestroyShape(c);
    CreateShape(c);
}

void Physics::DestroyShape(Collider& c) {
    // The IsAlive test covers a shape that has already gone along with its body.
    if (c.handle.IsSet() && sim.IsAlive(c.handle)) sim.DestroyCollider(c.handle);
    c.handle = {};
    c.body = nullptr;
}

void Physics::CreateShape(Collider& c) {
    PhysicsColliderDesc desc;
    Transform& t = c.transform();
    // An invalid size does not stop creation: the collider still gets a shape, and the warning
    // follows once the simulation has answered.
    bool valid = c.Describe(desc, t.lossyScale());
    desc.isTrigger = c.isTrigger;
    desc.layer = static_cast<std::uint32_t>(c.gameObject().layer());
    desc.userKey = KeyOf(c);
    Rigidbody* rb = c.attachedRigidbody();
    // A body may be enabled but not registered yet. The collider then starts out static, and
    // Register for that body rebuilds it as attached.
    if (rb && !rb->handle.IsSet()) rb = nullptr;
    if (rb && dynamic_cast<MeshCollider*>(&c)) {
        world.log.Warning("MeshCollider on \"" + c.gameObject().name() +
                          "\" is static only; it does not follow its Rigidbody");
        rb = nullptr;
    }
    if (rb) {
        Transform& bt = rb->transform();
        // The pose is expressed relative to the body by undoing the body's position and rotation.
        // With the body at (1, 0, 0) turned 90 degrees about Y and the collider at (1, 0, 2), the
        // world offset (0, 0, 2) becomes (-2, 0, 0) locally. The normalize removes rounding drift
        // from the quaternion product.
        Quat inv = glm::inverse(bt.rotation());
        desc.localPose.position = inv * (t.position() - bt.position());
        desc.localPose.rotation = glm::normalize(inv * t.rotation());
    } else {
        desc.localPose = PoseOf(t);
    }
    PhysicsColliderResult r = sim.CreateCollider(desc, rb ? rb->handle : PhysicsBodyHandle{});
    if (!valid || r.adjusted)
        world.log.Warning("collider on \"" + c.gameObject().name() + "\" has an invalid size; using a small one");
    c.handle = r.handle;
    c.body = rb;
    c.staticVersion = t.version();
    // An attached collider moves with its body, whose object is watched from its own registration,
    // so only static ones need a watch here.
    if (!rb) world.WatchPose(c.gameObject());
}

// ---- stepping --------------------------------------------------------------

void Physics::SyncBeforeStep() {
    for (Rigidbody* rb : unchecked) {
        // The flag outlives the list entry: a body that is disabled and enabled again is listed
        // anew but not checked or warned about twice.
        if (rb->shapeChecked) continue;
        // Checked at the first step: colliders of the same object may register after the body.
        rb->shapeChecked = true;
        // A body whose colliders are only switched off (a good on display in a rack) is fine.
        if (!rb->gameObject().GetComponentInChildren<Collider>(true))
            world.log.Warning("Rigidbody on \"" + rb->gameObject().name() + "\" has no collider; it touches nothing");
    }
    unchecked.clear();
    // Only the objects that moved since the last step (our own write-backs among them, which
    // the version check skips): a store full of goods at rest costs nothing here.
    world.TakePoseChanges(changed);
    for (GameObject* o : changed) {
        for (const auto& component : o->components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(component.get())) {
                Transform& t = rb->transform();
                // Equal versions mean that the simulation already has this pose, usually because
                // WriteBack set it.
                if (!rb->handle.IsSet() || t.version() == rb->writtenVersion) continue;
                if (rb->isKinematic)
                    sim.MoveKinematic(rb->handle, PoseOf(t));
                else
                    sim.Teleport(rb->handle, PoseOf(t), true);
                rb->writtenVersion = t.version();
            } else if (auto* c = dynamic_cast<Collider*>(component.get())) {
                Transform& t = c->transform();
                // A collider attached to a body is skipped because its pose is relative to that
                // body; only static shapes are placed from their own transform.
                if (c->body || !c->handle.IsSet() || t.version() == c->staticVersion) continue;
                sim.SetColliderPose(c->handle, c->center * t.lossyScale(), PoseOf(t));
                c->staticVersion = t.version();
            }
        }
    }
}

void Physics::WriteBack() {
    for (const PhysicsBodyPose& moved : sim.MovedBodies()) {
        Rigidbody* rb = RigidbodyOf(moved.userKey);
        // The key may no longer resolve. A kinematic body is driven by its transform, so the
        // simulation's pose must not overwrite it.
        if (!rb || rb->isKinematic) continue;
        Transform& t = rb->transform();
        t.SetPositionAndRotation(moved.pose.position, moved.pose.rotation);
        // Taken after the write, which changes the version. Otherwise the next SyncBeforeStep
        // would see an outside move and teleport the body to its own pose.
        rb->writtenVersion = t.version();
    }
}

void Physics::FixedStep(float) {
    SyncBeforeStep();
    sim.Step();
    // bulkWarned keeps this from being logged again on every step while the pile lasts.
    if (!bulkWarned && sim.OverlappingPairs() > PhysicsWorld::BULK_PAIRS) {
        bulkWarned = true;
        world.log.Warning("physics: bodies overlap in bulk (" + std::to_string(sim.OverlappingPairs()) +
                          " overlapping pairs); contacts stop at " + std::to_string(PhysicsWorld::MAX_PAIRS) +
                          " pairs, so some of them pass through each other");
    }
    // Poses are written before callbacks run, so callbacks see objects where this step left them.
    WriteBack();
    Dispatch();
}

void Physics::Dispatch() {
    // Copied out first: callbacks may add, move or remove colliders.
    events.clear();
    points.clear();
    for (const auto& e : sim.TriggerEvents()) {
        Collider* a = ColliderOf(e.keyA);
        Collider* b = ColliderOf(e.keyB);
        if (!a || !b) continue;
        events.push_back({true, e.phase, a->Id(), b->Id(), {}, 0, 0});
    }
    for (const auto& e : sim.CollisionEvents()) {
        Collider* a = ColliderOf(e.keyA);
        Collider* b = ColliderOf(e.keyB);
        if (!a || !b) continue;
        // Events keep an offset and a count, not pointers, because points may reallocate as it
        // grows. With 3 points stored and 2 added, the event gets first 3 and count 2.
        auto first = static_cast<std::uint32_t>(points.size());
        for (const auto& p : sim.ContactPoints(e))
            points.push_back({p.point, p.normal, p.separation});
        events.push_back({false, e.phase, a->Id(), b->Id(), e.relativeVelocity, first,
                          static_cast<std::uint32_t>(points.size()) - first});
    }
    for (const PendingEvent& e : events) {
        // Each event is delivered twice, once from either collider's point of view.
        for (int side = 0; side < 2; ++side) {
            // Looked up again for each side, because a callback for an earlier event or side may
            // have destroyed either collider. If one is gone the other side has no partner either,
            // hence the break.
            Collider* self = Ref<Collider>::FromId(side == 0 ? e.a : e.b).Get();
            Collider* other = Ref<Collider>::FromId(side == 0 ? e.b : e.a).Get();
            if (!self || !other) break;
            // The collider's own object hears it, and so does its body's object.
            receivers.clear();
            GameObject& obj = self->gameObject();
            Rigidbody* rb = self->attachedRigidbody();
            auto collect = [&](GameObject& o) {
                if (!o.activeInHierarchy()) return;
                // Gathered before any callback runs, so a callback that adds components does not
                // disturb this loop.
                for (const auto& comp : o.components())
                    if (!comp->destroying()) receivers.push_back(comp.get());
            };
            collect(obj);
            // Skipped when the body sits on the collider's own object, whose components would
            // otherwise hear the event twice.
            if (rb && &rb->gameObject() != &obj) collect(rb->gameObject());
            if (receivers.empty()) continue;
            if (e.trigger) {
                for (Component* r : receivers) {
                    if (e.phase == ContactPhase::Enter)
                        r->OnTriggerEnter(*other);
                    else if (e.phase == ContactPhase::Stay)
                        r->OnTriggerStay(*other);
                    else
                        r->OnTriggerExit(*other);
                }
            } else {
                Collision col;
                col.collider = other;
                col.rigidbody = other->attachedRigidbody();
                col.gameObject = &other->gameObject();
                // The stored velocity is that of the first collider relative to the second, so the
                // second side sees it negated: (0, -3, 0) becomes (0, 3, 0).
                col.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
                if (side == 0) {
                    col.contacts = std::span<const ContactPoint>(points.data() + e.firstPoint, e.pointCount);
                } else {
                    // Normals must point towards the receiving collider, so the second side gets a
                    // reversed copy and the stored points stay as they were. The buffer is reused
                    // by later events, so a receiver that wants contacts after its callback must
                    // copy them.
                    flipped.assign(points.begin() + e.firstPoint, points.begin() + e.firstPoint + e.pointCount);
                    for (auto& p : flipped)
                        p.normal = -p.normal;
                    col.contacts = flipped;
                }
                for (Component* r : receivers) {
                    if (e.phase == ContactPhase::Enter)
                        r->OnCollisionEnter(col);
                    else if (e.phase == ContactPhase::Stay)
                        r->OnCollisionStay(col);
                    else
                        r->OnCollisionExit(col);
                }
            }
        }
    }
}

void Physics::OnTeleported(GameObject& object) {
    // The poses go in at once instead of waiting for the next sync, and recording the version
    // stops that sync from teleporting the same bodies again.
    for (Rigidbody* rb : bodies) {
        if (!rb->gameObject().IsDescendantOf(object)) continue;
        sim.Teleport(rb->handle, PoseOf(rb->transform()), false);
        rb->writtenVersion = rb->transform().version();
    }
}

// ---- queries ---------------------------------------------------------------

bool Physics::ToHit(const PhysicsHit& h, RaycastHit& out) const {
    Collider* c = ColliderOf(h.userKey);
    // Returning before any write leaves the caller's out unchanged when the key resolves to no
    // collider.
    if (!c) return false;
    out.collider = c;
    out.rigidbody = c->attachedRigidbody();
    out.point = h.point;
    out.normal = h.normal;
    out.distance = h.distance;
    return true;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    // The same ray into an unchanged world answers as before: many pickups each cast the
    // player's view ray in one frame, and only the first of them pays for it.
    LastRay& last = lastRay;
    if (last.valid && last.revision == sim.Revision() && last.origin == origin && last.direction == direction &&
        last.maxDistance == maxDistance && last.layerMask == layerMask && last.triggers == triggers) {
        if (last.found) hit = last.hit;
        return last.found;
    }
    auto h = sim.Raycast(origin, direction, maxDistance, layerMask, triggers);
    RaycastHit found;
    const bool any = h && ToHit(*h, found);
    if (any) hit = found;
    last = LastRay{true, sim.Revision(), origin, direction, maxDistance, layerMask, triggers, any, found};
    return any;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::span<const RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    sim.RaycastAll(origin, direction, maxDistance, rawHits, layerMask, triggers);
    return HitsFromRaw();
}

std::span<const RaycastHit> Physics::RaycastAllStatic(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    sim.RaycastAllStatic(origin, direction, maxDistance, rawHits, layerMask, triggers);
    return HitsFromRaw();
}

std::span<const RaycastHit> Physics::HitsFromRaw() {
    hits.clear();
    for (const PhysicsHit& h : rawHits) {
        RaycastHit out;
        if (ToHit(h, out)) hits.push_back(out);
    }
    return hits;
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    auto h = sim.SphereCast(origin, radius, direction, maxDistance, layerMask, triggers);
    return h && ToHit(*h, hit);
}

std::span<Collider* const> Physics::OverlapSphere(const Vec3& centre, float radius, std::uint32_t layerMask,
                                                  QueryTriggerInteraction triggers) {
    sim.OverlapSphere(centre, radius, rawOverlaps, layerMask, triggers);
    return CollidersFromRaw(rawOverlaps, overlaps);
}

std::span<Collider* const> Physics::OverlapBounds(const Vec3& lo, const Vec3& hi, std::uint32_t layerMask,
                                                  QueryTriggerInteraction triggers) {
    sim.OverlapBounds(lo, hi, rawBounds, layerMask, triggers);
    return CollidersFromRaw(rawBounds, bounds);
}

std::span<Collider* const> Physics::CollidersFromRaw(const std::vector<PhysicsOverlap>& raw,
                                                     std::vector<Collider*>& out) const {
    out.clear();
    for (const PhysicsOverlap& o : raw)
        if (Collider* c = ColliderOf(o.userKey)) out.push_back(c);
    return out;
}

} // namespace platform
