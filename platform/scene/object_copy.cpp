/*
 * Duplicates a live object tree in two passes inside one world build. CreateTree makes the objects
 * and components and records which copy belongs to which source; CopyFields then passes field
 * values through a CopyResolver that reads those records. The passes can't be merged, because a
 * field may refer to an object that the walk creates later. The new root hangs under the source's
 * parent, so the copy is a sibling and the child lists being walked don't grow.
 */
#include "platform/scene/object_copy.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/scene/live_resolver.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Resolves the copied fields' references against the live world, then swaps an object or
// component of the source tree for its counterpart in the copy.
class CopyResolver : public LiveResolver {
public:
    CopyResolver(World& w, const std::unordered_map<const GameObject*, GameObject*>& o,
                 const std::unordered_map<const Component*, Component*>& c)
        : LiveResolver(w), objectMap(o), componentMap(c) {}

    ObjectResult ResolveObject(std::string_view path) const override {
        ObjectResult r = LiveResolver::ResolveObject(path);
        // A resolved object with no entry in the map lies outside the copied tree and is returned
        // as it is.
        if (auto it = objectMap.find(r.object); r.found && it != objectMap.end()) r.object = it->second;
        return r;
    }
    ComponentResult ResolveComponent(std::string_view path, std::string_view typeName,
                                     const TypeInfo* wanted) const override {
        ComponentResult r = LiveResolver::ResolveComponent(path, typeName, wanted);
        if (auto it = componentMap.find(r.component); r.found && it != componentMap.end()) r.component = it->second;
        return r;
    }

private:
    // Both maps belong to the Copier and are only borrowed, so they must outlive the resolver and
    // be filled before it is used.
    const std::unordered_map<const GameObject*, GameObject*>& objectMap;
    const std::unordered_map<const Component*, Component*>& componentMap;
};

struct Copier {
    World& world;
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    // Kept beside the map because an unordered map has no fixed order; this list sets fields in
    // creation order, parents before children.
    std::vector<std::pair<const Component*, Component*>> pairs;

    GameObject& CreateTree(const GameObject& src, GameObject* parent) {
        GameObject& dst = world.CreateObject(src.name(), parent);
        dst.SetTag(src.tag());
        dst.SetLayer(src.layer());
        dst.SetStatic(src.isStatic());
        dst.transform().SetLocalPosition(src.transform().localPosition());
        dst.transform().SetLocalRotation(src.transform().localRotation());
        dst.transform().SetLocalScale(src.transform().localScale());
        if (!src.activeSelf()) dst.SetActive(false);
        objects.emplace(&src, &dst);
        for (const auto& c : src.components()) {
            const TypeInfo* type = c->type();
            // A component skipped here gets no map entry, so a reference that resolves to it is
            // not redirected.
            if (c->destroying() || !type || !type->create) continue;
            Component& copy = type->create(dst);
            components.emplace(c.get(), &copy);
            pairs.emplace_back(c.get(), &copy);
        }
        for (const GameObject* child : src.children())
            if (!child->destroyRequested()) CreateTree(*child, &dst);
        return dst;
    }

    void CopyFields() {
        CopyResolver resolver(world, objects, components);
        for (const auto& [src, dst] : pairs) {
            // Walks from the component's own type up through its bases, so inherited fields are
            // copied too, after the type's own.
            for (const TypeInfo* type = src->type(); type; type = type->base)
                for (const FieldInfo& field : type->fields) {
                    if (field.readOnly || !field.get || !field.set) continue;
                    if (auto error = field.set(*dst, field.get(*src), resolver))
                        world.log.Warning("Copy of \"" + src->gameObject().name() + "\": field " + field.name +
                                          " not copied (" + error->message + ")");
                }
            if (!src->enabled()) dst->SetEnabled(false);
        }
    }
};

} // namespace

GameObject* CopyObject(GameObject& source, const Vec3& position, const Quat& rotation) {
    World& world = source.GetWorld();
    Copier copier{world, {}, {}, {}};
    world.BeginBuild();
    GameObject& copy = copier.CreateTree(source, source.parent());
    copier.CopyFields();
    // Replaces the local position and rotation taken from the source, but keeps its local scale.
    // It must come before EndBuild, so that the lifecycle starts at the requested pose.
    copy.transform().SetPositionAndRotation(position, rotation);
    world.EndBuild();
    return &copy;
}

} // namespace platform
