#pragma once

#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/core/reflection.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"
#include "platform/core/world_observer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A platform service that takes part in the frame (physics, navigation, animation, UI...).
// Every hook has an empty default; hooks run in the order the services were added.
class WorldService {
public:
    virtual ~WorldService() = default;
    // One fixed step of Time::FIXED_STEP scaled seconds (physics step, then its callbacks).
    virtual void FixedStep(float /*dt*/) {}
    // After every Update, before routines.
    virtual void AfterUpdate() {}
    // Animations and tweens: scaled and unscaled frame time.
    virtual void Animate(float /*dt*/, float /*unscaledDt*/) {}
    // After LateUpdate.
    virtual void AfterLateUpdate() {}
    // End of frame, after deferred destroys (the scene manager loads scenes here).
    virtual void EndOfFrame() {}
    // An object is about to be destroyed (its components have had OnDisable/OnDestroy).
    virtual void OnObjectDestroyed(GameObject&) {}
    // An object was moved by hand (teleport): bodies and agents follow it.
    virtual void OnTeleported(GameObject&) {}
};

// Names of the 32 layers (the layer table of the game).
struct LayerTable {
    std::array<std::string, 32> names{};
    // -1 for an unknown name.
    int NameToLayer(std::string_view name) const;
    std::string_view LayerToName(int layer) const;
    // Bit mask of the named layers; unknown names add nothing.
    std::uint32_t GetMask(std::initializer_list<std::string_view> layerNames) const;
};

namespace detail {
std::size_t NextServiceIndex();
template <class T> std::size_t ServiceIndex() {
    static const std::size_t index = NextServiceIndex();
    return index;
}
std::size_t NextTypeQueryIndex();
template <class T> std::size_t TypeQueryIndex() {
    static const std::size_t index = NextTypeQueryIndex();
    return index;
}
} // namespace detail

// Everything of one running game: objects and their components, time, routines and delayed
// calls, the log, random numbers, and the platform services. There is no hidden global state:
// a test builds a fresh world. One frame (Step):
//   pending Start calls; fixed steps of 0.02 s scaled time (FixedUpdate, then services'
//   FixedStep: physics and its callbacks); Update; services' AfterUpdate; delayed calls;
//   routines; services' Animate; LateUpdate; services' AfterLateUpdate; end of frame
//   (deferred destroys, then services' EndOfFrame: deferred scene loads).
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The component types this world's scenes, references and scripts may name. The engine's
    // set-up fills it before the first scene loads; read-only afterwards. Declared first, so it
    // outlives every component that points at its type.
    TypeRegistry types;
    Log log;
    Random random;
    // Random numbers for looks only (a flickering lamp, a shake, a panel sliding in from either
    // side), seeded with the run but kept apart from `random`, so adding or retuning an effect
    // never changes where Zadizu wanders or what the goods do.
    Random effectsRandom{0x5EEDEFFECull};
    AssetCatalog assets{log};
    const Time& time() const { return clock; }
    Scheduler& scheduler() { return routines; }

    // ---- the frame ----
    void Step(float unscaledDt);
    // Step in two halves, for a driver that acts at the start of the frame (a script, input):
    // BeginStep advances the clocks, FinishStep runs the rest of the frame. A wait started in
    // between counts from this frame's time, as one started in Update does, and a time scale set
    // in between already applies to this frame.
    void BeginStep(float unscaledDt);
    void FinishStep();
    void SetTimeScale(float scale);
    float timeScale() const { return clock.scale; }
    std::uint64_t frameCount() const { return clock.frame; }

    // ---- objects ----
    // A new active object (under parent, or at the root). Its components start their lifecycle
    // as they are added, unless a build is open (BeginBuild).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Deferred to the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // At once (scene unload, teardown): OnDisable, OnDestroy, gone.
    void DestroyImmediate(GameObject& object);
    // Root objects only: the object and its tree survive scene loads.
    void DontDestroyOnLoad(GameObject& object);
    // Destroys at once every root object that is not kept across loads.
    void DestroySceneObjects();

    // Objects created between BeginBuild and EndBuild get no callbacks until EndBuild, which
    // then runs Awake/OnEnable for all of them in creation order (depth first). Loaders use it so
    // every field is set before any callback. Builds nest.
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth > 0; }

    const std::vector<GameObject*>& roots() const { return rootObjects; }
    // "/A/B" (or "A/B") by path names from the root.
    GameObject* Find(std::string_view path) const;
    GameObject* FindWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    // Every live component that is a T (derived classes too), in creation order, active or not,
    // enabled or not (one being destroyed stays until its OnDestroy has run: check destroying()).
    // The list is made by one walk of the world the first time a type is asked for and then kept
    // current as components are added and destroyed, so a lookup costs what the type's
    // components are, not what the scene is. Valid until the next component comes or goes.
    template <class T> const std::vector<Component*>& ComponentsOfType() const;
    std::size_t objectCount() const { return liveObjects; }

    // Watched objects are queued once whenever their world pose changes (their own move or a
    // parent's), so a service syncs the objects that moved instead of visiting all of them.
    void WatchPose(GameObject& object);
    // Hands over the objects whose pose changed since the last call, each once (out is cleared first).
    void TakePoseChanges(std::vector<GameObject*>& out);

    // Moves an object (and, through the services, its body or agent) to a new world pose.
    void Teleport(GameObject& object, const Vec3& position, const Quat* rotation = nullptr);

    // Application pause and resume, sent to every active component.
    void SendApplicationPause(bool paused);

    // ---- services ----
    template <class T> T* Get() const {
        std::size_t i = detail::ServiceIndex<T>();
        return i < services.size() ? static_cast<T*>(services[i].ptr) : nullptr;
    }
    template <class T> T& Require() const {
        T* t = Get<T>();
        assert(t && "service not added to the world");
        return *t;
    }
    template <class T, class... Args> T& AddService(Args&&... args);
    // The world's one T, made (default-constructed) the first time it is asked for: state that a
    // game library keeps for the whole run of one world (the scene's managers, switches read
    // from the remote config), where class-wide statics would be shared by every world in the
    // process. Kept across scene loads, destroyed with the services after every object.
    template <class T> T& Context() {
        if (T* t = Get<T>()) return *t;
        return AddService<T>();
    }

    WorldObserver* observer() const { return watcher; }
    void SetObserver(WorldObserver* o) { watcher = o; }

    LayerTable layers;

    // ---- used by GameObject and Component ----
    void OnComponentAdded(Component& c);
    void OnEnabledChanged(Component& c);
    void OnActiveChanged(GameObject& o);
    void OnParentChanged(GameObject& o, GameObject* oldParent);
    void RegisterObject(Object& o);

private:
    struct FrameList {
        std::vector<Component*> items;
        std::vector<std::uint64_t> keys;
        std::vector<Component*> pending;
        bool iterating = false;
        bool holes = false;
        void Add(Component* c);
        void Remove(Component* c);
        void Flush();
    };
    // The components of one looked-up type (see ComponentsOfType).
    struct TypeQuery {
        bool (*matches)(const Component&) = nullptr; // null until the type is first asked for
        std::vector<Component*> members;
    };
    struct ServiceSlot {
        void* ptr = nullptr;
        void (*deleter)(void*) = nullptr;
    };

    void ActivateTree(GameObject& o);
    void DeactivateTree(GameObject& o);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RefreshLists(Component& c);
    friend class Transform;
    void QueueStart(Component& c);
    void RequeueStart(Component& c);
    void RunPendingStarts();
    void RunFixedUpdate();
    void FlushDestroys();
    void DestroyNow(GameObject& o, bool notify);
    void DestroyComponentNow(Component& c);
    void UnregisterObject(Object& o);
    void RemoveFromParentList(GameObject& o);
    static void CollectActive(GameObject& o, std::vector<GameObject*>& out);
    const std::vector<Component*>& BuildTypeQuery(std::size_t index, bool (*matches)(const Component&)) const;

    Time clock;
    Scheduler routines;
    detail::ObjectTable table;
    std::uint16_t worldSlot = 0;
    std::uint16_t worldGeneration = 0;
    std::vector<std::unique_ptr<GameObject>> ownedObjects;
    std::vector<GameObject*> rootObjects;
    friend class GameObject; // names itself among the roots
    SiblingNames rootNames;
    std::size_t liveObjects = 0;
    std::uint64_t nextOrder = 1;
    FrameList updateList, lateList, fixedList;
    std::vector<Component*> pendingStart;
    std::vector<Component*> startBuffer;
    std::vector<GameObject*> destroyQueue;
    std::vector<Component*> componentDestroyQueue;
    std::vector<GameObject*> buildQueue;
    std::vector<GameObject*> scratch;
    std::vector<GameObject*> poseChanges;
    int buildDepth = 0;
    double fixedAccumulator = 0;
    bool stepOpen = false;       // between BeginStep and FinishStep
    double scaledTimeBefore = 0; // scaled time before the open frame advanced it
    std::vector<ServiceSlot> services;
    mutable std::vector<TypeQuery> typeQueries; // by detail::TypeQueryIndex
    std::vector<std::size_t> serviceOrder;
    std::vector<WorldService*> hooks;
    WorldObserver* watcher = nullptr;
    bool tearingDown = false;
};

// ---- templates -------------------------------------------------------------

template <class T, class... Args> T& World::AddService(Args&&... args) {
    std::size_t i = detail::ServiceIndex<T>();
    if (services.size() <= i) services.resize(i + 1);
    assert(!services[i].ptr && "service added twice");
    T* t = new T(std::forward<Args>(args)...);
    services[i] = ServiceSlot{t, [](void* p) { delete static_cast<T*>(p); }};
    serviceOrder.push_back(i);
    if constexpr (std::is_base_of_v<WorldService, T>) hooks.push_back(t);
    return *t;
}

template <class T> const std::vector<Component*>& World::ComponentsOfType() const {
    const std::size_t i = detail::TypeQueryIndex<T>();
    if (i < typeQueries.size() && typeQueries[i].matches) return typeQueries[i].members;
    return BuildTypeQuery(i, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
}

// The first T in hierarchy order (depth first, an object's own components before its
// children's). With one candidate, as for most types, that one is the answer without a walk;
// only several candidates need the walk that puts them in order.
template <class T> T* World::FindObjectOfType(bool includeInactive) const {
    Component* only = nullptr;
    for (Component* c : ComponentsOfType<T>()) {
        if (c->destroying() || !(includeInactive || c->gameObject().activeInHierarchy())) continue;
        if (only) {
            for (GameObject* r : rootObjects)
                if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
            return nullptr;
        }
        only = c;
    }
    return only ? dynamic_cast<T*>(only) : nullptr;
}

template <class T> void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (GameObject* r : rootObjects)
        r->GetComponentsInChildren<T>(out, includeInactive);
}

} // namespace platform
