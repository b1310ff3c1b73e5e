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

void GameObject::AssignUniqueName() {
    const auto& siblings = parentObject ? parentObject->childObjects : GetWorld().roots();
    // One pass over the siblings: is the plain name taken, and which "name~k" numbers are. (Trying
    // k = 2, 3, ... against every sibling made spawning many same-named objects cubic.)
    const std::string prefix = objectName + "~";
    bool plainTaken = false;
    std::vector<bool> numberTaken(siblings.size() + 2, false);
    for (const GameObject* s : siblings) {
        if (s == this) continue;
        const std::string& u = s->uniqueName;
        if (u == objectName) {
            plainTaken = true;
        } else if (u.size() > prefix.size() && u.compare(0, prefix.size(), prefix) == 0 && u[prefix.size()] != '0') {
            std::size_t k = 0;
            bool digits = true;
            for (std::size_t i = prefix.size(); i < u.size() && digits; ++i) {
                digits = u[i] >= '0' && u[i] <= '9';
                k = k * 10 + static_cast<std::size_t>(u[i] - '0');
                if (k >= numberTaken.size()) break; // beyond any number we could need
            }
            if (digits && k < numberTaken.size()) numberTaken[k] = true;
        }
    }
    if (!plainTaken) {
        uniqueName = objectName;
        return;
    }
    std::size_t k = 2;
    while (numberTaken[k])
        ++k; // one of 2 .. siblings + 1 is free
    uniqueName = prefix + std::to_string(k);
}

std::string GameObject::Path() const {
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
    if (selfActive == value) return;
    selfActive = value;
    GetWorld().OnActiveChanged(*this);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parentObject) return;
    for (GameObject* p = newParent; p; p = p->parentObject) {
        if (p == this) {
            GetWorld().log.Warning("cannot parent \"" + objectName + "\" under its own descendant");
            return;
        }
    }
    Vec3 worldPos = xform.position();
    Quat worldRot = xform.rotation();
    Vec3 worldScale = xform.lossyScale();
    World& w = GetWorld();
    GameObject* old = parentObject;
    auto& oldList = old ? old->childObjects : const_cast<std::vector<GameObject*>&>(w.roots());
    auto it = std::find(oldList.begin(), oldList.end(), this);
    if (it != oldList.end()) oldList.erase(it);
    parentObject = newParent;
    auto& newList = newParent ? newParent->childObjects : const_cast<std::vector<GameObject*>&>(w.roots());
    newList.push_back(this);
    if (newParent) keptAcrossLoads = false;
    AssignUniqueName();
    if (worldPositionStays) {
        xform.SetPosition(worldPos);
        xform.SetRotation(worldRot);
        Vec3 parentScale = newParent ? newParent->xform.lossyScale() : Vec3{1, 1, 1};
        auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-8f ? a / b : a; };
        xform.SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                             safeDiv(worldScale.z, parentScale.z)});
    } else {
        xform.MarkDirty();
    }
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
    Component& c = *component;
    c.owner = this;
    c.typeInfo = type;
    c.callbacks = callbackMask;
    componentList.push_back(std::move(component));
    GetWorld().OnComponentAdded(c);
    return c;
}

Component* GameObject::GetComponentByType(const TypeInfo& type) const {
    for (const auto& c : componentList)
        if (!c->destroyRequested && c->typeInfo == &type) return c.get();
    return nullptr;
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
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

bool GameObject::IsDescendantOf(const GameObject& other) const {
    for (const GameObject* o = this; o; o = o->parentObject)
        if (o == &other) return true;
    return false;
}

} // namespace platform
