#pragma once

#include <cmath>

namespace platform {

// What the navmesh is baked for: one agent type and the voxel resolution. Lengths in metres,
// angles in degrees. A cellSize or cellHeight of 0 means "derive it": cs = agentRadius / 2 and
// ch = cs / 2, which keeps a 1.2 m doorway passable after the mesh is shrunk by the agent radius.
struct NavBakeSettings {
    float agentRadius = 0.35f;     // m; walls are kept this far from the mesh edge.
    float agentHeight = 1.8f;      // m; minimum clearance under ceilings.
    float maxClimb = 0.4f;         // m; tallest step an agent walks up.
    float maxSlopeDegrees = 45.0f; // degrees; steeper triangles are not walkable.
    float cellSize = 0.0f;         // m, horizontal voxel size; 0 = agentRadius / 2.
    float cellHeight = 0.0f;       // m, vertical voxel size; 0 = cellSize / 2.
    int tileSizeCells = 48;        // cells per tile side; tiles are what obstacles rebuild.
    int maxObstacles = 128;        // box obstacles alive at once.

    float ResolvedCellSize() const { return cellSize > 0.0f ? cellSize : agentRadius * 0.5f; }
    float ResolvedCellHeight() const { return cellHeight > 0.0f ? cellHeight : ResolvedCellSize() * 0.5f; }

    // Settings Recast can build with; the baker rejects anything else.
    bool IsValid() const {
        const bool finite = std::isfinite(agentRadius) && std::isfinite(agentHeight) && std::isfinite(maxClimb) &&
                            std::isfinite(maxSlopeDegrees) && std::isfinite(cellSize) && std::isfinite(cellHeight);
        return finite && agentRadius > 0.0f && agentHeight > 0.0f && maxClimb >= 0.0f && maxSlopeDegrees > 0.0f &&
               maxSlopeDegrees < 90.0f && cellSize >= 0.0f && cellHeight >= 0.0f && tileSizeCells >= 16 &&
               tileSizeCells <= 128 && maxObstacles > 0 && maxObstacles < 65535;
    }
};

} // namespace platform
