/*
 * Looks up objects, components and assets by name in a live world. Object and component lookups
 * share FindObject, which chooses between the scene root and the holder. A failed lookup is
 * reported as a result with a null pointer and a message, which the caller has to check.
 */
#include "platform/scene/live_resolver.h"

#include "platform/core/world.h"

namespace platform {

// Components being destroyed are passed over, so a reference doesn't land on one that is going
// away.
Component* FindComponentOfType(const GameObject& object, const TypeInfo& type) {
    for (const auto& c : object.components())
        if (!c->destroying() && type.isInstance(*c)) return c.get();
    return nullptr;
}

LiveResolver::LiveResolver(World& w, GameObject* holderObject)
    : RefResolver(w.types), target(w), holder(holderObject) {}

GameObject* LiveResolver::FindObject(std::string_view path) const {
    if (!path.empty() && path.front() == '/') return target.Find(path);
    // Without a holder, relative paths and the empty path find nothing.
    if (!holder) return nullptr;
    return holder->FindChild(path);
}

RefResolver::ObjectResult LiveResolver::ResolveObject(std::string_view path) const {
    GameObject* o = FindObject(path);
    if (!o) return {false, nullptr, "no object \"" + std::string(path) + "\""};
    return {true, o, {}};
}

RefResolver::ComponentResult LiveResolver::ResolveComponent(std::string_view path, std::string_view typeName,
                                                            const TypeInfo* wanted) const {
    GameObject* o = FindObject(path);
    if (!o) return {false, nullptr, "no object \"" + std::string(path) + "\""};
    // An explicit type name takes precedence; without one, the wanted type decides what to search
    // for.
    const TypeInfo* named = typeName.empty() ? wanted : types().Find(typeName);
    if (!named) return {false, nullptr, "no component type \"" + std::string(typeName) + "\""};
    Component* c = FindComponentOfType(*o, *named);
    // The named type may be broader than the wanted one, so the component found is checked against
    // both.
    if (!c || (wanted && !wanted->isInstance(*c)))
        return {false, nullptr, "no " + named->name + " on \"" + std::string(path) + "\""};
    return {true, c, {}};
}

RefResolver::AssetResult LiveResolver::ResolveAsset(std::string_view kind, std::string_view name) const {
    std::string error;
    auto a = target.assets.Find(kind, name, &error);
    if (!a) return {false, nullptr, error};
    return {true, a, {}};
}

} // namespace platform
