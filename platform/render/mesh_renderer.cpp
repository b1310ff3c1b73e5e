/*
 * Registers the mesh component's drawing fields as member pointers under the names used in scene
 * data, together with its enabled switch.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/reflection.h"

namespace platform {

void MeshRenderer::Describe(TypeRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("emissive", &MeshRenderer::emissive)
        .Field("texture", &MeshRenderer::texture)
        .Field("castShadows", &MeshRenderer::castShadows)
        .EnabledProperty();
}

} // namespace platform
