#include "platform/scene/scene_builder.h"

#include "platform/core/asset_files.h"
#include "platform/core/world.h"

namespace platform {

class BuildResolver : public RefResolver {
public:
    BuildResolver(SceneBuilder& owner, const std::vector<DescNode>& trees, const DescNode& at,
                  const std::vector<std::shared_ptr<const Template>>* templates)
        : RefResolver(owner.world.types), builder(owner), roots(trees), holder(at), locals(templates) {}

    World* world() const override { return &builder.world; }

    // Looks the path up in the description first and maps the node found to its new object. Only
    // an absolute path whose first name matches no root goes on to the live world: with the single
    // root "Door", "/Door/Handle" stays in the tree and "/Level/Lamp" is searched in the world. A
    // relative path that climbs above a root gives null.
    GameObject* FindObject(std::string_view path) const {
        bool outside = false;
        if (const DescNode* n = WalkDescPath(roots, &holder, path, outside)) {
            auto it = builder.objects.find(n);
            return it == builder.objects.end() ? nullptr : it->second;
        }
        if (outside) return builder.world.Find(path);
        return nullptr;
    }

    ObjectResult ResolveObject(std::string_view path) const override {
        GameObject* o = FindObject(path);
        if (!o) return {false, nullptr, "unresolved reference \"" + std::string(path) + "\""};
        return {true, o, {}};
    }

    ComponentResult ResolveComponent(std::string_view path, std::string_view typeName,
                                     const TypeInfo* wanted) const override {
        GameObject* o = FindObject(path);
        if (!o) return {false, nullptr, "unresolved reference \"" + std::string(path) + "\""};
        const TypeInfo* named = typeName.empty() ? nullptr : types().Find(typeName);
        // The first component that passes both filters wins, so component order decides when an
        // object has several of a matching type.
        for (const auto& c : o->components()) {
            if (c->destroying()) continue;
            if (named && !named->isInstance(*c)) continue;
            if (wanted && !wanted->isInstance(*c)) continue;
            return {true, c.get(), {}};
        }
        return {false, nullptr,
                "unresolved reference: no " + std::string(named ? named->name : "such component") + " on \"" +
                    std::string(path) + "\""};
    }

    AssetResult ResolveAsset(std::string_view kind, std::string_view name) const override {
        // The scene's own templates come first, so one of them hides a catalog template of the
        // same name.
        if (kind == "template" && locals)
            for (const auto& t : *locals)
                if (t->name == name) return {true, t, {}};
        std::string error;
        auto a = builder.world.assets.Find(kind, name, &error);
        if (!a) return {false, nullptr, error};
        return {true, a, {}};
    }

private:
    SceneBuilder& builder;
    const std::vector<DescNode>& roots;
    const DescNode& holder;
    const std::vector<std::shared_ptr<const Template>>* locals;
};

GameObject& SceneBuilder::Create(const DescNode& node, GameObject* parent) {
    GameObject& o = world.CreateObject(node.name, parent);
    o.SetTag(node.tag);
    o.SetLayer(node.layer);
    o.SetStatic(node.isStatic);
    o.transform().SetLocalPosition(node.position);
    o.transform().SetLocalRotation(node.rotation);
    o.transform().SetLocalScale(node.scale);
    // Recorded before the children are created; ApplyFields and the active pass find the object
    // again by this address.
    objects[&node] = &o;
    for (const auto& comp : node.components)
        components[&comp] = &comp.type->create(o);
    for (const auto& child : node.children)
        Create(child, &o);
    return o;
}

void SceneBuilder::ApplyFields(const DescNode& node, const std::vector<DescNode>& roots,
                               const std::vector<std::shared_ptr<const Template>>* localTemplates) {
    // One resolver per node, because relative paths start at the node that holds the field.
    BuildResolver resolver(*this, roots, node, localTemplates);
    for (const auto& comp : node.components) {
        Component* c = components[&comp];
        for (const auto& f : comp.fields) {
            // Validated already; what can still fail here is an absolute reference into the live
            // scene (a template copied at run time): it stays unset with a warning.
            if (auto err = f.field->set(*c, f.value, resolver))
                world.log.Warning(f.file + ": " + f.pointer + err->pointer + ": " + err->message);
        }
    }
    for (const auto& child : node.children)
        ApplyFields(child, roots, localTemplates);
}

std::vector<GameObject*> SceneBuilder::Build(const std::vector<DescNode>& roots, GameObject* parent,
                                             const std::vector<std::shared_ptr<const Template>>* localTemplates) {
    std::vector<GameObject*> created;
    world.BeginBuild();
    for (const auto& r : roots)
        created.push_back(&Create(r, parent));
    for (const auto& r : roots)
        ApplyFields(r, roots, localTemplates);
    // Active flags last, so a loader never sends callbacks while fields are half set.
    for (const auto& [node, obj] : objects)
        if (!node->active) obj->SetActive(false);
    world.EndBuild();
    return created;
}

GameObject* Instantiate(World& world, const Template& tmpl, GameObject* parent, std::optional<Vec3> position,
                        std::optional<Quat> rotation) {
    SceneBuilder builder(world);
    // The template is const and may be shared, so its tree is copied. The copied parent pointers
    // still lead into the template and must be relinked before a ".." path is resolved.
    std::vector<DescNode> roots{tmpl.root};
    LinkParents(roots[0]);
    // Build opens and ends a build of its own; this outer one keeps the world building until the
    // root has its final pose.
    world.BeginBuild();
    auto created = builder.Build(roots, parent, nullptr);
    GameObject* root = created.empty() ? nullptr : created[0];
    if (root) {
        if (position) root->transform().SetPosition(*position);
        if (rotation) root->transform().SetRotation(*rotation);
    }
    world.EndBuild();
    // The observer is told after the outer build has ended, so it gets the root at its final pose.
    if (root && world.observer()) world.observer()->OnSpawned(*root);
    return root;
}

void RegisterSceneAssets(World& world) {
    World* w = &world;
    world.assets.RegisterKind(
        "template",
        [w](std::string_view name, const AssetCatalog& catalog, std::string& error) -> std::shared_ptr<const void> {
            auto file = catalog.root() / "templates" / (std::string(name) + ".template.json");
            if (!AssetFiles::Exists(file)) {
                error = "unknown template \"" + std::string(name) + "\"";
                return nullptr;
            }
            SceneParser parser(w->types, catalog, w->layers);
            std::vector<SceneProblem> problems;
            auto tmpl = parser.ParseTemplate(file.string(), std::string(name), problems);
            if (!tmpl) {
                error = problems.empty() ? "template \"" + std::string(name) + "\" could not be read"
                                         : problems.front().ToString();
                if (problems.size() > 1) error += " (and " + std::to_string(problems.size() - 1) + " more)";
                return nullptr;
            }
            return tmpl;
        });
}

} // namespace platform
