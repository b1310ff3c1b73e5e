#pragma once

#include "platform/core/reflection.h"

#include <array>
#include <string_view>

namespace platform {

// How the device reaches the internet (ads and store pages check it before asking).
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
template <> struct EnumTraits<NetworkReachability> {
    static constexpr std::string_view typeName = "NetworkReachability";
    static constexpr std::array<std::string_view, 3> names{"NotReachable", "ReachableViaCarrierDataNetwork",
                                                           "ReachableViaLocalAreaNetwork"};
};

// Where the device's own network state comes from when the game follows it: one implementation
// for each kind of system (Linux's routing table here; a phone build asks its system's
// connectivity service). Read may take a moment (files, system calls): the device calls it on
// its probe thread, never inside a frame, so it must not touch the world.
class NetworkProbe {
public:
    virtual ~NetworkProbe() = default;
    virtual NetworkReachability Read() = 0;
};

} // namespace platform
