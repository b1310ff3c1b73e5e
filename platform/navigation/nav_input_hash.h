#pragma once

#include <cstdint>

#include "platform/navigation/nav_bake_settings.h"
#include "platform/navigation/nav_geometry.h"

namespace platform {

// Content hash of everything a bake depends on (vertices, indices, settings and the bake format
// version), FNV-1a 64 over their bytes. The caller names the navmesh cache file after it, so any
// change to the level geometry or the settings misses the cache and re-bakes.
[[nodiscard]] std::uint64_t HashNavInputs(const NavGeometry& geometry, const NavBakeSettings& settings);

} // namespace platform
