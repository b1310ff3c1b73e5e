/*
 * Rewrites area ids in place and overwrites the flags; an id other than DT_TILECACHE_WALKABLE_AREA
 * is kept, yet its polygon becomes walkable too.
 */
#include "platform/navigation/nav_tile_mesh_process.h"

#include <DetourNavMeshBuilder.h>
#include <DetourTileCacheBuilder.h>

namespace platform {

void NavTileMeshProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
    for (int i = 0; i < params->polyCount; ++i) {
        if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = NAV_AREA_WALKABLE;
        polyFlags[i] = NAV_FLAG_WALK;
    }
}

} // namespace platform
