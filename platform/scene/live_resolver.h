#pragma once

#include "platform/core/reflection.h"

namespace platform {

class World;
class GameObject;

// Resolves references against the running world: absolute paths from the scene root,
// relative ones from a holder object, assets from the world's catalog. Used when values are
// written at run time (the runner's "set" and "call").
class LiveResolver : public RefResolver {
public:
    LiveResolver(World& w, GameObject* holderObject = nullptr);

    World* world() const override { return &target; }
    GameObject* FindObject(std::string_view path) const;
    ObjectResult ResolveObject(std::string_view path) const override;
    ComponentResult ResolveComponent(std::string_view path, std::string_view typeName,
                                     const TypeInfo* wanted) const override;
    AssetResult ResolveAsset(std::string_view kind, std::string_view name) const override;

private:
    World& target;
    GameObject* holder;
};

// The first component on the object that is of the named type (or a type derived from it).
Component* FindComponentOfType(const GameObject& object, const TypeInfo& type);

} // namespace platform
