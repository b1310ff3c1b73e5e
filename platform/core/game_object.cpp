/*
 * Maintains a scene object's place in the hierarchy: its name, parent, children, active flag and
 * components. An object's path name is unique among its siblings and recorded in a table held by
 * the parent, or by the world for roots. ReleaseUniqueName and AssignUniqueName find that table
 * through parentObject and work from objectName, so a rename or move releases before those fields
 * change and assigns afterwards. Changes of activity, parent and components are reported to the
 * world once the object's own fields are set.
 */
#include "platform/core/game_object.h"

#include "platform/core/world.h"

#include <algorithm>

namespace platform {

GameObject::GameObject(std::string name) : objectName(std::move(name)), xform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
    if (std::string why = NameProblem(name); !why.empty()) {
        GetWorld().log.Warning("cannot rename \"" + objectName + "\": " + why);
        return;
    }
    // Even an unchanged name goes through this: "Tin~2" set to "Tin" again becomes plain "Tin" if
    // that name is free by now.
    ReleaseUniqueName();
    objectName = std::move(name);
    AssignUniqueName();
}

std::string GameObject::NameProblem(std::string_view name) {
    if (name.empty()) return "expected a non-empty name";
    if (name == "." || name == "..") return "\"" + std::string(name) + "\" is not a name (it is a path step)";
    if (name.find('/') != std::string_view::npos) return "a name cannot contain \"/\"";
    if (name.find('#') != std::string_view::npos) return "a name cannot contain \"#\"";
    return {};
}

SiblingNames& GameObject::Siblings() {
    if (!parentObject) return GetWorld().rootNames;
    if (!parentObject->childNames) parentObject->childNames = std::make_unique<SiblingNames>();
    return *parentObject->childNames;
}

void GameObject::AssignUniqueName() {
    SiblingNames& names = Siblings();
    // emplace leaves an existing entry alone and reports whether it inserted, so one lookup both
    // tests and claims the plain name.
    if (names.taken.emplace(objectName, this).second) {
        uniqueName = objectName;
        return;
    }
    // The first free "name~k" from 2: every number below the hint is known to be taken.
    std::size_t& next = names.nextSuffix[objectName];
    // A name without a hint yet gets a new entry of 0, which max raises to 2. With "Tin" taken,
    // the second one becomes "Tin~2" and the hint moves to 3.
    std::size_t k = std::max<std::size_t>(next, 2);
    const std::string prefix = objectName + "~";
    // The hint is only a starting point: a sibling whose plain name is "Tin~3" holds that entry
    // without moving the hint for "Tin".
    while (names.taken.count(prefix + std::to_string(k)))
        ++k;
    uniqueName = prefix + std::to_string(k);
    names.taken.emplace(uniqueName, this);
    next = k + 1;
}

void GameObject::ReleaseUniqueName() {
    if (uniqueName.empty()) return;
    SiblingNames& names = Siblings();
    // The owner check keeps an object from erasing an entry that belongs to a sibling.
    if (auto it = names.taken.find(uniqueName); it != names.taken.end() && it->second == this) names.taken.erase(it);
    // "name~k" given up: k is the first number to try again for that name.
    const std::string prefix = objectName + "~";
    // AssignUniqueName wrote the suffix, so the rest is digits. Giving up "Tin~2" with the hint at
    // 4 reads k = 2 and lowers the hint to 2, so the next "Tin" fills the gap. A plain path name
    // is shorter than the prefix and skips this.
    if (uniqueName.size() > prefix.size() && uniqueName.compare(0, prefix.size(), prefix) == 0) {
        std::size_t k = 0;
        for (std::size_t i = prefix.size(); i < uniqueName.size(); ++i)
            k = k * 10 + static_cast<std::size_t>(uniqueName[i] - '0');
        if (auto hint = names.nextSuffix.find(objectName); hint != names.nextSuffix.end() && k < hint->second)
            hint->second = k;
    }
    uniqueName.clear();
}

std::string GameObject::Path() const {
    // The walk runs from the object up to its root, so the steps are collected first and written
    // in reverse.
    std::vector<const GameObject*> chain;
    for (const GameObject* o = this; o; o = o->parentObject)
        chain.push_back(o);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += '/';
        path += (*it)->uniqueName;
    }
    return path;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        GetWorld().log.Warning("layer " + std::to_string(layer) + " is out of range 0..31 on \"" + objectName + "\"");
        return;
    }
    objectLayer = layer;
}

void GameObject::SetActive(bool value) {
    // Compares the object's own flag only; hierarchyActive, which also depends on the parents, is
    // not touched here.
    if (selfActive == value) return;
    selfActive = value;
    GetWorld().OnActiveChanged(*this);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parentObject) return;
    // The walk starts at newParent itself, so parenting an object to itself is refused too. A
    // cycle would keep the loops over parentObject in Path, root and IsDescendantOf from ending.
    for (GameObject* p = newParent; p; p = p->parentObject) {
        if (p == this) {
            GetWorld().log.Warning("cannot parent \"" + objectName + "\" under its own descendant");
            return;
        }
    }
    // The world pose has to be read while the old parent is still in place.
    Vec3 worldPos = xform.position();
    Quat worldRot = xform.rotation();
    Vec3 worldScale = xform.lossyScale();
    World& w = GetWorld();
    GameObject* old = parentObject;
    ReleaseUniqueName();
    auto& oldList = old ? old->childObjects : const_cast<std::vector<GameObject*>&>(w.roots());
    auto it = std::find(oldList.begin(), oldList.end(), this);
    if (it != oldList.end()) oldList.erase(it);
    parentObject = newParent;
    auto& newList = newParent ? newParent->childObjects : const_cast<std::vector<GameObject*>&>(w.roots());
    // The object joins as the last child, whatever its position was under the old parent.
    newList.push_back(this);
    // An object that gains a parent loses its own mark for surviving loads.
    if (newParent) keptAcrossLoads = false;
    AssignUniqueName();
    if (worldPositionStays) {
        xform.SetPosition(worldPos);
        xform.SetRotation(worldRot);
        Vec3 parentScale = newParent ? newParent->xform.lossyScale() : Vec3{1, 1, 1};
        // World scale 4 under a parent scale of 2 gives local scale 2. A parent scale within 1e-8
        // of zero is not divided by; the world value is then used as the local one.
        auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-8f ? a / b : a; };
        xform.SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                             safeDiv(worldScale.z, parentScale.z)});
    } else {
        // The local values stay, so the world pose changes with the parent and must be marked
        // stale.
        xform.MarkDirty();
    }
    // The old parent is passed along because parentObject already names the new one.
    w.OnParentChanged(*this, old);
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parentObject)
        o = o->parentObject;
    return *o;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, const TypeInfo* type,
                                    std::uint8_t callbackMask) {
    // The reference is to the component itself, so it stays valid when the unique_ptr moves into
    // the list.
    Component& c = *component;
    c.owner = this;
    c.typeInfo = type;
    c.callbacks = callbackMask;
    componentList.push_back(std::move(component));
    GetWorld().OnComponentAdded(c);
    return c;
}

// Matches the registered type exactly; a derived type is not found, unlike with the template
// GetComponent, which uses dynamic_cast.
Component* GameObject::GetComponentByType(const TypeInfo& type) const {
    for (const auto& c : componentList)
        if (!c->destroyRequested && c->typeInfo == &type) return c.get();
    return nullptr;
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    // Each round takes one step: "../B" goes to the parent, then to its child B. Empty steps stay
    // in place, so "/B" means the same as "B" and an empty path returns this object. ".." at a
    // root gives null.
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        if (part == "..") {
            next = cur->parentObject;
        } else if (part == "." || part.empty()) {
            next = cur;
        } else {
            for (GameObject* c : cur->childObjects)
                if (c->uniqueName == part && !c->pendingDestroy) {
                    next = c;
                    break;
                }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

// An object counts as its own descendant.
bool GameObject::IsDescendantOf(const GameObject& other) const {
    for (const GameObject* o = this; o; o = o->parentObject)
        if (o == &other) return true;
    return false;
}

} // namespace platform
