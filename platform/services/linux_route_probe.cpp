#include "platform/services/linux_route_probe.h"

#include <fstream>
#include <sstream>
#include <string>

namespace platform {

NetworkReachability ReadMachineReachability(const std::filesystem::path& routeFile,
                                            const std::filesystem::path& netDir) {
    std::ifstream routes(routeFile);
    std::string line;
    if (!std::getline(routes, line)) return NetworkReachability::NotReachable; // the header
    bool local = false, carrier = false;
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string iface, destination;
        if (!(fields >> iface >> destination) || destination != "00000000") continue;
        // Only a name of the kernel's own listing, never a path.
        if (iface.empty() || iface.find('/') != std::string::npos || iface.front() == '.') continue;
        std::ifstream stateFile(netDir / iface / "operstate");
        std::string state;
        stateFile >> state;
        // Point-to-point links often say "unknown" while they carry traffic.
        if (state != "up" && state != "unknown") continue;
        const bool mobile = iface.rfind("wwan", 0) == 0 || iface.rfind("ppp", 0) == 0 || iface.rfind("rmnet", 0) == 0;
        (mobile ? carrier : local) = true;
    }
    if (local) return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::NotReachable;
}

} // namespace platform
