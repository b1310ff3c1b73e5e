#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <glm/vec3.hpp>

#include "platform/navigation/nav_bake_settings.h"
#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_path.h"
#include "platform/navigation/nav_results.h"
#include "platform/navigation/nav_tile_layers.h"

namespace platform {

class NavTileCopyCompressor;
class NavTileMeshProcess;

// Receives the navigation service's warnings (bad input that was ignored or fell back).
using NavWarningSink = std::function<void(std::string_view)>;

// A box that carves the navmesh at runtime (a door, a crate). Game coordinates, metres; yaw in
// degrees about +Y. Give the object's real size: the agent radius is added when carving.
struct NavBoxObstacle {
    glm::vec3 centre{0.0f};
    glm::vec3 halfExtents{0.5f};
    float yawDegrees = 0.0f;
};

// What a cache must fit to be installed: the settings and the bounds (game frame) of the
// geometry it is loaded for.
struct NavCacheExpectation {
    NavBakeSettings settings;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

// Plain handle of an obstacle; 0 is never a live obstacle.
struct NavObstacleId {
    std::uint32_t value = 0;
    friend bool operator==(NavObstacleId, NavObstacleId) = default;
};

// The baked navigation mesh of one level, held in a dtTileCache so box obstacles can carve it, plus
// the path and sample queries over it. Every position in and out is in game coordinates (metres).
//
// Bake it from geometry, or load it from a cache blob/file written by Save; both replace whatever was
// there and drop all obstacles. Obstacle changes are queued: call UpdateObstacles() once a frame
// (it rebuilds at most one tile) or FlushObstacles() to apply them all now. Not thread-safe: queries
// share scratch buffers. A NavCrowd keeps a reference: destroy crowds before re-baking or destroying.
class NavMesh {
public:
    // Longest polygon corridor and corner list a single path query produces.
    static constexpr int MAX_PATH_POLYS = 256;
    static constexpr int MAX_PATH_CORNERS = 256;

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    void SetWarningSink(NavWarningSink sink) { warningSink = std::move(sink); }

    [[nodiscard]] NavBakeResult Bake(const NavGeometry& geometry, const NavBakeSettings& settings);
    bool IsReady() const { return navMesh != nullptr; }
    // Hash of the inputs of the current mesh (HashNavInputs at bake time, or as stored in the cache).
    std::uint64_t InputHash() const { return inputHash; }

    // Cache blob: the tile cache's compressed layers plus its parameters. Writes nothing and returns
    // false when no mesh is loaded.
    [[nodiscard]] bool Serialize(std::vector<std::byte>& out) const;
    // expectedInputHash 0 accepts any blob; otherwise a blob baked from other inputs is refused.
    // With `expected`, every field of the blob must also fit the geometry and settings it is
    // loaded for (a cache with a right checksum and garbage inside is Corrupt, never installed).
    [[nodiscard]] NavCacheResult Deserialize(std::span<const std::byte> blob, std::uint64_t expectedInputHash = 0,
                                             const NavCacheExpectation* expected = nullptr);
    // Writes through a temporary file and a rename, so a crash never leaves half a cache behind.
    [[nodiscard]] NavCacheResult Save(const std::string& path) const;
    [[nodiscard]] NavCacheResult Load(const std::string& path, std::uint64_t expectedInputHash = 0,
                                      const NavCacheExpectation* expected = nullptr);

    // Nearest point of the mesh within maxDistance metres (true 3D distance), over all areas.
    [[nodiscard]] std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance) const;
    // Finds a path; the result is also stored in `path` (corner buffer reused). Start and end are
    // snapped within QueryHalfExtents(); either failing to snap makes the path Invalid.
    [[nodiscard]] NavPathStatus CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path);

    [[nodiscard]] std::optional<NavObstacleId> AddObstacle(const NavBoxObstacle& box, bool enabled = true);
    void RemoveObstacle(NavObstacleId id);
    // Enabling adds the box to the tile cache again, disabling removes it; the id stays valid.
    [[nodiscard]] bool SetObstacleEnabled(NavObstacleId id, bool enabled);
    [[nodiscard]] bool MoveObstacle(NavObstacleId id, const NavBoxObstacle& box);
    bool IsObstacleEnabled(NavObstacleId id) const;
    // Applies queued obstacle changes, rebuilding at most one tile. Returns true once up to date.
    bool UpdateObstacles();
    void FlushObstacles();

    // Snap box (Recast frame, half extents in metres) used for path ends and agent destinations.
    const float* QueryHalfExtents() const { return queryHalfExtents.data(); }
    float AgentRadius() const { return agentRadius; }
    float AgentHeight() const { return agentHeight; }
    const dtQueryFilter& Filter() const { return filter; }

    // The Detour objects, for the crowd and for benchmarks that compare against raw calls.
    // They work in the Recast frame (Z mirrored).
    dtNavMesh* DetourNavMesh() { return navMesh.get(); }
    const dtNavMeshQuery* DetourQuery() const { return query.get(); }

private:
    friend class NavCrowd;

    struct DetourDeleter {
        void operator()(dtNavMesh* mesh) const;
        void operator()(dtNavMeshQuery* q) const;
        void operator()(dtTileCache* cache) const;
    };
    struct ObstacleSlot {
        NavBoxObstacle box;
        dtObstacleRef ref = 0; // 0 while disabled
        std::uint16_t generation = 1;
        bool used = false;
        bool enabled = false;
    };

    void Reset();
    [[nodiscard]] NavCacheResult Install(NavTileLayers& layers, std::uint64_t hash);
    ObstacleSlot* FindObstacle(NavObstacleId id);
    const ObstacleSlot* FindObstacle(NavObstacleId id) const;
    [[nodiscard]] bool AddToTileCache(ObstacleSlot& slot);
    void RemoveFromTileCache(ObstacleSlot& slot);
    void Warn(std::string_view text) const;

    std::unique_ptr<NavTileCopyCompressor> compressor;
    std::unique_ptr<NavTileMeshProcess> meshProcess;
    std::unique_ptr<dtTileCacheAlloc> tileAlloc;
    // Declared after the callbacks above so it is destroyed first.
    std::unique_ptr<dtTileCache, DetourDeleter> tileCache;
    std::unique_ptr<dtNavMesh, DetourDeleter> navMesh;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query;
    dtQueryFilter filter;
    NavTileLayout layout;
    std::uint64_t inputHash = 0;
    float agentRadius = 0.0f;  // m, from the bake
    float agentHeight = 0.0f;  // m
    float obstaclePadY = 0.0f; // m, extra height so a box standing on the floor reaches the floor voxels
    std::array<float, 3> queryHalfExtents{};
    std::vector<ObstacleSlot> obstacles;
    std::vector<std::uint32_t> freeObstacles;
    int attachedCrowds = 0;
    NavWarningSink warningSink;

    // Query scratch, sized once.
    std::array<dtPolyRef, MAX_PATH_POLYS> pathPolys{};
    std::array<float, MAX_PATH_CORNERS * 3> cornerBuffer{};
};

} // namespace platform
