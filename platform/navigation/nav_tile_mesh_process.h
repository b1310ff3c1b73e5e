#pragma once

#include <cstdint>

#include <DetourTileCache.h>

namespace platform {

// Area ids and polygon flags of the baked mesh.
inline constexpr unsigned char NAV_AREA_WALKABLE = 0;
inline constexpr unsigned short NAV_FLAG_WALK = 0x01;

// Called by dtTileCache for every tile it (re)builds, before the Detour tile is created: turns the
// tile cache's walkable area into our area id and gives every polygon the walk flag. Detour's
// default query filter rejects polygons whose flags are 0, so without this every query fails.
class NavTileMeshProcess final : public dtTileCacheMeshProcess {
public:
    void process(struct dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

} // namespace platform
