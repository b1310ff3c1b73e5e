#pragma once

#include "platform/core/object.h"
#include "platform/core/routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

namespace platform {

class GameObject;
class Transform;
class Collider;
struct Collision;
class TypeInfo;
class TypeRegistry;

// A piece of behaviour or data attached to a scene object. Game behaviours override the
// callbacks they need; the world calls them in a fixed order (see World). Callbacks:
// Awake once when the object is first active in the hierarchy (even if disabled);
// OnEnable/OnDisable as "enabled and active in the hierarchy" turns on and off; Start once
// before the first Update, only while enabled; Update, LateUpdate and FixedUpdate every
// frame / fixed step while enabled; OnDestroy when destroyed (if it was ever awake).
// Trigger and collision callbacks reach disabled components too, as long as the object is
// active.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    World& world() const { return GetWorld(); }

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Timed routines owned by this component (they end when its object is deactivated or
    // destroyed, not when the component is disabled).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Named delayed calls on scaled time; they end with the object's destruction.
    void Invoke(std::string_view name, float seconds, std::function<void()> fn);
    // Delayed call of this component's own public operation by its registered name.
    void Invoke(std::string_view name, float seconds);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Shortcuts to the object's lookups.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    bool CompareTag(std::string_view tag) const;

    // The registered type of this component (null for unregistered helper components).
    const TypeInfo* type() const { return typeInfo; }
    // True from the moment Destroy is carried out (lookups skip it).
    bool destroying() const { return destroyRequested; }
    // Creation order within the world: the order callbacks run in.
    std::uint64_t order() const { return creationOrder; }

protected:
    // For constructors of components that start disabled (no callbacks: not attached yet).
    void StartDisabled() { isEnabled = false; }

private:
    friend class World;
    friend class GameObject;
    friend class Scheduler;
    GameObject* owner = nullptr;
    const TypeInfo* typeInfo = nullptr;
    std::uint64_t creationOrder = 0;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool enableCalled = false; // OnEnable ran and OnDisable has not
    bool destroyRequested = false;
    bool startQueued = false;   // waits in the world's list of components to start
    std::uint8_t callbacks = 0; // which per-frame callbacks the class overrides
    int routineCount = 0;
};

// Alias kept for readability where a component is pure behaviour.
using Behaviour = Component;

namespace detail {
// The registered type of a C++ component class in the owner's world, or null.
const TypeInfo* LookupType(const GameObject& owner, std::type_index type);
enum CallbackBits : std::uint8_t { HAS_UPDATE = 1, HAS_LATE_UPDATE = 2, HAS_FIXED_UPDATE = 4 };
// Which per-frame callbacks T overrides: only those components enter the frame lists.
template <class T> constexpr std::uint8_t CallbackMask() {
    std::uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) m |= HAS_UPDATE;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) m |= HAS_LATE_UPDATE;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) m |= HAS_FIXED_UPDATE;
    return m;
}
} // namespace detail

} // namespace platform
