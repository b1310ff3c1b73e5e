#include "platform/navigation/nav_tile_baker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <DetourCommon.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include "platform/navigation/nav_frame.h"
#include "platform/navigation/nav_tile_copy_compressor.h"

namespace platform {
namespace {

// Recast's per-tile working set, released when the tile is done.
struct TileScratch {
    // Recast's allocators return null when out of memory, so Allocated() must be checked before
    // use.
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* layerSet = rcAllocHeightfieldLayerSet();
    // Runs on every way out of the tile loop body, so the early returns in Bake need no cleanup of
    // their own.
    ~TileScratch() {
        rcFreeHeightfieldLayerSet(layerSet);
        rcFreeCompactHeightfield(compact);
        rcFreeHeightField(solid);
    }
    TileScratch() = default;
    // A copy would free the same Recast objects twice.
    TileScratch(const TileScratch&) = delete;
    TileScratch& operator=(const TileScratch&) = delete;
    bool Allocated() const { return solid && compact && layerSet; }
};

// Layers expected per tile when sizing the tile cache; more are accepted, the pool grows to fit.
constexpr int EXPECTED_LAYERS_PER_TILE = 4;
// Detour's 32-bit polygon refs: tile bits + polygon bits must leave room for the salt.
constexpr int MAX_TILE_BITS = 14;
// Leaves 32 - 22 = 10 bits for the salt, the least Detour accepts.
constexpr int TILE_AND_POLY_BITS = 22;
constexpr float MAX_SIMPLIFICATION_ERROR = 1.3f; // cells

} // namespace

// The voxel grid of one bake: the bounds, the cell sizes, the agent in cells and the tiles.
struct NavBakeGrid {
    float bmin[3] = {INFINITY, INFINITY, INFINITY};
    float bmax[3] = {-INFINITY, -INFINITY, -INFINITY};
    float cs = 0, ch = 0;
    int walkableHeight = 0, walkableClimb = 0, walkableRadius = 0;
    int tileSize = 0, borderSize = 0, tileCells = 0;
    int tilesX = 0, tilesZ = 0;
    float tileWorld = 0, borderWorld = 0;
};

namespace {

// The grid over the bounds for these settings, or why there is none.
NavBakeResult PlanGrid(const NavBakeSettings& settings, NavBakeGrid& grid) {
    grid.cs = settings.ResolvedCellSize();
    grid.ch = settings.ResolvedCellHeight();
    const float cs = grid.cs, ch = grid.ch;
    const float* bmin = grid.bmin;
    const float* bmax = grid.bmax;
    // The grid is sized in doubles first: a tiny cell would overflow the integers below.
    const double columnsX = std::ceil((static_cast<double>(bmax[0]) - bmin[0]) / cs) + 1.0;
    const double columnsZ = std::ceil((static_cast<double>(bmax[2]) - bmin[2]) / cs) + 1.0;
    const double rows = (static_cast<double>(bmax[1]) - bmin[1] + settings.agentHeight) / ch;
    if (!(columnsX * columnsZ <= NavTileBaker::MAX_CELL_COLUMNS) || !(rows <= NavTileBaker::MAX_CELL_ROWS) ||
        !(settings.agentRadius / static_cast<double>(cs) <= 255.0))
        return NavBakeResult::TooManyCells;
    grid.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
    grid.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / ch));
    grid.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
    grid.tileSize = settings.tileSizeCells;
    grid.borderSize = grid.walkableRadius + 3;
    grid.tileCells = grid.tileSize + grid.borderSize * 2;
    // Layer headers store the tile width in a byte.
    if (grid.tileCells > 255 || grid.walkableHeight < 3) return NavBakeResult::InvalidSettings;

    int gridWidth = 0, gridHeight = 0;
    rcCalcGridSize(bmin, bmax, cs, &gridWidth, &gridHeight);
    grid.tilesX = std::max(1, (gridWidth + grid.tileSize - 1) / grid.tileSize);
    grid.tilesZ = std::max(1, (gridHeight + grid.tileSize - 1) / grid.tileSize);
    grid.tileWorld = static_cast<float>(grid.tileSize) * cs;
    grid.borderWorld = static_cast<float>(grid.borderSize) * cs;
    return NavBakeResult::Ok;
}

// Compresses the layers of one tile (at most MAX_LAYERS_PER_TILE) and appends them to out.
NavBakeResult CompressLayers(const rcHeightfieldLayerSet& set, int tx, int tz, NavTileCopyCompressor& compressor,
                             NavTileLayers& out) {
    const int layerCount = std::min(set.nlayers, NavTileBaker::MAX_LAYERS_PER_TILE);
    for (int i = 0; i < layerCount; ++i) {
        const rcHeightfieldLayer& layer = set.layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = tz;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int dataSize = 0;
        if (dtStatusFailed(
                dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons, &data, &dataSize)))
            return NavBakeResult::BuildFailed;
        NavTileBlob blob;
        blob.data.reset(data);
        blob.size = dataSize;
        out.layers.push_back(std::move(blob));
    }
    return NavBakeResult::Ok;
}

// The tile cache's and the nav mesh's parameters for the layers baked over the grid.
NavBakeResult Layout(const NavBakeGrid& grid, const NavBakeSettings& settings, NavTileLayers& out) {
    const int layerTotal = static_cast<int>(out.layers.size());
    const int maxCacheTiles = std::max(grid.tilesX * grid.tilesZ * EXPECTED_LAYERS_PER_TILE, layerTotal);
    const int tileBits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned int>(maxCacheTiles))));
    if (tileBits > MAX_TILE_BITS) {
        out = NavTileLayers{};
        return NavBakeResult::BuildFailed;
    }
    const int polyBits = TILE_AND_POLY_BITS - tileBits;

    dtTileCacheParams& cache = out.layout.cacheParams;
    dtVcopy(cache.orig, grid.bmin);
    cache.cs = grid.cs;
    cache.ch = grid.ch;
    cache.width = grid.tileSize;
    cache.height = grid.tileSize;
    cache.walkableHeight = settings.agentHeight;
    cache.walkableRadius = settings.agentRadius;
    cache.walkableClimb = settings.maxClimb;
    cache.maxSimplificationError = MAX_SIMPLIFICATION_ERROR;
    cache.maxTiles = maxCacheTiles;
    cache.maxObstacles = settings.maxObstacles;

    dtNavMeshParams& mesh = out.layout.meshParams;
    dtVcopy(mesh.orig, grid.bmin);
    mesh.tileWidth = grid.tileWorld;
    mesh.tileHeight = grid.tileWorld;
    mesh.maxTiles = 1 << tileBits;
    mesh.maxPolys = 1 << polyBits;
    out.layout.tilesX = grid.tilesX;
    out.layout.tilesZ = grid.tilesZ;
    return NavBakeResult::Ok;
}

} // namespace

int NavTileBaker::CollectTriangles(const NavGeometry& geometry, float bmin[3], float bmax[3]) {
    // Game -> Recast: mirror Z on every vertex and swap two corners of every triangle, otherwise
    // floors would face down after the mirror and nothing would be walkable.
    const auto& gameVertices = geometry.Vertices();
    const auto& gameIndices = geometry.Indices();
    const auto vertexCount = static_cast<std::uint32_t>(gameVertices.size());
    verts.resize(gameVertices.size() * 3);
    for (std::size_t i = 0; i < gameVertices.size(); ++i)
        nav_frame::ToRecast(gameVertices[i], &verts[i * 3]);
    tris.clear();
    triBounds.clear();
    for (std::size_t t = 0; t + 2 < gameIndices.size(); t += 3) {
        const std::uint32_t a = gameIndices[t], b = gameIndices[t + 1], c = gameIndices[t + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        const float* corners[3] = {&verts[a * 3], &verts[c * 3], &verts[b * 3]};
        bool finite = true;
        for (const float* v : corners)
            finite = finite && std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
        if (!finite) continue;
        tris.push_back(static_cast<int>(a));
        tris.push_back(static_cast<int>(c));
        tris.push_back(static_cast<int>(b));
        float tmin[2] = {INFINITY, INFINITY};
        float tmax[2] = {-INFINITY, -INFINITY};
        for (const float* v : corners) {
            for (int k = 0; k < 3; ++k) {
                bmin[k] = std::min(bmin[k], v[k]);
                bmax[k] = std::max(bmax[k], v[k]);
            }
            tmin[0] = std::min(tmin[0], v[0]);
            tmin[1] = std::min(tmin[1], v[2]);
            tmax[0] = std::max(tmax[0], v[0]);
            tmax[1] = std::max(tmax[1], v[2]);
        }
        triBounds.insert(triBounds.end(), {tmin[0], tmin[1], tmax[0], tmax[1]});
    }
    return static_cast<int>(tris.size() / 3);
}

NavBakeResult NavTileBaker::BakeTile(int tx, int tz, const NavBakeGrid& grid, const NavBakeSettings& settings,
                                     rcContext& context, NavTileCopyCompressor& compressor, NavTileLayers& out) {
    const float* bmin = grid.bmin;
    const float* bmax = grid.bmax;
    float tbmin[3] = {bmin[0] + static_cast<float>(tx) * grid.tileWorld - grid.borderWorld, bmin[1],
                      bmin[2] + static_cast<float>(tz) * grid.tileWorld - grid.borderWorld};
    float tbmax[3] = {bmin[0] + static_cast<float>(tx + 1) * grid.tileWorld + grid.borderWorld, bmax[1],
                      bmin[2] + static_cast<float>(tz + 1) * grid.tileWorld + grid.borderWorld};
    const int triCount = static_cast<int>(tris.size() / 3);
    tileTris.clear();
    for (int t = 0; t < triCount; ++t) {
        const float* tb = &triBounds[static_cast<std::size_t>(t) * 4];
        if (tb[0] > tbmax[0] || tb[2] < tbmin[0] || tb[1] > tbmax[2] || tb[3] < tbmin[2]) continue;
        tileTris.insert(tileTris.end(), {tris[t * 3], tris[t * 3 + 1], tris[t * 3 + 2]});
    }
    const int tileTriCount = static_cast<int>(tileTris.size() / 3);
    if (tileTriCount == 0) return NavBakeResult::Ok;

    const int vertexCount = static_cast<int>(verts.size() / 3);
    const int walkableHeight = grid.walkableHeight, walkableClimb = grid.walkableClimb;
    TileScratch scratch;
    if (!scratch.Allocated()) return NavBakeResult::BuildFailed;
    if (!rcCreateHeightfield(&context, *scratch.solid, grid.tileCells, grid.tileCells, tbmin, tbmax, grid.cs, grid.ch))
        return NavBakeResult::BuildFailed;
    areas.assign(static_cast<std::size_t>(tileTriCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&context, settings.maxSlopeDegrees, verts.data(), vertexCount, tileTris.data(),
                            tileTriCount, areas.data());
    if (!rcRasterizeTriangles(&context, verts.data(), vertexCount, tileTris.data(), areas.data(), tileTriCount,
                              *scratch.solid, walkableClimb))
        return NavBakeResult::BuildFailed;
    rcFilterLowHangingWalkableObstacles(&context, walkableClimb, *scratch.solid);
    rcFilterLedgeSpans(&context, walkableHeight, walkableClimb, *scratch.solid);
    rcFilterWalkableLowHeightSpans(&context, walkableHeight, *scratch.solid);
    if (!rcBuildCompactHeightfield(&context, walkableHeight, walkableClimb, *scratch.solid, *scratch.compact))
        return NavBakeResult::BuildFailed;
    if (!rcErodeWalkableArea(&context, grid.walkableRadius, *scratch.compact)) return NavBakeResult::BuildFailed;
    if (!rcBuildHeightfieldLayers(&context, *scratch.compact, grid.borderSize, walkableHeight, *scratch.layerSet))
        return NavBakeResult::BuildFailed;
    return CompressLayers(*scratch.layerSet, tx, tz, compressor, out);
}

NavBakeResult NavTileBaker::Bake(const NavGeometry& geometry, const NavBakeSettings& settings, NavTileLayers& out) {
    out = NavTileLayers{};
    if (!settings.IsValid()) return NavBakeResult::InvalidSettings;
    NavBakeGrid grid;
    if (CollectTriangles(geometry, grid.bmin, grid.bmax) == 0) return NavBakeResult::EmptyGeometry;
    if (NavBakeResult planned = PlanGrid(settings, grid); planned != NavBakeResult::Ok) return planned;

    rcContext context(false);
    NavTileCopyCompressor compressor;
    for (int tz = 0; tz < grid.tilesZ; ++tz)
        for (int tx = 0; tx < grid.tilesX; ++tx)
            if (NavBakeResult baked = BakeTile(tx, tz, grid, settings, context, compressor, out);
                baked != NavBakeResult::Ok)
                return baked;
    if (out.layers.empty()) return NavBakeResult::NoWalkableArea;
    return Layout(grid, settings, out);
}

} // namespace platform
