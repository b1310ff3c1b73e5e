#include "platform/render/light.h"

#include "platform/core/reflection.h"

namespace platform {

void Light::Describe(TypeRegistry& registry) {
    // "type" names the component in scene files, so the light's own type is "lightType" there.
    registry.Register<Light>("Light")
        .Field("lightType", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .EnabledProperty();
}

} // namespace platform
