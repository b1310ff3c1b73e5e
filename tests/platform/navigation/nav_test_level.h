#pragma once

#include <glm/vec3.hpp>

#include "platform/navigation/nav_geometry.h"

namespace platform::nav_test {

// The level the navigation tests and benchmarks run on, in game coordinates (metres, Y up, +Z forward):
//   - a 12 x 20 m floor (top at y = 0) split by a wall along z = 0 with a 1.2 m doorway at x = 0,
//     giving a south room (z < 0) and a north room (z > 0);
//   - a 1 m high block in the north room with its top at (3, 1, 5): too high to climb, so its top
//     is a walkable patch of its own;
//   - an island floor at x = 20, not connected to anything.
inline constexpr float DOOR_HALF_WIDTH = 0.6f;
inline constexpr glm::vec3 SOUTH_ROOM{-4.0f, 0.0f, -5.0f};
inline constexpr glm::vec3 NORTH_ROOM{-4.0f, 0.0f, 5.0f};
inline constexpr glm::vec3 PLATFORM_TOP{3.0f, 1.0f, 5.0f};
inline constexpr glm::vec3 ISLAND{20.0f, 0.0f, 0.0f};
inline constexpr float FLOOR_HALF_X = 6.0f;

inline NavGeometry TwoRoomLevel() {
    NavGeometry geometry;
    geometry.AddBox({0.0f, -0.1f, 0.0f}, {FLOOR_HALF_X, 0.1f, 10.0f});
    const float wallHalfLength = (FLOOR_HALF_X - DOOR_HALF_WIDTH) * 0.5f;
    const float wallCentreX = DOOR_HALF_WIDTH + wallHalfLength;
    geometry.AddBox({-wallCentreX, 1.25f, 0.0f}, {wallHalfLength, 1.25f, 0.1f});
    geometry.AddBox({wallCentreX, 1.25f, 0.0f}, {wallHalfLength, 1.25f, 0.1f});
    geometry.AddBox({PLATFORM_TOP.x, 0.5f, PLATFORM_TOP.z}, {1.0f, 0.5f, 1.0f});
    geometry.AddBox({ISLAND.x, -0.1f, ISLAND.z}, {2.0f, 0.1f, 2.0f});
    return geometry;
}

} // namespace platform::nav_test
