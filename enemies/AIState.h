#pragma once

#include "platform/core/reflection.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

// What Zadizu is doing; stored as a 32-bit value counted from 0.
enum class AIState : std::int32_t { Wander, Chase, SearchHide, Attack, Dead };

} // namespace game

template <> struct platform::EnumTraits<game::AIState> {
    static constexpr std::string_view typeName = "AIState";
    static constexpr std::array<std::string_view, 5> names{"Wander", "Chase", "SearchHide", "Attack", "Dead"};
};
