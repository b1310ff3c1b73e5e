#pragma once

#include "platform/services/network_probe.h"

#include <filesystem>
#include <utility>

namespace platform {

// The machine's reachability as its routing table tells it: a default route (destination
// 0.0.0.0) on an interface that is up. Mobile-broadband interfaces (wwan*, ppp*, rmnet*) count as
// carrier data, any other as the local network. routeFile is /proc/net/route, netDir
// /sys/class/net; a file that cannot be read counts as no network.
NetworkReachability ReadMachineReachability(const std::filesystem::path& routeFile = "/proc/net/route",
                                            const std::filesystem::path& netDir = "/sys/class/net");

// The Linux desktop's network probe: ReadMachineReachability on its two files (tests give
// their own).
class LinuxRouteProbe : public NetworkProbe {
public:
    explicit LinuxRouteProbe(std::filesystem::path routes = "/proc/net/route",
                             std::filesystem::path interfaces = "/sys/class/net")
        : routeFile(std::move(routes)), netDir(std::move(interfaces)) {}
    NetworkReachability Read() override { return ReadMachineReachability(routeFile, netDir); }

private:
    std::filesystem::path routeFile, netDir;
};

} // namespace platform
