#pragma once

#include <memory>
#include <vector>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourTileCache.h>

namespace platform {

// A compressed tile-cache layer: a dtTileCacheLayerHeader followed by the compressed cells.
// The buffer comes from dtAlloc because dtTileCache takes ownership and releases it with dtFree.
struct NavTileBlob {
    struct Free {
        void operator()(unsigned char* data) const { dtFree(data); }
    };
    std::unique_ptr<unsigned char, Free> data;
    int size = 0; // bytes
};

// How the baked tiles are laid out: the parameter blocks a dtTileCache and a dtNavMesh are
// initialised with, and the tile grid size.
struct NavTileLayout {
    dtTileCacheParams cacheParams{};
    dtNavMeshParams meshParams{};
    int tilesX = 0;
    int tilesZ = 0;
};

// A layer without ownership, as the tile cache holds it.
struct NavLayerView {
    const unsigned char* data = nullptr;
    int size = 0; // bytes
};

// The baked result before it is handed to a dtTileCache. This is exactly what the cache file stores;
// the runtime navmesh tiles are rebuilt from it on load.
struct NavTileLayers {
    NavTileLayout layout;
    std::vector<NavTileBlob> layers;
};

} // namespace platform
