#pragma once

#include "platform/scene/scene_description.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace platform {

class World;
class GameObject;

// Creates the objects of a description in a world: every object and component first, then
// every field (references resolve to the new objects, or to the live scene for absolute paths
// that leave the tree), then the lifecycle starts for all of them at once.
class SceneBuilder {
public:
    explicit SceneBuilder(World& target) : world(target) {}

    // Builds the trees under parent (null: the scene root). Returns the new top objects.
    std::vector<GameObject*> Build(const std::vector<DescNode>& roots, GameObject* parent,
                                   const std::vector<std::shared_ptr<const Template>>* localTemplates);

private:
    friend class BuildResolver;
    GameObject& Create(const DescNode& node, GameObject* parent);
    void ApplyFields(const DescNode& node, const std::vector<DescNode>& roots,
                     const std::vector<std::shared_ptr<const Template>>* localTemplates);

    World& world;
    std::unordered_map<const DescNode*, GameObject*> objects;
    std::unordered_map<const DescComponent*, Component*> components;
};

// Copies a template into the world at run time (traced as "spawn"). Position and rotation are
// world values; without them the template's own local pose is kept.
GameObject* Instantiate(World& world, const Template& tmpl, GameObject* parent = nullptr,
                        std::optional<Vec3> position = std::nullopt, std::optional<Quat> rotation = std::nullopt);

// Registers the "template" asset kind: assets/templates/<Name>.template.json.
void RegisterSceneAssets(World& world);

} // namespace platform
