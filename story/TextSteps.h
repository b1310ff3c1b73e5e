#pragma once

#include <cstddef>
#include <string_view>

// Small text helpers the typewriters share.
namespace game::story_text {

// Bytes of the UTF-8 character that starts at `at` (1 for a stray continuation byte or the end),
// so a typewriter never shows half a character.
inline std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 1;
    if (at + length > text.size()) length = text.size() - at;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return i;
    return length;
}

// Bytes of the markup tag that starts at `at` ("<color=#FF4040>", "</b>"): up to and including
// the first '>' after it, or 0 when there is no tag there (no '<', or one that no '>' closes
// before the next '<'). A typewriter shows a tag whole, so no half tag is ever on screen.
inline std::size_t TagLength(std::string_view text, std::size_t at) {
    if (at >= text.size() || text[at] != '<') return 0;
    const std::size_t close = text.find('>', at + 1);
    if (close == std::string_view::npos) return 0;
    const std::size_t next = text.find('<', at + 1);
    if (next < close) return 0;
    return close - at + 1;
}

} // namespace game::story_text
