#pragma once

#include "platform/core/math.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The rich-text markup a Text understands: <b>, <i>, <color=#RRGGBB> (or #RRGGBBAA, #RGB, or a
// name such as "red"), <size=N> (canvas pixels) or <size=N%>, each closed by its </tag> and
// nestable. A tag that is unknown, malformed, or closes something that is not open is shown as
// the plain characters it is made of. Layout and measuring see only the visible characters.

enum RichFontStyle : std::uint8_t { RICH_PLAIN = 0, RICH_BOLD = 1, RICH_ITALIC = 2 };

// A run of visible characters with one look: bytes [begin, end) of the source text.
struct RichSpan {
    std::size_t begin = 0, end = 0;
    std::uint8_t fontStyle = RICH_PLAIN;
    Color color;
    float size = 0; // canvas pixels
};

// Splits text into its visible runs, starting from the text's own colour and size. The vector is
// cleared first and reused, so a steady frame does not allocate.
void ParseRichText(std::string_view text, Color baseColor, float baseSize, std::vector<RichSpan>& spans);

// The characters a reader sees, tags taken out.
std::string VisibleRichText(std::string_view text);

// A colour by name ("red", "white", ...) or hex ("#RRGGBB", "#RRGGBBAA", "#RGB"); false when
// it is neither.
bool ParseRichColor(std::string_view value, Color& out);

} // namespace platform
