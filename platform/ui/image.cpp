/*
 * Keeps the fill within 0..1; fillAmount is registered as a property, so values set through the
 * registry pass the same check.
 */
#include "platform/ui/image.h"

#include "platform/core/reflection.h"
#include "platform/ui/sprite.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Image::SetFillAmount(float value) {
    // NaN is tested first because std::clamp would let it through.
    fill = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

void Image::Describe(TypeRegistry& registry) {
    registry.Register<Image>("Image")
        .Field("color", &Image::color)
        .Field("sprite", &Image::sprite)
        .Property<float>(
            "fillAmount", [](const Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); })
        .Field("fillMethod", &Image::fillMethod)
        .Field("raycastTarget", &Image::raycastTarget);
}

} // namespace platform
