#include "platform/core/world.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace platform {

namespace detail {
WorldSlot worldSlots[MAX_WORLDS];

ObjectId IdOf(const Object* object) {
    return object->Id();
}

std::size_t NextServiceIndex() {
    // Atomic, so two threads asking at the same time still get different indices.
    static std::atomic<std::size_t> next{0};
    return next++;
}

std::size_t NextTypeQueryIndex() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

namespace {
std::mutex& WorldSlotMutex() {
    // A local static is built on first use, so the lock works even for a world created during
    // static initialization.
    static std::mutex m;
    return m;
}
} // namespace
} // namespace detail

// ---- layers ----------------------------------------------------------------

int LayerTable::NameToLayer(std::string_view name) const {
    for (int i = 0; i < 32; ++i)
        if (!names[i].empty() && names[i] == name) return i;
    return -1;
}

std::string_view LayerTable::LayerToName(int layer) const {
    if (layer < 0 || layer >= 32) return {};
    return names[layer];
}

std::uint32_t LayerTable::GetMask(std::initializer_list<std::string_view> layerNames) const {
    std::uint32_t mask = 0;
    for (auto n : layerNames) {
        int l = NameToLayer(n);
        // Unknown names add no bit. Names found at layers 0 and 3 give 1 | 8 = 9.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

// ---- frame lists -----------------------------------------------------------

void World::FrameList::Add(Component* c) {
    // Inserting during a walk would shift the entries under the loop's index, so additions wait in
    // pending until Flush. Outside a walk, items and keys stay parallel and sorted by key.
    if (iterating) {
        pending.push_back(c);
        return;
    }
    std::uint64_t key = c->order();
    if (keys.empty() || keys.back() < key) {
        items.push_back(c);
        keys.push_back(key);
        return;
    }
    // Adding key 30 to 10, 20, 40 finds position 2 and gives 10, 20, 30, 40. If the key is already
    // there, it is normally the hole left by Remove, and the component takes its old place back.
    auto it = std::lower_bound(keys.begin(), keys.end(), key);
    auto pos = it - keys.begin();
    if (it != keys.end() && *it == key) {
        items[static_cast<std::size_t>(pos)] = c;
        return;
    }
    keys.insert(it, key);
    items.insert(items.begin() + pos, c);
}

void World::FrameList::Remove(Component* c) {
    auto p = std::find(pending.begin(), pending.end(), c);
    if (p != pending.end()) {
        pending.erase(p);
        return;
    }
    auto it = std::lower_bound(keys.begin(), keys.end(), c->order());
    if (it == keys.end() || *it != c->order()) return;
    auto pos = static_cast<std::size_t>(it - keys.begin());
    if (items[pos] != c) return;
    // Blanked rather than erased, so a loop walking the list by index neither skips nor repeats a
    // neighbour. The key stays, which keeps the binary search working until Flush closes the gap.
    items[pos] = nullptr;
    holes = true;
}

// Closes the holes in one pass, keeping the order, then adds what was held back. The iterating
// flag must already be false, or Add would put everything back into pending.
void World::FrameList::Flush() {
    if (holes) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < items.size(); ++r) {
            if (items[r]) {
                items[w] = items[r];
                keys[w] = keys[r];
                ++w;
            }
        }
        items.resize(w);
        keys.resize(w);
        holes = false;
    }
    if (!pending.empty()) {
        std::vector<Component*> add;
        add.swap(pending);
        for (Component* c : add)
            Add(c);
    }
}

// ---- world -----------------------------------------------------------------

World::World() : routines(clock, log) {
    std::lock_guard lock(detail::WorldSlotMutex());
    // Takes the lowest free slot. Slot 0 is never handed out, and the slot's generation is copied
    // because it becomes part of each object id made here.
    for (std::uint16_t i = 1; i < detail::MAX_WORLDS; ++i) {
        if (detail::worldSlots[i].table == nullptr) {
            worldSlot = i;
            worldGeneration = detail::worldSlots[i].generation;
            detail::worldSlots[i].table = &table;
            return;
        }
    }
    assert(false && "too many worlds alive");
}

World::~World() {
    // Set first, so that no destruction from here on is reported to the watcher. Objects go before
    // the services, because DestroyNow still calls the service hooks.
    tearingDown = true;
    // Everything goes, kept objects included; components get OnDisable/OnDestroy.
    while (!rootObjects.empty())
        DestroyNow(*rootObjects.back(), false);
    routines.Clear();
    // Services are deleted in the reverse of serviceOrder, so a later one may still use an earlier
    // one in its destructor.
    for (auto it = serviceOrder.rbegin(); it != serviceOrder.rend(); ++it) {
        ServiceSlot& s = services[*it];
        if (s.ptr) s.deleter(s.ptr);
        s.ptr = nullptr;
    }
    std::lock_guard lock(detail::WorldSlotMutex());
    detail::worldSlots[worldSlot].table = nullptr;
    // The next world in this slot gets another generation, so ids kept from this world do not
    // match its objects. Zero is skipped on wrap-around.
    detail::worldSlots[worldSlot].generation++;
    if (detail::worldSlots[worldSlot].generation == 0) detail::worldSlots[worldSlot].generation = 1;
}

void World::RegisterObject(Object& o) {
    std::uint32_t index;
    // The slot freed last is reused first. If slot 5 was freed at generation 1, its next object
    // gets index 5 with generation 2, and an old id (5, 1) no longer matches.
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back({});
    }
    auto& slot = table.slots[index];
    slot.object = &o;
    o.id = ObjectId{index, slot.generation, worldSlot, worldGeneration};
    o.world = this;
}

void World::UnregisterObject(Object& o) {
    if (o.id.generation == 0) return;
    auto& slot = table.slots[o.id.index];
    slot.object = nullptr;
    slot.generation++;
    // UnregisterObject takes generation 0 as an object without a slot, so a wrapped counter must
    // not hand it out.
    if (slot.generation == 0) slot.generation = 1;
    table.freeSlots.push_back(o.id.index);
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject& o = *owned;
    // Remembered so that DestroyNow can find the owning pointer without a search.
    o.ownedIndex = ownedObjects.size();
    ownedObjects.push_back(std::move(owned));
    RegisterObject(o);
    ++liveObjects;
    o.parentObject = parent;
    if (parent)
        parent->childObjects.push_back(&o);
    else
        rootObjects.push_back(&o);
    o.AssignUniqueName();
    o.xform.MarkDirty();
    // During a build the object stays unregistered and gets no callbacks; the outermost EndBuild
    // activates it, once its components and children are in place. Outside a build it is active on
    // return if its parent is, so a component added afterwards wakes at once.
    if (buildDepth > 0) {
        buildQueue.push_back(&o);
    } else {
        o.registered = true;
        if (!parent || parent->hierarchyActive) ActivateTree(o);
    }
    return o;
}

void World::BeginBuild() {
    ++buildDepth;
}

void World::EndBuild() {
    assert(buildDepth > 0);
    // Builds nest; only the outermost one activates anything.
    if (--buildDepth > 0) return;
    std::vector<GameObject*> built;
    built.swap(buildQueue);
    // The whole batch is registered before the first callback, so an Awake that switches another
    // built object on or off takes effect. If A, its child B, and C under an existing active
    // object were built, activation starts at A and C, and B comes with A.
    for (GameObject* o : built)
        o->registered = true;
    // Activate each built tree from its top-most built object, in creation order.
    for (GameObject* o : built) {
        if (o->pendingDestroy) continue;
        GameObject* p = o->parentObject;
        bool parentBuiltHere = p && std::find(built.begin(), built.end(), p) != built.end();
        if (parentBuiltHere) continue;
        if (!p || p->hierarchyActive) ActivateTree(*o);
    }
}

void World::CollectActive(GameObject& o, std::vector<GameObject*>& out) {
    // An object switched off hides its whole subtree. Parents are listed before their children,
    // which is also the order of the Awake calls.
    if (!o.selfActive) return;
    out.push_back(&o);
    for (GameObject* c : o.childObjects)
        CollectActive(*c, out);
}

void World::ActivateTree(GameObject& root) {
    if (!root.registered) return;
    std::vector<GameObject*> objs;
    CollectActive(root, objs);
    // All flags are set before any callback, so an Awake in the parent already sees its children
    // as active.
    for (GameObject* o : objs)
        o->hierarchyActive = true;
    // Callbacks may change the tree: re-check each object and component before calling.
    for (GameObject* o : objs) {
        Ref<GameObject> keep(o);
        for (std::size_t i = 0; i < o->componentList.size(); ++i) {
            if (!keep || !o->hierarchyActive) break;
            Component* c = o->componentList[i].get();
            if (c->destroyRequested) continue;
            if (!c->awoken) {
                // Set before the call, so that a nested activation from inside Awake does not run
                // it again. Queueing first also puts this Start ahead of those of components that
                // Awake creates.
                c->awoken = true;
                QueueStart(*c);
                c->Awake();
                if (!keep || !o->hierarchyActive) break;
            }
            EnableComponent(*c);
        }
    }
}

void World::DeactivateTree(GameObject& root) {
    // SetActive(false) has already cleared the root's own flag: take the root and every
    // descendant that is still active in the hierarchy.
    std::vector<GameObject*> objs;
    // Tests hierarchyActive and not selfActive, since the root's own flag may already be off. The
    // lambda gets itself as an argument because it cannot name itself.
    auto collect = [&objs](auto& self, GameObject& o) -> void {
        if (!o.hierarchyActive) return;
        objs.push_back(&o);
        for (GameObject* c : o.childObjects)
            self(self, *c);
    };
    collect(collect, root);
    for (GameObject* o : objs)
        o->hierarchyActive = false;
    for (GameObject* o : objs) {
        for (std::size_t i = 0; i < o->componentList.size(); ++i) {
            Component* c = o->componentList[i].get();
            // Routines end when their object is deactivated. Disabling just the component goes
            // through OnEnabledChanged, which leaves them running.
            routines.StopAll(*c);
            DisableComponent(*c);
        }
    }
}

void World::EnableComponent(Component& c) {
    // enableCalled pairs the callbacks: OnEnable runs once, and not again until OnDisable has run.
    // When a condition is missing, only list membership is brought up to date.
    if (c.enableCalled || !c.isEnabled || !c.owner->hierarchyActive || !c.awoken || c.destroyRequested) {
        RefreshLists(c);
        return;
    }
    c.enableCalled = true;
    // A component that was disabled before its Start left the list of components to start.
    if (!c.started && !c.startQueued) RequeueStart(c);
    c.OnEnable();
    RefreshLists(c);
}

void World::QueueStart(Component& c) {
    c.startQueued = true;
    pendingStart.push_back(&c);
}

void World::RequeueStart(Component& c) {
    c.startQueued = true;
    // Before the younger ones, as if it had waited in the list all along.
    auto at = pendingStart.end();
    // With creation orders 3, 7, 9 waiting, a component of order 5 goes in before 7.
    while (at != pendingStart.begin() && (*(at - 1))->creationOrder > c.creationOrder)
        --at;
    pendingStart.insert(at, &c);
}

void World::DisableComponent(Component& c) {
    if (c.enableCalled) {
        // Cleared before the call, so disabling again from inside OnDisable does not repeat it.
        c.enableCalled = false;
        c.OnDisable();
    }
    RefreshLists(c);
}

void World::RefreshLists(Component& c) {
    // Start must have run, so a component cannot get an Update before its Start.
    // DestroyComponentNow sets destroyRequested, which makes this false and takes the component
    // out of its lists.
    bool want = c.started && c.enableCalled && c.isEnabled && c.owner->hierarchyActive && !c.destroyRequested;
    auto apply = [&](FrameList& list, std::uint8_t bit, std::uint8_t inBit) {
        if (!(c.callbacks & bit)) return;
        // The bits 8, 16 and 32 in callbacks record which lists hold the component, so calling
        // this repeatedly changes nothing. The HAS_ bits must stay clear of them.
        bool in = (c.callbacks & inBit) != 0;
        if (want && !in) {
            list.Add(&c);
            c.callbacks |= inBit;
        } else if (!want && in) {
            list.Remove(&c);
            c.callbacks &= static_cast<std::uint8_t>(~inBit);
        }
    };
    apply(updateList, detail::HAS_UPDATE, 8);
    apply(lateList, detail::HAS_LATE_UPDATE, 16);
    apply(fixedList, detail::HAS_FIXED_UPDATE, 32);
}

void World::OnComponentAdded(Component& c) {
    RegisterObject(c);
    c.creationOrder = nextOrder++;
    for (TypeQuery& q : typeQueries)
        if (q.matches && q.matches(c)) q.members.push_back(&c);
    GameObject& o = *c.owner;
    if (!o.registered || !o.hierarchyActive) return;
    Ref<Component> keep(&c);
    c.awoken = true;
    QueueStart(c);
    c.Awake();
    if (keep) EnableComponent(c);
}

void World::OnEnabledChanged(Component& c) {
    if (!c.owner->registered) return;
    if (c.isEnabled)
        EnableComponent(c);
    else
        DisableComponent(c);
}

void World::OnActiveChanged(GameObject& o) {
    if (watcher && o.registered) watcher->OnActiveChanged(o, o.selfActive);
    if (!o.registered) return;
    bool parentActive = !o.parentObject || o.parentObject->hierarchyActive;
    // Below an inactive parent the object's own flag changes nothing yet; it counts when the
    // parent is activated.
    if (!parentActive) return;
    if (o.selfActive)
        ActivateTree(o);
    else
        DeactivateTree(o);
}

void World::OnParentChanged(GameObject& o, GameObject* oldParent) {
    (void)oldParent;
    if (!o.registered) return;
    // Callbacks run only if the move changes the effective state. Moving from one active parent to
    // another calls nothing.
    bool shouldBeActive = o.selfActive && (!o.parentObject || o.parentObject->hierarchyActive);
    if (shouldBeActive && !o.hierarchyActive)
        ActivateTree(o);
    else if (!shouldBeActive && o.hierarchyActive) {
        // Deactivate the tree without touching its own flag.
        bool self = o.selfActive;
        DeactivateTree(o);
        o.selfActive = self;
    }
}

void World::RemoveFromParentList(GameObject& o) {
    o.ReleaseUniqueName();
    auto& list = o.parentObject ? o.parentObject->childObjects : rootObjects;
    // From the back: objects go last first (a scene's teardown, a tree's children), which makes
    // each removal constant time.
    auto it = std::find(list.rbegin(), list.rend(), &o);
    // The base of a reverse iterator lies one past its element, so it is advanced first: in A, B,
    // C with C found, base() is the end and next(it).base() is C.
    if (it != list.rend()) list.erase(std::next(it).base());
}

void World::Destroy(GameObject& o) {
    // Until the flush at the end of the frame the object keeps its callbacks, but World::Find no
    // longer returns it when it is a root.
    if (o.pendingDestroy) return;
    o.pendingDestroy = true;
    destroyQueue.push_back(&o);
}

void World::Destroy(Component& c) {
    if (c.destroyRequested) return;
    if (std::find(componentDestroyQueue.begin(), componentDestroyQueue.end(), &c) != componentDestroyQueue.end())
        return;
    componentDestroyQueue.push_back(&c);
    // Marked at the end of the frame; until then it still answers lookups.
}

void World::DestroyImmediate(GameObject& o) {
    DestroyNow(o, true);
}

void World::DontDestroyOnLoad(GameObject& o) {
    if (o.parentObject) {
        log.Warning("DontDestroyOnLoad only works for root objects: \"" + o.objectName + "\"");
        return;
    }
    o.keptAcrossLoads = true;
}

void World::DestroySceneObjects() {
    // Collected first, because DestroyNow edits rootObjects.
    std::vector<GameObject*> doomed;
    for (GameObject* r : rootObjects)
        if (!r->keptAcrossLoads) doomed.push_back(r);
    // Last first: each root then leaves the end of the root list.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        DestroyNow(**it, false);
}

void World::DestroyComponentNow(Component& c) {
    Ref<Component> keep(&c);
    c.destroyRequested = true;
    if (c.enableCalled) {
        c.enableCalled = false;
        c.OnDisable();
    }
    if (c.awoken) c.OnDestroy();
    routines.ForgetOwner(c);
    RefreshLists(c);
    std::erase(pendingStart, &c);
    std::erase(componentDestroyQueue, &c); // it may have been queued before going with its object
    std::replace(startBuffer.begin(), startBuffer.end(), &c, static_cast<Component*>(nullptr));
    for (TypeQuery& q : typeQueries) {
        if (!q.matches) continue;
        // From the back: a scene's teardown goes last first, so each removal is quick.
        auto it = std::find(q.members.rbegin(), q.members.rend(), &c);
        if (it != q.members.rend()) q.members.erase(std::next(it).base());
    }
    UnregisterObject(c);
}

void World::DestroyNow(GameObject& o, bool notify) {
    // Children first, deepest last in the list goes first, so each OnDestroy still sees its parent.
    while (!o.childObjects.empty())
        DestroyNow(*o.childObjects.back(), false);
    // Children are destroyed with notify off, so the watcher hears of the top object alone.
    if (notify && watcher && !tearingDown) watcher->OnDestroyed(o);
    o.hierarchyActive = false;
    for (auto& c : o.componentList)
        DestroyComponentNow(*c);
    for (WorldService* h : hooks)
        h->OnObjectDestroyed(o);
    RemoveFromParentList(o);
    // FlushDestroys reads the front of this queue without removing it and relies on this line to
    // move on.
    std::erase(destroyQueue, &o);
    if (o.poseQueued) std::erase(poseChanges, &o);
    UnregisterObject(o);
    --liveObjects;
    std::size_t at = o.ownedIndex;
    assert(at < ownedObjects.size() && ownedObjects[at].get() == &o);
    // The last owner fills the gap, so nothing else shifts: removing index 1 of 4 moves entry 3 to
    // index 1 and updates its ownedIndex.
    if (at + 1 != ownedObjects.size()) {
        std::swap(ownedObjects[at], ownedObjects.back());
        ownedObjects[at]->ownedIndex = at;
    }
    ownedObjects.pop_back(); // deletes o
}

void World::FlushDestroys() {
    // OnDisable and OnDestroy may queue further destroys, so this repeats until both queues are
    // empty.
    while (!componentDestroyQueue.empty() || !destroyQueue.empty()) {
        if (!componentDestroyQueue.empty()) {
            std::vector<Component*> comps;
            comps.swap(componentDestroyQueue);
            for (Component* c : comps) {
                if (c->destroyRequested) continue;
                GameObject& o = *c->owner;
                if (o.pendingDestroy) continue; // goes with its object
                DestroyComponentNow(*c);
                auto it =
                    std::find_if(o.componentList.begin(), o.componentList.end(), [&](auto& p) { return p.get() == c; });
                if (it != o.componentList.end()) o.componentList.erase(it);
            }
        }
        if (!destroyQueue.empty()) {
            GameObject* o = destroyQueue.front();
            // Destroying a parent takes its children with it; report the top one.
            bool ancestorQueued = false;
            for (GameObject* p = o->parentObject; p; p = p->parentObject)
                if (p->pendingDestroy) ancestorQueued = true;
            if (ancestorQueued) {
                destroyQueue.erase(destroyQueue.begin());
                continue;
            }
            DestroyNow(*o, true);
        }
    }
}

void World::WatchPose(GameObject& object) {
    // Only sets the flag: the object is first reported after its next MarkDirty.
    object.poseWatched = true;
}

void World::TakePoseChanges(std::vector<GameObject*>& out) {
    out.clear();
    // The caller's emptied buffer becomes the new queue, so memory is reused. Clearing poseQueued
    // afterwards lets MarkDirty queue these objects again.
    std::swap(out, poseChanges);
    for (GameObject* o : out)
        o->poseQueued = false;
}

void World::SetTimeScale(float scale) {
    if (scale < 0) scale = 0;
    if (scale == clock.scale) return;
    clock.scale = scale;
    // stepOpen is true between BeginStep and FinishStep. With a frame of 0.02 s starting at scaled
    // time 1.0, changing the scale to 0.5 here gives a delta of 0.01 and a time of 1.01. At other
    // times the new scale counts from the next BeginStep.
    if (stepOpen) {
        // Set at the start of a frame: the frame runs on the new scale.
        clock.delta = clock.unscaledDelta * scale;
        clock.scaledTime = scaledTimeBefore + clock.delta;
    }
    if (watcher) watcher->OnTimeScaleChanged(scale);
}

void World::RunPendingStarts() {
    if (pendingStart.empty()) return;
    // Both buffers keep their capacity, so a steady frame allocates nothing.
    std::swap(pendingStart, startBuffer);
    // Components queued by a Start land in the other buffer and wait for the next frame.
    for (std::size_t i = 0; i < startBuffer.size(); ++i) {
        Component* c = startBuffer[i];
        if (!c) continue;
        c->startQueued = false;
        if (c->destroyRequested) continue;
        if (c->isEnabled && c->owner->hierarchyActive) {
            Ref<Component> keep(c);
            // Set before the call, so enabling from inside Start does not queue it again.
            // RefreshLists then adds it to the lists in time for this frame's Update.
            c->started = true;
            c->Start();
            if (keep) RefreshLists(*c);
        }
        // A disabled one leaves the list; enabling it queues it again.
    }
    startBuffer.clear();
}

void World::Step(float unscaledDt) {
    BeginStep(unscaledDt);
    FinishStep();
}

void World::BeginStep(float unscaledDt) {
    if (unscaledDt < 0) unscaledDt = 0;
    clock.frame++;
    clock.unscaledDelta = unscaledDt;
    clock.realTime += unscaledDt;
    // Kept so that SetTimeScale can redo this frame's advance from the same starting point.
    scaledTimeBefore = clock.scaledTime;
    clock.delta = unscaledDt * clock.scale;
    clock.scaledTime += clock.delta;
    stepOpen = true;
}

void World::FinishStep() {
    stepOpen = false;
    const float scaledDt = clock.delta;
    RunPendingStarts();

    // Fixed steps of scaled time; a long frame runs at most a few, so the game never spirals.
    if (clock.scale > 0) {
        fixedAccumulator += scaledDt;
        int steps = 0;
        const double step = Time::FIXED_STEP;
        // A 0.05 s frame at scale 1 runs two steps of 0.02 and carries about 0.01 over. The small
        // margin lets a remainder that rounding left just short of a step still count as one.
        while (fixedAccumulator >= step - 1e-9 && steps < 8) {
            fixedAccumulator -= step;
            ++steps;
            clock.fixed = true;
            // FixedUpdate and the hooks read the fixed step as deltaTime; the frame's own delta
            // comes back afterwards.
            float saved = clock.delta;
            clock.delta = Time::FIXED_STEP;
            RunFixedUpdate();
            for (WorldService* h : hooks)
                h->FixedStep(Time::FIXED_STEP);
            clock.delta = saved;
            clock.fixed = false;
        }
        // After a 1 s frame eight steps use 0.16 s, and the remaining 0.84 s is dropped instead of
        // loading the next frames.
        if (steps == 8 && fixedAccumulator > step) fixedAccumulator = 0;
    }

    // While this is set, components that join wait in pending, so a component enabled during an
    // Update gets its own from the next frame on.
    updateList.iterating = true;
    for (std::size_t i = 0; i < updateList.items.size(); ++i)
        if (Component* c = updateList.items[i]) c->Update();
    updateList.iterating = false;
    updateList.Flush();

    for (WorldService* h : hooks)
        h->AfterUpdate();
    routines.RunInvokes();
    routines.ResumeRoutines();
    for (WorldService* h : hooks)
        h->Animate(clock.delta, clock.unscaledDelta);

    lateList.iterating = true;
    for (std::size_t i = 0; i < lateList.items.size(); ++i)
        if (Component* c = lateList.items[i]) c->LateUpdate();
    lateList.iterating = false;
    lateList.Flush();

    for (WorldService* h : hooks)
        h->AfterLateUpdate();
    FlushDestroys();
    for (WorldService* h : hooks)
        h->EndOfFrame();
    // Catches what the EndOfFrame hooks queued for destruction.
    FlushDestroys();
}

void World::RunFixedUpdate() {
    fixedList.iterating = true;
    for (std::size_t i = 0; i < fixedList.items.size(); ++i)
        if (Component* c = fixedList.items[i]) c->FixedUpdate();
    fixedList.iterating = false;
    // Flushed after each step, so a started component enabled in one fixed step already runs in
    // the next one, even within the same frame.
    fixedList.Flush();
}

void World::SendApplicationPause(bool paused) {
    std::vector<Ref<Component>> targets;
    for (GameObject* r : rootObjects) {
        std::vector<Component*> comps;
        r->GetComponentsInChildren<Component>(comps, false);
        for (Component* c : comps)
            targets.emplace_back(c);
    }
    // A callback may destroy or disable later targets, so each one is looked up and checked again
    // just before its call.
    for (auto& t : targets)
        if (Component* c = t.Get(); c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void World::Teleport(GameObject& object, const Vec3& position, const Quat* rotation) {
    const bool finite = std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z) &&
                        (!rotation || (std::isfinite(rotation->w) && std::isfinite(rotation->x) &&
                                       std::isfinite(rotation->y) && std::isfinite(rotation->z)));
    // The move is refused as a whole, even if only the rotation is bad, because a NaN would spread
    // to the world matrices of all children.
    if (!finite) {
        log.Warning("teleport of \"" + object.name() + "\" to a position that is not finite ignored");
        return;
    }
    object.transform().SetPosition(position);
    if (rotation) object.transform().SetRotation(*rotation);
    for (WorldService* h : hooks)
        h->OnTeleported(object);
}

GameObject* World::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    if (path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : rootObjects) {
        // The first root with this name decides: for "Room/Door" the search continues inside
        // "Room" and does not try other roots if "Door" is not there.
        if (r->uniqueName == first && !r->pendingDestroy) {
            if (slash == std::string_view::npos) return r;
            return r->FindChild(path.substr(slash + 1));
        }
    }
    return nullptr;
}

const std::vector<Component*>& World::BuildTypeQuery(std::size_t index, bool (*matches)(const Component&)) const {
    if (typeQueries.size() <= index) typeQueries.resize(index + 1);
    TypeQuery& q = typeQueries[index];
    q.matches = matches;
    q.members.clear();
    std::vector<const Component*> found;
    for (const auto& owned : ownedObjects)
        for (const auto& c : owned->componentList)
            if (!c->destroyRequested && matches(*c)) found.push_back(c.get());
    // Creation order, as if the list had been kept from the start.
    std::sort(found.begin(), found.end(),
              [](const Component* a, const Component* b) { return a->order() < b->order(); });
    for (const Component* c : found)
        q.members.push_back(const_cast<Component*>(c));
    return q.members;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    // Pushed in reverse, so the stack yields objects depth first in list order, a parent before
    // its children. An inactive object is dropped together with its subtree.
    std::vector<GameObject*> stack(rootObjects.rbegin(), rootObjects.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->hierarchyActive) continue;
        if (o->objectTag == tag) return o;
        for (auto it = o->childObjects.rbegin(); it != o->childObjects.rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

} // namespace platform
