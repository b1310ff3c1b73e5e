/*
 * Splits marked-up text into runs of bytes that share one look, without copying the text.
 * ParseRichText scans for tags, keeps the open ones on a small stack and derives the current
 * style, colour and size from that stack. Tags it accepts are left out of the runs, while refused
 * ones stay inside the surrounding run. VisibleRichText joins the same runs back into a string.
 */
#include "platform/ui/rich_text.h"

#include <array>
#include <charconv>

namespace platform {

namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgba;
};
// Packed as red, green, blue, alpha from the highest byte down. Names must be lower case, because
// ParseRichColor lowers only the letters of its input before comparing.
constexpr std::array<NamedColor, 17> NAMED_COLORS{{
    {"aqua", 0x00ffffff},
    {"black", 0x000000ff},
    {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},
    {"darkblue", 0x0000a0ff},
    {"green", 0x008000ff},
    {"grey", 0x808080ff},
    {"lightblue", 0xadd8e6ff},
    {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff},
    {"orange", 0xffa500ff},
    {"purple", 0x800080ff},
    {"red", 0xff0000ff},
    {"silver", 0xc0c0c0ff},
    {"white", 0xffffffff},
    {"yellow", 0xffff00ff},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Red sits in the top byte: 0xffa500ff gives 1, 165/255 (about 0.65), 0 and 1.
Color FromRgba(std::uint32_t v) {
    auto channel = [&](int shift) { return static_cast<float>((v >> shift) & 0xff) / 255.0f; };
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

// Strips one pair of matching quotes. The length test keeps a lone quote character from counting
// as both ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// A percentage is taken of the size in force around the tag: 150% inside 24 gives 36. On failure
// out is left untouched.
bool ParseSize(std::string_view value, float current, float& out) {
    value = Unquote(value);
    const bool percent = !value.empty() && value.back() == '%';
    if (percent) value.remove_suffix(1);
    float number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole value must be used up, so "12px" fails. Writing the test as not greater than 0
    // also turns away NaN. The 1000 limit applies to the number as written, before a percentage is
    // worked out.
    if (ec != std::errc() || end != value.data() + value.size() || !(number > 0) || number > 1000) return false;
    out = percent ? current * number / 100.0f : number;
    return true;
}

// The open tags: a stack of what each opened, so a closing tag only closes its own kind.
enum class Kind : std::uint8_t { Bold, Italic, Colour, Size };
// One entry of the stack; color has meaning only for Colour and size only for Size.
struct Open {
    Kind kind;
    Color color;
    float size;
};

} // namespace

// Writes out only on success, so a caller's colour survives a bad value.
bool ParseRichColor(std::string_view value, Color& out) {
    value = Unquote(value);
    if (!value.empty() && value.front() == '#') {
        value.remove_prefix(1);
        if (value.size() != 3 && value.size() != 6 && value.size() != 8) return false;
        std::uint32_t v = 0;
        for (char c : value) {
            const int d = HexDigit(c);
            if (d < 0) return false;
            // At most eight digits get here, which fill the 32 bits exactly.
            v = v * 16 + static_cast<std::uint32_t>(d);
        }
        // Shorter forms are widened to eight digits with full alpha. Multiplying a digit by 0x11
        // doubles it, so #f80 becomes 0xff8800ff.
        if (value.size() == 3)
            v = ((v >> 8 & 0xf) * 0x11u) << 24 | ((v >> 4 & 0xf) * 0x11u) << 16 | ((v & 0xf) * 0x11u) << 8 | 0xffu;
        else if (value.size() == 6)
            v = v << 8 | 0xffu;
        out = FromRgba(v);
        return true;
    }
    for (const NamedColor& n : NAMED_COLORS) {
        if (n.name.size() != value.size()) continue;
        bool same = true;
        // Setting bit 0x20 lowers ASCII letters, so "Red" matches "red".
        for (std::size_t i = 0; i < value.size() && same; ++i)
            same = (value[i] | 0x20) == n.name[i];
        if (same) {
            out = FromRgba(n.rgba);
            return true;
        }
    }
    return false;
}

// The spans hold byte offsets into text, so they mean something only together with that same text.
void ParseRichText(std::string_view text, Color baseColor, float baseSize, std::vector<RichSpan>& spans) {
    spans.clear();
    // Fixed room for nesting keeps a steady frame free of allocations; deeper tags show as text.
    std::array<Open, 16> open{};
    std::size_t depth = 0;
    std::uint8_t style = RICH_PLAIN;
    Color color = baseColor;
    float size = baseSize;
    // Rebuilds the look from the base by replaying the stack from the outermost tag. The innermost
    // colour or size wins, and closing it brings back the one around it: leaving blue inside red
    // gives red again.
    auto restyle = [&] {
        style = RICH_PLAIN;
        color = baseColor;
        size = baseSize;
        for (std::size_t k = 0; k < depth; ++k) {
            switch (open[k].kind) {
            case Kind::Bold:
                style |= RICH_BOLD;
                break;
            case Kind::Italic:
                style |= RICH_ITALIC;
                break;
            case Kind::Colour:
                color = open[k].color;
                break;
            case Kind::Size:
                size = open[k].size;
                break;
            }
        }
    };
    // Appends bytes [begin, end) in the current look, joining the run before when it looks the same.
    auto emit = [&](std::size_t begin, std::size_t end) {
        // Adjacent tags, or a tag at either end of the text, leave nothing between them to show.
        if (begin >= end) return;
        if (!spans.empty()) {
            RichSpan& last = spans.back();
            if (last.end == begin && last.fontStyle == style && last.color == color && last.size == size) {
                last.end = end;
                return;
            }
        }
        spans.push_back(RichSpan{begin, end, style, color, size});
    };
    // A tag's effect, or false when it is not one we know (then it shows as text).
    auto apply = [&](std::string_view tag) {
        if (tag.empty()) return false;
        if (tag.front() == '/') {
            tag.remove_prefix(1);
            Kind kind;
            if (tag == "b")
                kind = Kind::Bold;
            else if (tag == "i")
                kind = Kind::Italic;
            else if (tag == "color")
                kind = Kind::Colour;
            else if (tag == "size")
                kind = Kind::Size;
            else
                return false;
            // Only the innermost open tag can be closed. In "<b><i>x</b>" the closing tag is
            // refused, shows as text and leaves both styles on.
            if (depth == 0 || open[depth - 1].kind != kind) return false;
            --depth;
            restyle();
            return true;
        }
        // Tested after the closing tags, so a full stack can still be emptied.
        if (depth == open.size()) return false;
        if (tag == "b" || tag == "i") {
            open[depth++] = Open{tag == "b" ? Kind::Bold : Kind::Italic, {}, 0};
            restyle();
            return true;
        }
        const std::size_t eq = tag.find('=');
        if (eq == std::string_view::npos) return false;
        const std::string_view name = tag.substr(0, eq), value = tag.substr(eq + 1);
        if (name == "color") {
            Color c;
            // Leaves before the push, so a bad value does not disturb the stack.
            if (!ParseRichColor(value, c)) return false;
            open[depth++] = Open{Kind::Colour, c, 0};
        } else if (name == "size") {
            float s = 0;
            // Passes the size now in force, so percentages build on each other: from 24, 200% and
            // then 50% inside it give 48 and 24.
            if (!ParseSize(value, size, s)) return false;
            open[depth++] = Open{Kind::Size, {}, s};
        } else {
            return false;
        }
        restyle();
        return true;
    };

    std::size_t runStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::size_t close = text.find('>', i + 1);
        const std::size_t nextOpen = text.find('<', i + 1);
        // Another "<" before the next ">" means this one opens nothing. Moving on by a single
        // character lets the later "<" be tried on its own, so "a < <b>c" still turns c bold.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++i; // a "<" that starts no tag is a character
            continue;
        }
        // The run before the tag keeps the look it had; a tag we do not know is plain text.
        const std::size_t tagStart = i;
        // apply switches the look at once, yet the text before the tag still has to go out in the
        // look it had.
        const std::uint8_t oldStyle = style;
        const Color oldColor = color;
        const float oldSize = size;
        if (!apply(text.substr(i + 1, close - i - 1))) {
            // runStart stays where it was, so the refused tag's characters become part of the
            // current run.
            i = close + 1;
            continue;
        }
        const std::uint8_t newStyle = style;
        const Color newColor = color;
        const float newSize = size;
        style = oldStyle;
        color = oldColor;
        size = oldSize;
        // For "a<b>c</b>" this sends out bytes 0 to 1 plain and later 4 to 5 bold.
        emit(runStart, tagStart);
        style = newStyle;
        color = newColor;
        size = newSize;
        i = close + 1;
        runStart = i;
    }
    // The text after the last accepted tag; tags never closed stay in effect up to here.
    emit(runStart, text.size());
}

std::string VisibleRichText(std::string_view text) {
    std::vector<RichSpan> spans;
    // Any colour and size would do, because only the byte ranges are used.
    ParseRichText(text, Color{}, 24, spans);
    std::string out;
    for (const RichSpan& s : spans)
        out.append(text.substr(s.begin, s.end - s.begin));
    return out;
}

} // namespace platform
