#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/mesh.h"

#include <memory>
#include <string>

namespace platform {

// Draws a mesh with a simple material: a colour, an emissive colour (glows without light) and
// an optional generated texture by name. mesh is one of the procedural meshes ("box",
// "sphere", ...) or "mesh:Name".
class MeshRenderer : public Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    std::shared_ptr<const Mesh> mesh;
    Color color{1, 1, 1, 1};
    Vec3 emissive{0, 0, 0};
    std::string texture;
    bool castShadows = true;
};

} // namespace platform
