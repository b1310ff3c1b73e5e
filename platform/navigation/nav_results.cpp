/*
 * Maps bake and cache result codes to short text for messages. The views point to string literals,
 * so they stay valid for the whole run.
 */
#include "platform/navigation/nav_results.h"

namespace platform {

std::string_view NavBakeResultName(NavBakeResult result) {
    // No default case, so compilers that check enum switches can report an enumerator added
    // without a text.
    switch (result) {
    case NavBakeResult::Ok:
        return "ok";
    case NavBakeResult::EmptyGeometry:
        return "empty geometry";
    case NavBakeResult::InvalidSettings:
        return "invalid settings";
    case NavBakeResult::NoWalkableArea:
        return "no walkable area";
    case NavBakeResult::BuildFailed:
        return "build failed";
    case NavBakeResult::TooManyCells:
        return "the level needs more voxels than the bake allows; raise cellSize (or agentRadius)";
    }
    // Reached only when the value matches no enumerator, for example after a cast from a raw
    // number.
    return "unknown";
}

std::string_view NavCacheResultName(NavCacheResult result) {
    switch (result) {
    case NavCacheResult::Ok:
        return "ok";
    case NavCacheResult::FileError:
        return "file error";
    case NavCacheResult::Truncated:
        return "truncated";
    case NavCacheResult::Corrupt:
        return "corrupt";
    case NavCacheResult::WrongVersion:
        return "wrong version";
    case NavCacheResult::InputMismatch:
        return "input mismatch";
    case NavCacheResult::BuildFailed:
        return "build failed";
    }
    // As above, covers values outside the enum.
    return "unknown";
}

} // namespace platform
