#pragma once

#include "platform/core/reflection.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

#include <array>
#include <memory>
#include <string_view>

namespace platform {

// How an Image is cut by fillAmount: not at all, from the left edge, or clockwise from the top.
enum class FillMethod { None, Horizontal, Radial360 };
template <> struct EnumTraits<FillMethod> {
    static constexpr std::string_view typeName = "FillMethod";
    static constexpr std::array<std::string_view, 3> names{"None", "Horizontal", "Radial360"};
};

// A tinted sprite filling the widget's rectangle (a plain rectangle of colour without a
// sprite). fillAmount (0..1) shows part of it: health bars, hold-to-use rings.
class Image : public Graphic {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    Image() : Graphic(true) {}

    std::shared_ptr<const Sprite> sprite;
    FillMethod fillMethod = FillMethod::None;

    float fillAmount() const { return fill; }
    // Clamped to 0..1; a value that is not a number counts as 0.
    void SetFillAmount(float value);

private:
    float fill = 1;
};

} // namespace platform
