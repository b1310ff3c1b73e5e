#pragma once

#include <glm/vec3.hpp>

namespace platform {

// The one place where game coordinates meet Recast/Detour coordinates.
//
// The game is Y up, +Z forward, +X right and left-handed. Recast/Detour work in a right-handed Y-up
// frame. Mirroring Z maps one onto the other; it is its own inverse, so the same function converts
// both ways. A mirror also reverses triangle winding, so NavGeometry swaps two indices of every
// triangle when it hands the soup to Recast. Nothing outside platform/navigation converts.
namespace nav_frame {

// Game position -> Recast position (x, y, -z), written into a float[3].
inline void ToRecast(const glm::vec3& game, float* out) {
    out[0] = game.x;
    out[1] = game.y;
    out[2] = -game.z;
}

// Recast float[3] -> game position.
inline glm::vec3 ToGame(const float* recast) {
    return {recast[0], recast[1], -recast[2]};
}

// Half extents and other unsigned sizes are the same in both frames.
inline void SizeToRecast(const glm::vec3& size, float* out) {
    out[0] = size.x;
    out[1] = size.y;
    out[2] = size.z;
}

// A yaw about +Y in the game (degrees, +90 turns +Z towards +X) is the opposite turn in Recast (radians).
inline float YawToRecastRadians(float gameYawDegrees) {
    return -gameYawDegrees * 0.017453292519943295f;
}

} // namespace nav_frame
} // namespace platform
