#pragma once

#include "platform/core/reflection.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

// Which report advances a task of the task chain; stored as a 32-bit value counted from 0.
enum class TaskType : std::int32_t {
    PickGun,        // one gun report
    PutItemsInRack, // targetCount items shelved
    KillGhosts,     // targetCount deaths of Zadizu
    PickCannedSoup, // targetCount cans eaten
};

} // namespace game

template <> struct platform::EnumTraits<game::TaskType> {
    static constexpr std::string_view typeName = "TaskType";
    static constexpr std::array<std::string_view, 4> names{"PickGun", "PutItemsInRack", "KillGhosts", "PickCannedSoup"};
};
