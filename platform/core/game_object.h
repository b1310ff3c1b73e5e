#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// The path names taken among one parent's children (or the scene's roots), so that naming a
// new object costs the same however many siblings it has.
struct SiblingNames {
    std::unordered_map<std::string, const class GameObject*> taken;
    // Per plain name: every "name~k" below this k is taken (the next one to try).
    std::unordered_map<std::string, std::size_t> nextSuffix;
};

// A scene object: name, tag, layer (0..31), an active flag, a transform with a parent and
// ordered children, and an ordered list of components. It is active in the hierarchy when it
// and all its parents are active. Created and destroyed through its World.
class GameObject : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& name() const { return objectName; }
    // Names are path steps: one that NameProblem refuses is logged and the old name kept.
    void SetName(std::string name);
    // What is wrong with a name ("/", "#", "." or ".."), or "" for a good one.
    static std::string NameProblem(std::string_view name);
    // The name as it appears in paths: unique among siblings ("Tin", "Tin~2").
    const std::string& pathName() const { return uniqueName; }
    // Absolute path from the scene root, "/Canvas/FailPanel".
    std::string Path() const;

    const std::string& tag() const { return objectTag; }
    void SetTag(std::string tag) { objectTag = std::move(tag); }
    bool CompareTag(std::string_view t) const { return objectTag == t; }
    int layer() const { return objectLayer; }
    void SetLayer(int layer);
    bool isStatic() const { return staticFlag; }
    void SetStatic(bool s) { staticFlag = s; }

    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const { return hierarchyActive; }
    void SetActive(bool value);

    Transform& transform() { return xform; }
    const Transform& transform() const { return xform; }
    GameObject* parent() const { return parentObject; }
    const std::vector<GameObject*>& children() const { return childObjects; }
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    GameObject& root();

    // Components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }
    template <class T, class... Args> T& AddComponent(Args&&... args);
    // Adds an already constructed component (the scene loader's path).
    Component& AddComponent(std::unique_ptr<Component> component, const TypeInfo* type, std::uint8_t callbackMask);

    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    Component* GetComponentByType(const TypeInfo& type) const;

    // Child by name or "A/B" path of pathNames.
    GameObject* FindChild(std::string_view path) const;
    bool IsDescendantOf(const GameObject& other) const;

    bool persistent() const { return keptAcrossLoads; }
    bool destroyRequested() const { return pendingDestroy; }

private:
    friend class World;
    friend class Transform;
    void AssignUniqueName();
    // Gives up the path name among the siblings (before a rename, a move or destruction).
    void ReleaseUniqueName();
    SiblingNames& Siblings();

    std::string objectName;
    std::string uniqueName;
    std::string objectTag = "Untagged";
    int objectLayer = 0;
    bool selfActive = true;
    bool hierarchyActive = false;
    bool staticFlag = false;
    bool keptAcrossLoads = false;
    bool pendingDestroy = false;
    bool registered = false;  // lifecycle started (false while a loader is still building it)
    bool poseWatched = false; // a service wants to hear of pose changes (World::WatchPose)
    bool poseQueued = false;
    std::size_t ownedIndex = 0;
    Transform xform;
    GameObject* parentObject = nullptr;
    std::vector<GameObject*> childObjects;
    std::unique_ptr<SiblingNames> childNames; // made with the first child
    std::vector<std::unique_ptr<Component>> componentList;
};

// ---- templates -------------------------------------------------------------

template <class T, class... Args> T& GameObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AddComponent(std::move(c), detail::LookupType(*this, typeid(T)), detail::CallbackMask<T>());
    return ref;
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : componentList)
        if (!c->destroyRequested)
            if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : componentList)
        if (!c->destroyRequested)
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !hierarchyActive) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : childObjects)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !hierarchyActive) return;
    GetComponents<T>(out);
    for (GameObject* child : childObjects)
        child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* o = this; o; o = o->parentObject) {
        if (!includeInactive && !o->hierarchyActive) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return owner->GetComponentInParent<T>(includeInactive);
}

// Shows or hides the object a scene field names; nothing when the field is empty or its object
// is gone (a panel a scene left out).
inline void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

} // namespace platform
