/*
 * Registers four drawing components with their field lists written out here instead of calling
 * each type's Describe. Each type gets a builder, its fields are added by member pointer, and the
 * builder then goes to a shared helper that adds the enabled switch.
 */
#include "platform/render/render_registration.h"

#include "platform/core/reflection.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"

namespace platform {

namespace {
// The builder's type depends on T, so the call needs the template keyword to parse. Writes go
// through SetEnabled, not straight to a member.
template <class T> void EnabledProperty(TypeBuilder<T>& b) {
    b.template Property<bool>(
        "enabled", [](const T& c) { return c.enabled(); }, [](T& c, bool v) { c.SetEnabled(v); });
}
} // namespace

void RegisterRenderTypes(TypeRegistry& registry) {
    // MeshRenderer is registered first and serves as the marker that a previous call has run.
    if (registry.Find("MeshRenderer")) return;
    auto mesh = registry.Register<MeshRenderer>("MeshRenderer");
    mesh.Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("emissive", &MeshRenderer::emissive)
        .Field("texture", &MeshRenderer::texture)
        .Field("castShadows", &MeshRenderer::castShadows);
    // The helper takes a non-const reference, which is why each builder is held in a named
    // variable.
    EnabledProperty(mesh);
    auto light = registry.Register<Light>("Light");
    // "type" names the component in scene files, so the light's own type is "lightType" there.
    light.Field("lightType", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows);
    EnabledProperty(light);
    auto camera = registry.Register<Camera>("Camera");
    camera.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane);
    EnabledProperty(camera);
    auto outline = registry.Register<Outline>("Outline");
    outline.Field("color", &Outline::color).Field("width", &Outline::width);
    EnabledProperty(outline);
}

} // namespace platform
