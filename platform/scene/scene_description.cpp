#include "platform/scene/scene_description.h"

#include "platform/core/assets.h"
#include "platform/core/json_input.h"
#include "platform/core/world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <set>

namespace platform {

// The problem is written only on failure; on success the caller's object is left as it was.
bool ReadJsonFile(const std::string& file, Json& out, SceneProblem& problem) {
    std::string pointer, error;
    if (ReadInputJson(file, out, pointer, error)) return true;
    problem = {file, pointer, error};
    return false;
}

bool ReadJsonFile(const std::string& file, Json& out, std::vector<SceneProblem>& problems) {
    SceneProblem p;
    if (ReadJsonFile(file, out, p)) return true;
    problems.push_back(std::move(p));
    return false;
}

// Replaces a field of the same name in place, so each name set this way occurs once. If a template
// gives "speed" 3 and a "set" gives 5, the list keeps its length and holds 5. The new entry brings
// its own file and pointer, so later errors point at the override and not at the template.
void DescComponent::SetField(DescField f) {
    for (auto& existing : fields) {
        if (existing.name == f.name) {
            existing = std::move(f);
            return;
        }
    }
    fields.push_back(std::move(f));
}

// A null filter accepts every type, and a derived type passes for its base. The first match in
// component order is returned, as a pointer into the vector that is lost when components are
// added.
const DescComponent* DescNode::FindComponent(const TypeInfo* named, const TypeInfo* wanted) const {
    for (const auto& c : components) {
        if (named && !c.type->IsA(*named)) continue;
        if (wanted && !c.type->IsA(*wanted)) continue;
        return &c;
    }
    return nullptr;
}

// Looks at direct children only. The pointer is valid until the children vector changes.
DescNode* DescNode::FindChild(std::string_view childName) {
    for (auto& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

// An absolute path starts at the root with its first name, any other at the holder, and an empty
// path is the holder itself. From a node "Door" under the root "House", "../Lamp" goes up to
// "House" and down to its child "Lamp", as "/House/Lamp" does. The outsideTree flag is set only
// when an absolute path's first name is no root; a later name that isn't found gives null with the
// flag false.
const DescNode* WalkDescPath(const std::vector<DescNode>& roots, const DescNode* holder, std::string_view path,
                             bool& outsideTree) {
    outsideTree = false;
    const DescNode* cur = nullptr;
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
        auto slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (const auto& r : roots)
            if (r.name == first) cur = &r;
        if (!cur) {
            outsideTree = true;
            return nullptr;
        }
        // With no second slash nothing is left to walk: "/House" ends at the root itself.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    } else {
        cur = holder;
    }
    while (cur && !path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (part == "..") {
            // Needs links set by LinkParents on this very tree. Above a root the parent is null,
            // which ends the loop with no result.
            cur = cur->parent;
        } else if (part != "." && !part.empty()) {
            // Empty parts and "." keep the current node, so "a//b" and "a/./b" both mean "a/b".
            const DescNode* next = nullptr;
            for (const auto& c : cur->children)
                if (c.name == part) next = &c;
            cur = next;
        }
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return cur;
}

// Children are stored by value, so copying or moving a node leaves the links below it pointing at
// the old address. Call this once the tree has reached its final place, and again on each copy
// whose paths are to be walked.
void LinkParents(DescNode& node, DescNode* parent) {
    node.parent = parent;
    for (auto& c : node.children)
        LinkParents(c, &node);
}

// ---- parsing ---------------------------------------------------------------

namespace {

// Positions and scales beyond this are no level of ours, and break the physics.
constexpr double MAX_COORDINATE = 1e6;

// Counts levels, not steps: a lone node gives 1 and a node with a child and a grandchild gives 3.
int TreeHeight(const DescNode& node) {
    // Iterative: template trees are bounded, but a copy should not need the stack to measure.
    int height = 0;
    std::vector<std::pair<const DescNode*, int>> stack{{&node, 1}};
    while (!stack.empty()) {
        // The entry is copied out before pop_back destroys it.
        auto [n, depth] = stack.back();
        stack.pop_back();
        height = std::max(height, depth);
        for (const auto& c : n->children)
            stack.push_back({&c, depth + 1});
    }
    return height;
}

} // namespace

// The working state of one parse, shared by the recursive calls below. It borrows the parser and
// the problem list, so it must not outlive either.
struct ParseContext {
    SceneParser& parser;
    std::string file;
    std::vector<SceneProblem>& problems;
    const std::vector<std::shared_ptr<const Template>>* localTemplates = nullptr;
    std::vector<std::string> templateStack; // cycle guard
    // The scene's "templates" object, so that a template may use one defined after it.
    const Json* localJson = nullptr;
    // Points at the same vector as localTemplates, which is a read-only view of it; templates
    // parsed on demand are added through this pointer.
    std::vector<std::shared_ptr<const Template>>* localOut = nullptr;
    int objectDepth = 0; // objects (and template copies) inside one another
    // Looked up once per parse. If either type is not registered, AddRectTransforms does nothing.
    const TypeInfo* canvasType = parser.types.Find("Canvas");
    const TypeInfo* rectType = parser.types.Find("RectTransform");

    void Problem(const std::string& pointer, std::string message) {
        problems.push_back({file, pointer, std::move(message)});
    }

    std::shared_ptr<const Template> FindTemplate(const std::string& name, const std::string& pointer) {
        // Search order: scene templates already parsed, those still waiting in the scene's JSON,
        // then the catalog. A scene's own template therefore hides a catalog template of the same
        // name.
        if (localTemplates)
            for (const auto& t : *localTemplates)
                if (t->name == name) return t;
        if (localJson)
            if (auto it = localJson->find(name); it != localJson->end()) return ParseLocalTemplate(name, *it);
        std::string error;
        auto asset = parser.assets.Find("template", name, &error);
        if (!asset) {
            // The catalog's own error text is preferred; the general message is used only when it
            // gives none.
            Problem(pointer, error.empty() ? "unknown template \"" + name + "\"" : error);
            return nullptr;
        }
        // The catalog hands assets out as untyped pointers. The cast is right only as long as the
        // loader registered for "template" returns a Template.
        return std::static_pointer_cast<const Template>(asset);
    }

    // One of the scene's own templates, parsed the first time it is named (so the order of the
    // "templates" object does not matter).
    std::shared_ptr<const Template> ParseLocalTemplate(const std::string& name, const Json& j) {
        auto tmpl = std::make_shared<Template>();
        tmpl->name = name;
        // The name goes on the stack before the body is parsed, so a use of this template from
        // within itself, direct or through another scene template, is found.
        templateStack.push_back(name);
        const int outerDepth = objectDepth;
        // The template is measured as a tree of its own, whatever depth it was first named at.
        // ParseObject adds its height to the current depth wherever it is used.
        objectDepth = 0;
        ParseObject(j, "/templates/" + PointerToken(name), tmpl->root, &name);
        objectDepth = outerDepth;
        templateStack.pop_back();
        // The template doesn't know yet where it will be used, so it is treated as outside a
        // Canvas. The scene's own pass later adds what is missing once the tree is in place.
        AddRectTransforms(tmpl->root, false);
        LinkParents(tmpl->root);
        // Stored even if parsing it found problems: later uses then find it here and don't report
        // the same problems again, while the recorded ones already keep the scene from being
        // returned.
        localOut->push_back(tmpl);
        return tmpl;
    }

    // Components are written one by one, so after a failure the output may be partly changed. A
    // caller that must keep its old value passes a temporary, as the rotation does.
    bool ReadVec3(const Json& j, const std::string& pointer, Vec3& out) {
        if (!j.is_array() || j.size() != 3) {
            Problem(pointer, "expected an array of 3 numbers, got " + JsonKind(j));
            return false;
        }
        for (std::size_t i = 0; i < 3; ++i) {
            if (!j[i].is_number()) {
                Problem(pointer + "/" + std::to_string(i), "expected a number, got " + JsonKind(j[i]));
                return false;
            }
            // The range is tested on the double, before it is narrowed to float. The limit itself
            // passes: 1000000 is accepted and 1000001 is not.
            const double d = j[i].get<double>();
            if (!std::isfinite(d) || std::fabs(d) > MAX_COORDINATE) {
                Problem(pointer + "/" + std::to_string(i), "expected a number within +-1e6, got " + j[i].dump());
                return false;
            }
            out[static_cast<int>(i)] = static_cast<float>(d);
        }
        return true;
    }

    // Any fault in the type drops the whole component, a fault in a field only that field. Values
    // are merely stored here, since references in them can be checked only once the whole tree
    // exists.
    void ParseComponent(const Json& j, const std::string& pointer, DescNode& node) {
        if (!j.is_object()) {
            Problem(pointer, "expected a component object, got " + JsonKind(j));
            return;
        }
        auto typeIt = j.find("type");
        if (typeIt == j.end() || !typeIt->is_string()) {
            Problem(pointer + "/type", "expected the component type name");
            return;
        }
        std::string typeName = typeIt->get<std::string>();
        const TypeInfo* type = parser.types.Find(typeName);
        // A type that is registered but can't be created is reported as unknown too.
        if (!type || !type->create) {
            Problem(pointer + "/type", "unknown component type \"" + typeName + "\"");
            return;
        }
        DescComponent comp;
        comp.type = type;
        comp.file = file;
        comp.pointer = pointer;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "type") continue;
            std::string fp = pointer + "/" + PointerToken(it.key());
            if (it.key() == "comment") { // the author's note on the values, kept in the file only
                if (!it.value().is_string()) Problem(fp, "expected a string, got " + JsonKind(it.value()));
                continue;
            }
            const FieldInfo* f = type->FindField(it.key());
            if (!f) {
                Problem(fp, "unknown field \"" + it.key() + "\" of " + type->name);
                continue;
            }
            if (f->readOnly) {
                Problem(fp, "field \"" + it.key() + "\" of " + type->name + " is read-only");
                continue;
            }
            // Each field keeps the file and pointer it was read from, so a bad value is reported
            // where it was written even after its template has been copied into a scene.
            comp.fields.push_back(DescField{it.key(), it.value(), file, fp, f});
        }
        // Appended after the components a template brought, even if one has the same type.
        // Changing a template's component is done through "set".
        node.components.push_back(std::move(comp));
    }

    // Parses one object (and its children) at pointer into node.
    bool ParseObject(const Json& j, const std::string& pointer, DescNode& node,
                     const std::string* defaultName = nullptr) {
        // Returns false only if there is no usable object, because the value isn't one or is
        // nested too deep. Other faults are reported and the call still returns true, so the
        // remaining keys and children are checked in the same run.
        if (!j.is_object()) {
            Problem(pointer, "expected an object, got " + JsonKind(j));
            return false;
        }
        // Tested before recursing further, which also bounds the call stack on deeply nested
        // input. Here objectDepth counts the enclosing objects, not this one.
        if (objectDepth >= MAX_OBJECT_DEPTH) {
            Problem(pointer, "objects nested deeper than " + std::to_string(MAX_OBJECT_DEPTH) + " levels");
            return false;
        }
        // The destructor restores the depth on every way out, including an exception.
        struct DepthGuard {
            int& depth;
            explicit DepthGuard(int& d) : depth(d) { ++depth; }
            ~DepthGuard() { --depth; }
        } depthGuard(objectDepth);
        static const std::set<std::string, std::less<>> KNOWN = {
            "name",     "template", "tag",        "layer",    "active", "static", "position",
            "rotation", "scale",    "components", "children", "set",    "comment"};
        // Unknown keys are reported and not skipped, so a misspelled "postion" can't quietly leave
        // an object at its default place.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!KNOWN.count(it.key()))
                Problem(pointer + "/" + PointerToken(it.key()), "unknown key \"" + it.key() + "\"");
        if (auto c = j.find("comment"); c != j.end() && !c->is_string())
            Problem(pointer + "/comment", "expected a string, got " + JsonKind(*c));

        // A template's tree comes first; the object's own keys override or extend it.
        if (auto t = j.find("template"); t != j.end()) {
            if (!t->is_string()) {
                Problem(pointer + "/template", "expected a template name, got " + JsonKind(*t));
            } else {
                std::string tname = t->get<std::string>();
                // Accepts the prefixed form as well: "template:Door" becomes "Door", as the prefix
                // is nine characters long.
                if (tname.rfind("template:", 0) == 0) tname = tname.substr(9);
                // The stack holds the templates now being parsed. If A uses B and B names A again,
                // it is [A, B] at that point, and the use is refused before the recursion could
                // run on without end.
                if (std::find(templateStack.begin(), templateStack.end(), tname) != templateStack.end()) {
                    Problem(pointer + "/template", "template \"" + tname + "\" contains itself");
                } else if (auto tmpl = FindTemplate(tname, pointer + "/template")) {
                    // Checked before copying, because a template's levels count towards the limit
                    // as if they were written here. The copy replaces the whole node, so it must
                    // happen before any of the object's own keys are read.
                    if (objectDepth + TreeHeight(tmpl->root) > MAX_OBJECT_DEPTH)
                        Problem(pointer + "/template", "objects nested deeper than " +
                                                           std::to_string(MAX_OBJECT_DEPTH) +
                                                           " levels with template \"" + tname + "\"");
                    else
                        node = tmpl->root;
                }
            }
        }
        // The node itself now belongs to the place that uses the template, while copied children
        // and components keep the template's file and pointer.
        node.file = file;
        node.pointer = pointer;

        // A name copied from a template doesn't count: an object that uses one must still give its
        // own. Only a template's root, parsed with a default name, may leave it out.
        auto nameIt = j.find("name");
        if (nameIt == j.end()) {
            if (defaultName)
                node.name = *defaultName;
            else
                Problem(pointer, "missing \"name\"");
        } else if (!nameIt->is_string() || nameIt->get<std::string>().empty()) {
            Problem(pointer + "/name", "expected a non-empty name");
        } else {
            node.name = nameIt->get<std::string>();
            if (std::string why = GameObject::NameProblem(node.name); !why.empty()) Problem(pointer + "/name", why);
        }
        // From here on an absent key leaves the node as it is, with the template's value if there
        // was one.
        if (auto it = j.find("tag"); it != j.end()) {
            if (it->is_string())
                node.tag = it->get<std::string>();
            else
                Problem(pointer + "/tag", "expected a tag name, got " + JsonKind(*it));
        }
        if (auto it = j.find("layer"); it != j.end()) {
            if (it->is_string()) {
                int l = parser.layers.NameToLayer(it->get<std::string>());
                // A negative result means that the layer table has no such name.
                if (l < 0)
                    Problem(pointer + "/layer", "unknown layer \"" + it->get<std::string>() + "\"");
                else
                    node.layer = l;
            } else if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= 31) {
                // The range was tested on the 64-bit value; narrowing first would turn 4294967297
                // into layer 1.
                node.layer = static_cast<int>(it->get<std::int64_t>());
            } else {
                Problem(pointer + "/layer", "expected a layer name or a number 0..31");
            }
        }
        auto readBool = [&](const char* key, bool& out) {
            if (auto it = j.find(key); it != j.end()) {
                if (it->is_boolean())
                    out = it->get<bool>();
                else
                    Problem(pointer + "/" + key, "expected a boolean, got " + JsonKind(*it));
            }
        };
        readBool("active", node.active);
        readBool("static", node.isStatic);
        if (auto it = j.find("position"); it != j.end()) ReadVec3(*it, pointer + "/position", node.position);
        // Read into a temporary, since the node stores a quaternion and the file three angles. A
        // failed read leaves the node's rotation alone.
        if (auto it = j.find("rotation"); it != j.end()) {
            Vec3 e{};
            if (ReadVec3(*it, pointer + "/rotation", e)) node.rotation = EulerToQuat(e);
        }
        if (auto it = j.find("scale"); it != j.end()) ReadVec3(*it, pointer + "/scale", node.scale);

        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) {
                Problem(pointer + "/components", "expected an array of components");
            } else {
                for (std::size_t i = 0; i < it->size(); ++i)
                    ParseComponent((*it)[i], pointer + "/components/" + std::to_string(i), node);
            }
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) {
                Problem(pointer + "/children", "expected an array of objects");
            } else {
                // Children are added after those of the template. One that can't be used is left
                // out, its problem already recorded.
                for (std::size_t i = 0; i < it->size(); ++i) {
                    DescNode child;
                    if (ParseObject((*it)[i], pointer + "/children/" + std::to_string(i), child))
                        node.children.push_back(std::move(child));
                }
            }
        }
        // Runs after components and children are in place, so it can reach both the template's
        // parts and the object's own.
        if (auto it = j.find("set"); it != j.end()) ApplySet(*it, pointer + "/set", node);
        // Checked on the combined list, because an added child may repeat the name of one from the
        // template.
        CheckSiblingNames(node.children);
        return true;
    }

    // Overrides fields of components that already exist in this object's tree. The key
    // "Turret/Barrel#Light" means the first Light on the child Barrel of the child Turret, and
    // "#Light" means the one on this object. Nothing is created: a missing object or component is
    // a problem, and the other entries are still applied.
    void ApplySet(const Json& j, const std::string& pointer, DescNode& node) {
        if (!j.is_object()) {
            Problem(pointer, "expected an object of \"path#Type\" to fields");
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::string sp = pointer + "/" + PointerToken(it.key());
            const std::string& key = it.key();
            auto hash = key.find('#');
            if (hash == std::string::npos) {
                Problem(sp, "expected \"path#Type\", got \"" + key + "\"");
                continue;
            }
            std::string path = key.substr(0, hash), typeName = key.substr(hash + 1);
            DescNode* target = &node;
            std::string_view rest = path;
            // Walks down only. A ".." is looked up as a child's name, so a "set" can't reach
            // outside its own object.
            while (!rest.empty() && target) {
                auto slash = rest.find('/');
                std::string_view part = rest.substr(0, slash);
                if (!part.empty() && part != ".") target = target->FindChild(part);
                rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            }
            const TypeInfo* type = parser.types.Find(typeName);
            if (!target) {
                Problem(sp, "no object \"" + path + "\" in this object");
                continue;
            }
            if (!type) {
                Problem(sp, "unknown component type \"" + typeName + "\"");
                continue;
            }
            DescComponent* comp = nullptr;
            // A component of a derived type matches as well. Its fields are then looked up on its
            // actual type, so those of the derived type can be set through the base name.
            for (auto& c : target->components)
                if (c.type->IsA(*type)) {
                    comp = &c;
                    break;
                }
            if (!comp) {
                Problem(sp, "no " + typeName + " on \"" + (path.empty() ? node.name : path) + "\"");
                continue;
            }
            if (!it->is_object()) {
                Problem(sp, "expected an object of field values");
                continue;
            }
            for (auto f = it->begin(); f != it->end(); ++f) {
                std::string fp = sp + "/" + PointerToken(f.key());
                const FieldInfo* fi = comp->type->FindField(f.key());
                if (!fi || fi->readOnly) {
                    Problem(fp, "unknown field \"" + f.key() + "\" of " + comp->type->name);
                    continue;
                }
                comp->SetField(DescField{f.key(), f.value(), file, fp, fi});
            }
        }
    }

    // Paths find objects by name, so names must be unique among siblings. Empty names are passed
    // over because ParseObject has already reported them; of three equal names, the second and
    // third are reported.
    void CheckSiblingNames(const std::vector<DescNode>& siblings) {
        std::set<std::string, std::less<>> seen;
        for (const auto& s : siblings) {
            if (s.name.empty()) continue;
            if (!seen.insert(s.name).second) Problem(s.pointer + "/name", "duplicate sibling name \"" + s.name + "\"");
        }
    }

    // Objects under a Canvas get a RectTransform when the file names none.
    void AddRectTransforms(DescNode& node, bool underCanvas) {
        // May run more than once over the same nodes, first in a template and then in the scene
        // that uses it: a node that has a RectTransform gets no second one.
        if (!canvasType || !rectType) return;
        bool isCanvas = node.FindComponent(canvasType, nullptr) != nullptr;
        // Applies to the Canvas object itself as well as to those below it. The new component goes
        // first in the list, so it is created before the object's other components, and it borrows
        // the object's file and pointer because no text of its own exists.
        if ((underCanvas || isCanvas) && !node.FindComponent(rectType, nullptr)) {
            DescComponent rect;
            rect.type = rectType;
            rect.file = node.file;
            rect.pointer = node.pointer;
            node.components.insert(node.components.begin(), std::move(rect));
        }
        for (auto& c : node.children)
            AddRectTransforms(c, underCanvas || isCanvas);
    }
};

namespace {

// The scene's light and fog, as the renderer reads them: every key known, colours in 0..1.
void CheckEnvironment(const Json& env, ParseContext& ctx) {
    auto colour = [&](const Json& j, const std::string& pointer) {
        // The loop stops as soon as ok is false, so a value that is not an array of three is never
        // indexed.
        bool ok = j.is_array() && j.size() == 3;
        for (std::size_t i = 0; ok && i < 3; ++i)
            ok = j[i].is_number() && j[i].get<double>() >= 0 && j[i].get<double>() <= 1;
        if (!ok) ctx.Problem(pointer, "expected a colour [r, g, b] in 0..1, got " + JsonKind(j));
    };
    for (auto it = env.begin(); it != env.end(); ++it) {
        const std::string pointer = "/environment/" + PointerToken(it.key());
        if (it.key() == "ambient") {
            colour(*it, pointer);
        } else if (it.key() == "fog") {
            if (!it->is_object()) {
                ctx.Problem(pointer, "expected an object with \"color\" and \"density\"");
                continue;
            }
            for (auto f = it->begin(); f != it->end(); ++f) {
                const std::string fp = pointer + "/" + PointerToken(f.key());
                if (f.key() == "color")
                    colour(*f, fp);
                else if (f.key() == "density") {
                    // Written as a negated range test, so that a NaN, which fails every
                    // comparison, would be refused too.
                    if (!f->is_number() || !(f->get<double>() >= 0 && f->get<double>() <= 10))
                        ctx.Problem(fp, "expected a density in 0..10, got " + f->dump());
                } else {
                    ctx.Problem(fp, "unknown key \"" + f.key() + "\"");
                }
            }
        } else {
            ctx.Problem(pointer, "unknown key \"" + it.key() + "\"");
        }
    }
}

// Resolves references against a description tree while validating. Absolute paths that leave
// a lone template (validated without its scene) are accepted.
class DescResolver : public RefResolver {
public:
    DescResolver(const TypeRegistry& types, std::vector<DescNode>& trees, bool outsideUnknowable,
                 const AssetCatalog& catalog, const std::vector<std::shared_ptr<const Template>>* templates)
        : RefResolver(types), roots(trees), absoluteUnknowable(outsideUnknowable), assets(catalog), locals(templates) {}

    // The node whose fields are being checked. CheckFields sets it before each node, since
    // relative paths start there.
    DescNode* holder = nullptr;

    DescNode* Walk(std::string_view path, bool& unknowable) const {
        bool outside = false;
        // The walk takes the tree as const, but the resolver was given it as mutable, so removing
        // the const is allowed.
        auto* n = const_cast<DescNode*>(WalkDescPath(roots, holder, path, outside));
        // When a template is checked alone, "/Level/Lamp" may name an object of whatever scene it
        // ends up in, so the reference is accepted. With a full scene the same miss is an error.
        unknowable = outside && absoluteUnknowable;
        return n;
    }

    ObjectResult ResolveObject(std::string_view path) const override {
        bool unknowable;
        DescNode* n = Walk(path, unknowable);
        // Success carries a null object: during validation no live objects exist, and only whether
        // the path resolves matters.
        if (n || unknowable) return {true, nullptr, {}};
        return {false, nullptr, "unresolved reference \"" + std::string(path) + "\""};
    }

    ComponentResult ResolveComponent(std::string_view path, std::string_view typeName,
                                     const TypeInfo* wanted) const override {
        bool unknowable;
        DescNode* n = Walk(path, unknowable);
        if (!n) {
            if (unknowable) return {true, nullptr, {}};
            return {false, nullptr, "unresolved reference \"" + std::string(path) + "\""};
        }
        const TypeInfo* named = typeName.empty() ? nullptr : types().Find(typeName);
        // The node must have a single component that fits both the type named in the reference and
        // the type the field wants.
        if (n->FindComponent(named, wanted)) return {true, nullptr, {}};
        std::string what = named ? named->name : wanted ? wanted->name : "component";
        return {false, nullptr, "unresolved reference: no " + what + " on \"" + std::string(path) + "\""};
    }

    AssetResult ResolveAsset(std::string_view kind, std::string_view name) const override {
        if (kind == "template" && locals)
            for (const auto& t : *locals)
                if (t->name == name) return {true, t, {}};
        std::string error;
        auto a = assets.Find(kind, name, &error);
        if (!a) return {false, nullptr, error};
        return {true, a, {}};
    }

private:
    std::vector<DescNode>& roots;
    bool absoluteUnknowable;
    const AssetCatalog& assets;
    const std::vector<std::shared_ptr<const Template>>* locals;
};

void CheckFields(DescNode& node, DescResolver& resolver, std::vector<SceneProblem>& problems) {
    // Set again for each node; this node's fields are finished before the recursion below changes
    // it.
    resolver.holder = &node;
    for (auto& comp : node.components) {
        for (auto& f : comp.fields) {
            // The error's pointer is relative to the value. A fault at "/2" in the field
            // "/objects/0/components/1/points" is reported at "/objects/0/components/1/points/2".
            if (auto err = f.field->check(f.value, resolver))
                problems.push_back({f.file, f.pointer + err->pointer, err->message});
        }
    }
    for (auto& c : node.children)
        CheckFields(c, resolver, problems);
}

// Three numbers under key of j, or fallback when they are not there.
Vec3 EnvironmentVec3(const Json& j, const char* key, Vec3 fallback) {
    auto it = j.find(key);
    // Must cope with any shape, because the environment is read even after CheckEnvironment has
    // reported it. Whatever doesn't fit gives the fallback.
    if (it == j.end() || !it->is_array() || it->size() < 3) return fallback;
    for (std::size_t i = 0; i < 3; ++i)
        if (!(*it)[i].is_number()) return fallback;
    return Vec3{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// The "environment" object: "ambient" and "fog" {"color", "density"}.
SceneEnvironment ReadEnvironment(const Json& j) {
    SceneEnvironment env;
    // The struct's own defaults are the fallbacks, so a key that is left out keeps its default.
    env.ambient = EnvironmentVec3(j, "ambient", env.ambient);
    if (auto fog = j.find("fog"); fog != j.end() && fog->is_object()) {
        env.fogColor = EnvironmentVec3(*fog, "color", env.fogColor);
        if (auto d = fog->find("density"); d != fog->end() && d->is_number())
            env.fogDensity = std::max(0.0f, d->get<float>());
    }
    return env;
}

} // namespace

SceneParser::SceneParser(const TypeRegistry& registry, const AssetCatalog& catalog, const LayerTable& layerTable)
    : types(registry), assets(catalog), layers(layerTable) {}

std::shared_ptr<SceneDescription> SceneParser::ParseScene(const std::string& file,
                                                          std::vector<SceneProblem>& problems) {
    Json j;
    if (!ReadJsonFile(file, j, problems)) return nullptr;
    return ParseSceneJson(j, file, problems);
}

std::shared_ptr<SceneDescription> SceneParser::ParseSceneJson(const Json& j, const std::string& file,
                                                              std::vector<SceneProblem>& problems) {
    // Every check reports its problem; anything thrown past them is still this file's problem.
    try {
        return ParseSceneChecked(j, file, problems);
    } catch (const std::exception& e) {
        problems.push_back({file, "", std::string("cannot be checked: ") + e.what()});
        return nullptr;
    }
}

std::shared_ptr<SceneDescription> SceneParser::ParseSceneChecked(const Json& j, const std::string& file,
                                                                 std::vector<SceneProblem>& problems) {
    std::size_t before = problems.size();
    auto desc = std::make_shared<SceneDescription>();
    desc->file = file;
    ParseContext ctx{*this, file, problems, nullptr, {}};
    if (!j.is_object()) {
        ctx.Problem("", "expected a scene object");
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "name" && k != "environment" && k != "navigation" && k != "templates" && k != "objects")
            ctx.Problem("/" + PointerToken(k), "unknown key \"" + k + "\"");
    }
    if (auto it = j.find("name"); it != j.end() && it->is_string())
        desc->name = it->get<std::string>();
    else
        ctx.Problem("/name", "expected the scene name");
    if (auto it = j.find("environment"); it != j.end()) {
        if (it->is_object()) {
            CheckEnvironment(*it, ctx);
            desc->environment = ReadEnvironment(*it);
        } else {
            ctx.Problem("/environment", "expected an object");
        }
    }
    if (auto it = j.find("navigation"); it != j.end()) {
        if (!it->is_object()) {
            ctx.Problem("/navigation", "expected an object");
        } else {
            // Bounds that keep a bake within its budget on any level we ship; 0 derives a cell size.
            struct NavRange {
                const char* key;
                double min, max;
                bool zeroDerives;
            };
            static const NavRange NAV[] = {
                {"agentRadius", 0.05, 5, false}, {"agentHeight", 0.1, 10, false}, {"maxClimb", 0, 5, false},
                {"maxSlope", 1, 89, false},      {"cellSize", 0.02, 5, true},     {"cellHeight", 0.01, 5, true},
            };
            for (auto n = it->begin(); n != it->end(); ++n) {
                const std::string np = "/navigation/" + PointerToken(n.key());
                const NavRange* range = nullptr;
                for (const auto& r : NAV)
                    if (n.key() == r.key) range = &r;
                if (!range) {
                    ctx.Problem(np, "unknown key \"" + n.key() + "\"");
                    continue;
                }
                const double v = n->is_number() ? n->get<double>() : -1.0;
                const bool ok =
                    n->is_number() && ((range->zeroDerives && v == 0) || (v >= range->min && v <= range->max));
                if (!ok)
                    ctx.Problem(np, "expected a number in " + Json(range->min).dump() + ".." + Json(range->max).dump() +
                                        (range->zeroDerives ? " (or 0 to derive it)" : "") + ", got " + n->dump());
            }
            desc->navigation = *it;
        }
    }
    if (auto it = j.find("templates"); it != j.end()) {
        if (!it->is_object()) {
            ctx.Problem("/templates", "expected an object of templates by name");
        } else {
            ctx.localTemplates = &desc->localTemplates;
            ctx.localJson = &*it;
            ctx.localOut = &desc->localTemplates;
            for (auto t = it->begin(); t != it->end(); ++t) {
                bool parsed = false;
                for (const auto& done : desc->localTemplates)
                    parsed = parsed || done->name == t.key();
                if (!parsed) ctx.ParseLocalTemplate(t.key(), t.value());
            }
        }
    }
    ctx.localTemplates = &desc->localTemplates;
    if (auto it = j.find("objects"); it != j.end()) {
        if (!it->is_array()) {
            ctx.Problem("/objects", "expected an array of objects");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                DescNode node;
                if (ctx.ParseObject((*it)[i], "/objects/" + std::to_string(i), node))
                    desc->roots.push_back(std::move(node));
            }
            ctx.CheckSiblingNames(desc->roots);
        }
    }
    for (auto& r : desc->roots) {
        ctx.AddRectTransforms(r, false);
        LinkParents(r);
    }
    {
        // References and value types, against the whole expanded scene: checked even when the
        // file has other problems, so one pass reports them all (an object or component that
        // could not be read is left out, and what refers to it reads as unresolved).
        DescResolver resolver(types, desc->roots, false, assets, &desc->localTemplates);
        for (auto& r : desc->roots)
            CheckFields(r, resolver, problems);
        for (auto& t : desc->localTemplates) {
            std::vector<DescNode> lone{std::const_pointer_cast<Template>(t)->root};
            LinkParents(lone[0]);
            DescResolver tr(types, lone, true, assets, &desc->localTemplates);
            CheckFields(lone[0], tr, problems);
        }
    }
    return problems.size() == before ? desc : nullptr;
}

std::shared_ptr<SceneDescription> SceneParser::ParseSceneText(const std::string& text, const std::string& file,
                                                              std::vector<SceneProblem>& problems) {
    Json j;
    std::string pointer, error;
    if (!ParseInputJson(text, j, pointer, error)) {
        problems.push_back({file, pointer, error});
        return nullptr;
    }
    return ParseSceneJson(j, file, problems);
}

std::shared_ptr<Template> SceneParser::ParseTemplate(const std::string& file, const std::string& name,
                                                     std::vector<SceneProblem>& problems) {
    Json j;
    if (!ReadJsonFile(file, j, problems)) return nullptr;
    try {
        return ParseTemplateChecked(j, file, name, problems);
    } catch (const std::exception& e) {
        problems.push_back({file, "", std::string("cannot be checked: ") + e.what()});
        return nullptr;
    }
}

std::shared_ptr<Template> SceneParser::ParseTemplateChecked(const Json& j, const std::string& file,
                                                            const std::string& name,
                                                            std::vector<SceneProblem>& problems) {
    std::size_t before = problems.size();
    ParseContext ctx{*this, file, problems, nullptr, {}};
    ctx.templateStack.push_back(name);
    auto tmpl = std::make_shared<Template>();
    tmpl->name = name;
    ctx.ParseObject(j, "", tmpl->root, &name);
    ctx.AddRectTransforms(tmpl->root, false);
    LinkParents(tmpl->root);
    {
        std::vector<DescNode> lone{tmpl->root};
        LinkParents(lone[0]);
        DescResolver resolver(types, lone, true, assets, nullptr);
        CheckFields(lone[0], resolver, problems);
    }
    return problems.size() == before ? tmpl : nullptr;
}

} // namespace platform
