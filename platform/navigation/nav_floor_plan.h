#pragma once

#include <glm/vec3.hpp>

#include <vector>

namespace platform {

class NavMesh;

// The walkable polygons of a navmesh in game coordinates (metres), each as its corners in order,
// for drawing the floor plan of a level.
std::vector<std::vector<glm::vec3>> NavFloorPolygons(NavMesh& mesh);

} // namespace platform
