#pragma once

#include <cstdint>
#include <vector>

#include "platform/navigation/nav_bake_settings.h"
#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_results.h"
#include "platform/navigation/nav_tile_layers.h"

class rcContext;

namespace platform {

class NavTileCopyCompressor;
struct NavBakeGrid;

// Voxelises a triangle soup into tile-cache layers with Recast, one tile at a time. Geometry comes
// in game coordinates; the baker mirrors Z and flips each triangle's winding so Recast sees its own
// frame with up-facing floors. The output is compressed layers plus the parameter blocks a
// dtTileCache and dtNavMesh are initialised with. Stateless apart from scratch buffers.
class NavTileBaker {
public:
    [[nodiscard]] NavBakeResult Bake(const NavGeometry& geometry, const NavBakeSettings& settings, NavTileLayers& out);

    // Upper bound of layers (floors stacked over one spot) kept per tile.
    static constexpr int MAX_LAYERS_PER_TILE = 16;
    // Voxel columns (x by z) and voxel rows (y) a bake may use: a tiny cell size over a large
    // level would otherwise take minutes or overflow the grid's integers.
    static constexpr double MAX_CELL_COLUMNS = 4.0 * 1024 * 1024;
    static constexpr double MAX_CELL_ROWS = 65535.0;

private:
    // Fills verts, tris and triBounds with the geometry's usable triangles in Recast's frame and
    // widens the bounds around them. Returns how many there are.
    int CollectTriangles(const NavGeometry& geometry, float bmin[3], float bmax[3]);
    // Voxelises the triangles over one tile (with its border) and appends its compressed layers.
    [[nodiscard]] NavBakeResult BakeTile(int tx, int tz, const NavBakeGrid& grid, const NavBakeSettings& settings,
                                         rcContext& context, NavTileCopyCompressor& compressor, NavTileLayers& out);

    std::vector<float> verts;         // Recast-frame vertices, xyz
    std::vector<int> tris;            // Recast-winding triangles
    std::vector<float> triBounds;     // per triangle: min x, min z, max x, max z
    std::vector<int> tileTris;        // triangles overlapping the tile being built
    std::vector<unsigned char> areas; // per tile triangle
};

} // namespace platform
