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

} // namespace game::story_text
