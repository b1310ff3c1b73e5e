#pragma once

#include "platform/core/reflection.h"

#include <array>
#include <string_view>

namespace game {

// Load state of an AdMob placement.
enum class AdLoadingStatus { NotLoaded, Loading, Loaded, NoInventory };
// Configured position and size of an AdMob banner.
enum class BannerPos { Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight };
enum class BannerSize { Small, Smart, LeaderBoard, Adaptive };

} // namespace game

template <> struct platform::EnumTraits<game::AdLoadingStatus> {
    static constexpr std::string_view typeName = "AdLoadingStatus";
    static constexpr std::array<std::string_view, 4> names{"NotLoaded", "Loading", "Loaded", "NoInventory"};
};
template <> struct platform::EnumTraits<game::BannerPos> {
    static constexpr std::string_view typeName = "BannerPos";
    static constexpr std::array<std::string_view, 6> names{"Top",    "TopLeft",    "TopRight",
                                                           "Bottom", "BottomLeft", "BottomRight"};
};
template <> struct platform::EnumTraits<game::BannerSize> {
    static constexpr std::string_view typeName = "BannerSize";
    static constexpr std::array<std::string_view, 4> names{"Small", "Smart", "LeaderBoard", "Adaptive"};
};
