#include "app/game_types.h"

namespace app {

void RegisterGameTypes(platform::TypeRegistry& registry) { (void)registry; }

} // namespace app
