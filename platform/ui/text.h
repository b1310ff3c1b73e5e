#pragma once

#include "platform/core/reflection.h"
#include "platform/ui/graphic.h"

#include <array>
#include <string>
#include <string_view>

namespace platform {

// Where a text sits inside its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
template <> struct EnumTraits<TextAnchor> {
    static constexpr std::string_view typeName = "TextAnchor";
    static constexpr std::array<std::string_view, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                           "LowerLeft",  "LowerCenter",  "LowerRight"};
};

// A line (or lines) of text on a canvas. Font size in canvas pixels. With richText on (the
// default) the text's markup (see rich_text.h) is drawn, not shown. Changing the text
// reports to the world's observer (the runner's trace); values set while a scene is being
// built are its starting state and are not reported.
class Text : public Graphic {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    Text() : Graphic(false) {}

    int fontSize = 24; // pixels
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;

    const std::string& text() const { return content; }
    void SetText(std::string value);

private:
    std::string content;
};

} // namespace platform
