#pragma once

#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_bake_settings.h"
#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_path.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AssetCatalog;
class NavMeshAgent;
class NavMeshObstacle;
struct SceneDescription;

// A navmesh made for a scene on a background load's worker, from the static colliders its
// description names: read from the cache or baked (and cached). The main thread takes it over
// at activation when the live scene's inputs hash the same; otherwise it builds as usual.
struct PreparedNavMesh {
    std::uint64_t hash = 0;
    std::unique_ptr<NavMesh> mesh;
    std::filesystem::path cacheFile;
    bool fromCache = false;
    std::vector<std::string> warnings; // logged by the main thread when it takes the mesh
};

// Gathers the static colliders of a scene description as the navigation service gathers them
// from the live objects (same order, same transforms). Worker-safe: reads the description and
// the catalog's meshes only.
void GatherDescribedStaticGeometry(const SceneDescription& scene, const AssetCatalog& assets, NavGeometry& out);
// Loads or bakes the navmesh of a scene description (no log: warnings go into the result).
// Null when the scene has no navigation settings, no static colliders or the bake fails.
std::shared_ptr<PreparedNavMesh> PrepareNavMesh(const SceneDescription& scene, const AssetCatalog& assets,
                                                const std::filesystem::path& dataDir);

// How the last navmesh build of the navigation service went.
enum class NavBuildOutcome : std::uint8_t {
    None,            // nothing built (no build yet, or the scene has no navigation settings)
    Baked,           // baked from the static colliders
    LoadedFromCache, // read from the cache file of the same inputs
    NoGeometry,      // navigation settings but no static colliders: no mesh
    Failed,          // the bake failed (the log says why): no mesh
};

// The navigation service of a world: the level's navmesh, the crowd that moves every
// NavMeshAgent over it, and the box obstacles of every NavMeshObstacle.
//
// When a scene with a "navigation" object loads, it gathers the colliders of the scene's static
// objects (boxes with their world pose and scale, meshes in world space, spheres and capsules as
// their bounding boxes; triggers are left out), bakes with those settings and caches the result in
// <dataDir>/navmesh-cache/<input hash>.bin, so an unchanged level loads without baking. A cache
// file that cannot be read is ignored and rewritten. A scene without "navigation" has no mesh.
// Each frame, after Update and on scaled time, it applies obstacle changes, moves the agents and
// writes their poses back to their objects; with the time scale at 0 agents stand still.
// Positions are world space, metres.
class NavigationSystem : public WorldService {
public:
    // Tile rebuilds per frame at most; one obstacle usually touches one or two tiles.
    static constexpr int MAX_TILE_UPDATES_PER_FRAME = 4;
    // Largest agent radius the crowd accepts (metres); larger radii are clamped.
    static constexpr float MAX_AGENT_RADIUS = 2.0f;

    // dataDir holds the navmesh cache; empty means no cache (every load bakes). Listens for scene
    // loads if the world has a SceneManager when this is added.
    explicit NavigationSystem(World& world, std::filesystem::path dataDir = {});
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // Builds the navmesh from the static colliders in the world now, with settings given as a
    // scene file's "navigation" object (missing keys take the defaults). Agents and obstacles that
    // exist join the new mesh. sceneName only labels log lines.
    // A navmesh prepared on a load's worker is taken instead when its inputs hash the same.
    NavBuildOutcome Build(const Json& settings, std::string_view sceneName = {}, PreparedNavMesh* prepared = nullptr);
    // Drops the mesh; agents stay registered and report off the mesh.
    void Clear();

    bool hasNavMesh() const { return mesh && mesh->IsReady(); }
    NavBuildOutcome lastBuild() const { return lastOutcome; }
    // Bakes and cache loads since the service was created (on a worker or not), and how many of
    // the builds took a navmesh prepared on a background load's worker.
    int bakeCount() const { return bakes; }
    int cacheLoadCount() const { return cacheLoads; }
    int preparedCount() const { return preparedTaken; }
    // The cache file the current inputs map to (empty without a data directory or a mesh).
    const std::filesystem::path& cacheFile() const { return currentCacheFile; }

    // Nearest navmesh point within maxDistance metres of point.
    [[nodiscard]] bool SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& hit) const;
    [[nodiscard]] bool SamplePosition(const Vec3& point, float maxDistance, Vec3& out) const;
    // Fills path (status and corners); true when a path was found, complete or partial.
    [[nodiscard]] bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path);

    // The backend objects (null without a mesh).
    NavMesh* navMesh() { return hasNavMesh() ? mesh.get() : nullptr; }
    NavCrowd* crowd() { return agentCrowd.get(); }

    // Used by NavMeshAgent and NavMeshObstacle as they are enabled, disabled or changed.
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);
    void RefreshObstacle(NavMeshObstacle& obstacle);

    void AfterUpdate() override;
    void OnTeleported(GameObject& object) override;

private:
    void OnSceneLoaded(const SceneDescription& scene);
    void GatherStaticGeometry(NavGeometry& geometry);
    void DetachAll();
    void AttachAll();
    void JoinCrowd(NavMeshAgent& agent);
    void PlaceObstacle(NavMeshObstacle& obstacle);
    void WriteBack(NavMeshAgent& agent);
    // Takes a facing set on the agent's object by hand since the last write-back.
    void TakeHandFacing(NavMeshAgent& agent);

    World& world;
    std::filesystem::path dataDir;
    std::filesystem::path currentCacheFile;
    // The crowd refers to the mesh: declared after it so it is destroyed first.
    std::unique_ptr<NavMesh> mesh;
    std::unique_ptr<NavCrowd> agentCrowd;
    std::vector<NavMeshAgent*> agents;
    std::vector<NavMeshObstacle*> obstacles;
    NavGeometry scratchGeometry;
    NavPath scratchPath;
    NavBuildOutcome lastOutcome = NavBuildOutcome::None;
    int bakes = 0;
    int cacheLoads = 0;
    int preparedTaken = 0;
};

} // namespace platform
