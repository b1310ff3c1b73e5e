/*
 * Passes one registry to the Describe method of each drawing component. MeshRenderer stands for
 * the whole set: if it is already registered, nothing is added, so it shouldn't be registered
 * separately before this runs.
 */
#include "platform/render/registration.h"

#include "platform/core/reflection.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/particle_burst.h"

namespace platform {

void RegisterRenderTypes(TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<MeshRenderer>()) return;
    MeshRenderer::Describe(registry);
    Light::Describe(registry);
    Camera::Describe(registry);
    Outline::Describe(registry);
    LineRenderer::Describe(registry);
    ParticleBurst::Describe(registry);
}

} // namespace platform
