// `zadizu map` in a build without the renderer, whose PNG writer draws the map.
#include "app/night_map.h"
#include "app/runner.h"

namespace app {

int RunMap(const std::vector<std::filesystem::path>&, const std::filesystem::path&, bool, const std::filesystem::path&,
           std::ostream& err) {
    err << "zadizu: the map of a night is not in this build (it is built with the renderer)\n";
    return EXIT_RUNTIME_FAILURE;
}

} // namespace app
