#pragma once

#include "platform/core/json_input.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AssetCatalog;
class LayerTable;

// A problem found in a scene or template file: "<file>: <JSON pointer>: <what is wrong>".
struct SceneProblem {
    std::string file;
    std::string pointer;
    std::string message;
    std::string ToString() const { return file + ": " + pointer + ": " + message; }
};

// One field value of a component in a description, with where it came from.
struct DescField {
    std::string name;
    Json value;
    std::string file;
    std::string pointer;
    const FieldInfo* field = nullptr;
};

struct DescComponent {
    const TypeInfo* type = nullptr;
    std::vector<DescField> fields;
    std::string file;
    std::string pointer;
    // Overrides from a templated object's "set" replace fields of the same name.
    void SetField(DescField f);
};

// An object tree described by a scene or template file, with templates already expanded:
// what the loader creates. Positions in metres, rotation as a quaternion (from Euler degrees).
struct DescNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool isStatic = false;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    std::vector<DescComponent> components;
    std::vector<DescNode> children;
    std::string file;
    std::string pointer;
    DescNode* parent = nullptr; // set by LinkParents

    const DescComponent* FindComponent(const TypeInfo* named, const TypeInfo* wanted) const;
    DescNode* FindChild(std::string_view childName);
};

// Follows an object path through description trees: absolute ("/A/B", from roots) or relative
// to holder ("./X", "../Y", "X"). outsideTree is set when an absolute path's first name is not
// among roots (it may name an object of the live scene).
const DescNode* WalkDescPath(const std::vector<DescNode>& roots, const DescNode* holder, std::string_view path,
                             bool& outsideTree);

// Relinks parent pointers after the tree was built or copied.
void LinkParents(DescNode& node, DescNode* parent = nullptr);

// A template: an object tree copied at run time ("template:Name").
struct Template {
    std::string name;
    DescNode root;
};
template <> struct AssetKind<Template> { static constexpr const char* kind = "template"; };

// A scene's surroundings, read from its "environment": the ambient light and exponential
// squared distance fog the renderer shades with. A missing or malformed value keeps its default.
struct SceneEnvironment {
    Vec3 ambient{0.1f, 0.1f, 0.12f};
    Vec3 fogColor{0, 0, 0};
    float fogDensity = 0; // 0: no fog; never negative
};

// A parsed scene file.
struct SceneDescription {
    std::string name;
    std::string file;
    // What services prepared for this scene on a background load's worker, by service name
    // (the navmesh); handed to the main thread with the description. Empty for other loads.
    std::map<std::string, std::shared_ptr<void>> prepared;
    SceneEnvironment environment;
    Json navigation;
    std::vector<DescNode> roots;
    std::vector<std::shared_ptr<const Template>> localTemplates;
};

// Reads scene and template files. Nothing is created: the result is a description plus the
// list of every problem found, each with its JSON pointer. A file with any problem must not be
// loaded.
class SceneParser {
public:
    // Component types are looked up in `types` (the world's registry).
    SceneParser(const TypeRegistry& types, const AssetCatalog& assets, const LayerTable& layers);

    // A scene file ("<name>.scene.json"); problems are appended.
    std::shared_ptr<SceneDescription> ParseScene(const std::string& file, std::vector<SceneProblem>& problems);
    // A scene from text (tests).
    std::shared_ptr<SceneDescription> ParseSceneText(const std::string& text, const std::string& file,
                                                     std::vector<SceneProblem>& problems);
    std::shared_ptr<SceneDescription> ParseSceneJson(const Json& j, const std::string& file,
                                                     std::vector<SceneProblem>& problems);
    // A template file ("<name>.template.json").
    std::shared_ptr<Template> ParseTemplate(const std::string& file, const std::string& name,
                                            std::vector<SceneProblem>& problems);

private:
    friend struct ParseContext;
    std::shared_ptr<SceneDescription> ParseSceneChecked(const Json& j, const std::string& file,
                                                        std::vector<SceneProblem>& problems);
    std::shared_ptr<Template> ParseTemplateChecked(const Json& j, const std::string& file, const std::string& name,
                                                   std::vector<SceneProblem>& problems);
    const TypeRegistry& types;
    const AssetCatalog& assets;
    const LayerTable& layers;
};

// Reads a JSON file; on failure fills problem (with the line and column of a syntax error).
bool ReadJsonFile(const std::string& file, Json& out, SceneProblem& problem);
// The same, adding the problem to a list.
bool ReadJsonFile(const std::string& file, Json& out, std::vector<SceneProblem>& problems);

// Objects inside one another (children, and the trees of the templates they copy).
inline constexpr int MAX_OBJECT_DEPTH = 48;

} // namespace platform
