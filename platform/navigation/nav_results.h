#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Outcome of baking a navmesh from geometry.
enum class NavBakeResult : std::uint8_t {
    Ok,
    EmptyGeometry,   // no triangles, or none with valid indices and finite vertices
    InvalidSettings, // NavBakeSettings::IsValid() is false
    NoWalkableArea,  // geometry was fine but nothing is walkable for this agent
    BuildFailed,     // Recast/Detour refused (out of memory, level too large for the tile grid)
    TooManyCells,    // the level's bounds at this cell size exceed the bake's cell budget
};

// Outcome of reading a navmesh cache. Anything but Ok means: bake again and rewrite the file.
enum class NavCacheResult : std::uint8_t {
    Ok,
    FileError,     // missing, unreadable or unwritable file
    Truncated,     // shorter than its own header says
    Corrupt,       // bad magic, checksum or layer data
    WrongVersion,  // written by another bake format version
    InputMismatch, // baked from other geometry or settings than the caller expects
    BuildFailed,   // data looked right but Detour could not rebuild the tiles
};

std::string_view NavBakeResultName(NavBakeResult result);
std::string_view NavCacheResultName(NavCacheResult result);

} // namespace platform
