/*
 * Owns one level's Detour navmesh: bakes or loads it, saves it, answers path and sample queries
 * and carves box obstacles into it. Bake and Deserialize both end in Install, which builds new
 * Detour objects in locals and moves them into the members once every step has succeeded, so the
 * mesh is either complete or absent. Obstacles live in reusable slots addressed by
 * generation-checked ids. Changing one normally just queues a tile cache request, and the navmesh
 * follows when UpdateObstacles or FlushObstacles runs. Positions cross into the Recast frame
 * through nav_frame.
 */
#include "platform/navigation/nav_mesh.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <DetourCommon.h>
#include <DetourTileCacheBuilder.h>
#include <glm/common.hpp>

#include "platform/navigation/nav_cache_format.h"
#include "platform/navigation/nav_frame.h"
#include "platform/navigation/nav_input_hash.h"
#include "platform/navigation/nav_tile_baker.h"
#include "platform/navigation/nav_tile_copy_compressor.h"
#include "platform/navigation/nav_tile_mesh_process.h"

namespace platform {
namespace {

constexpr int MAX_SEARCH_NODES = 2048;
// dtTileCache::update rebuilds one tile per call; a flush never needs more than this many calls.
constexpr int MAX_FLUSH_STEPS = 1 << 16;

// Zero half extents pass, since the agent padding is added later; negative, infinite or NaN values
// do not.
bool IsValidBox(const NavBoxObstacle& box) {
    const bool finite = std::isfinite(box.centre.x) && std::isfinite(box.centre.y) && std::isfinite(box.centre.z) &&
                        std::isfinite(box.halfExtents.x) && std::isfinite(box.halfExtents.y) &&
                        std::isfinite(box.halfExtents.z) && std::isfinite(box.yawDegrees);
    return finite && box.halfExtents.x >= 0.0f && box.halfExtents.y >= 0.0f && box.halfExtents.z >= 0.0f;
}

// The generation fills the high 16 bits and index + 1 the low 16, which keeps 0 free as the null
// id. Index 0 with generation 1 gives 0x00010001. FindObstacle reverses this, so the two must
// change together.
std::uint32_t EncodeObstacleId(std::uint32_t index, std::uint16_t generation) {
    return (static_cast<std::uint32_t>(generation) << 16) | (index + 1);
}

} // namespace

void NavMesh::DetourDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}
void NavMesh::DetourDeleter::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}
void NavMesh::DetourDeleter::operator()(dtTileCache* cache) const {
    dtFreeTileCache(cache);
}

// These three callbacks are created once and survive Reset. Install hands their raw pointers to
// each new tile cache, so they must outlive it.
NavMesh::NavMesh()
    : compressor(std::make_unique<NavTileCopyCompressor>()), meshProcess(std::make_unique<NavTileMeshProcess>()),
      tileAlloc(std::make_unique<dtTileCacheAlloc>()) {}

NavMesh::~NavMesh() {
    assert(attachedCrowds == 0 && "destroy every NavCrowd before its NavMesh");
}

// Without a sink the warning is dropped; callers still learn of the failure from the return value.
void NavMesh::Warn(std::string_view text) const {
    if (warningSink) warningSink(text);
}

// Returns to the state without a mesh. The query goes first because it holds a raw pointer to the
// navmesh. Dropping the slots also ends every obstacle, as their refs belong to the tile cache
// being freed.
void NavMesh::Reset() {
    assert(attachedCrowds == 0 && "destroy every NavCrowd before re-baking or reloading its NavMesh");
    query.reset();
    tileCache.reset();
    navMesh.reset();
    layout = NavTileLayout{};
    inputHash = 0;
    obstacles.clear();
    freeObstacles.clear();
}

NavBakeResult NavMesh::Bake(const NavGeometry& geometry, const NavBakeSettings& settings) {
    // The old mesh goes before baking starts, so a failed bake leaves no mesh instead of a stale
    // one.
    Reset();
    NavTileBaker baker;
    NavTileLayers layers;
    const NavBakeResult result = baker.Bake(geometry, settings, layers);
    if (result != NavBakeResult::Ok) {
        Warn(std::string("navmesh bake failed: ").append(NavBakeResultName(result)));
        return result;
    }
    // Any Install failure, Corrupt included, is reported to the caller as BuildFailed.
    if (Install(layers, HashNavInputs(geometry, settings)) != NavCacheResult::Ok) {
        Warn("navmesh bake failed: Detour could not build the tiles");
        return NavBakeResult::BuildFailed;
    }
    return NavBakeResult::Ok;
}

// Takes the tile buffers out of layers one by one as the cache accepts them, so layers is spent
// afterwards. An early return frees the local Detour objects and leaves the members as Reset left
// them.
NavCacheResult NavMesh::Install(NavTileLayers& layers, std::uint64_t hash) {
    Reset();
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh(dtAllocNavMesh());
    std::unique_ptr<dtTileCache, DetourDeleter> cache(dtAllocTileCache());
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> meshQuery(dtAllocNavMeshQuery());
    if (!mesh || !cache || !meshQuery) return NavCacheResult::BuildFailed;
    if (dtStatusFailed(mesh->init(&layers.layout.meshParams))) return NavCacheResult::BuildFailed;
    if (dtStatusFailed(cache->init(&layers.layout.cacheParams, tileAlloc.get(), compressor.get(), meshProcess.get())))
        return NavCacheResult::BuildFailed;
    // If a tile is refused, the buffers already accepted are freed with the local cache, while
    // this one and the rest still belong to layers.
    for (NavTileBlob& layer : layers.layers) {
        // With FREE_DATA the tile cache owns the buffer only once addTile succeeded.
        if (dtStatusFailed(cache->addTile(layer.data.get(), layer.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
            return NavCacheResult::Corrupt;
        static_cast<void>(layer.data.release());
    }
    // Adding layers only stores them compressed. Every grid column must be built once here,
    // because later updates rebuild just the tiles that obstacles touch.
    for (int tz = 0; tz < layers.layout.tilesZ; ++tz)
        for (int tx = 0; tx < layers.layout.tilesX; ++tx)
            if (dtStatusFailed(cache->buildNavMeshTilesAt(tx, tz, mesh.get()))) return NavCacheResult::BuildFailed;
    if (dtStatusFailed(meshQuery->init(mesh.get(), MAX_SEARCH_NODES))) return NavCacheResult::BuildFailed;

    navMesh = std::move(mesh);
    tileCache = std::move(cache);
    query = std::move(meshQuery);
    layout = layers.layout;
    inputHash = hash;
    // The agent sizes come from the stored layout, not from settings, so a loaded cache and a
    // fresh bake set them the same way.
    const dtTileCacheParams& params = layout.cacheParams;
    agentRadius = params.walkableRadius;
    agentHeight = params.walkableHeight;
    obstaclePadY = params.ch * 2.0f;
    // With radius 0.4, height 1.8 and climb 0.4 the snap box is {0.8, 1.3, 0.8}: two radii
    // sideways, and half the height plus one climb up and down.
    queryHalfExtents = {agentRadius * 2.0f, agentHeight * 0.5f + params.walkableClimb, agentRadius * 2.0f};
    return NavCacheResult::Ok;
}

// Obstacles are not part of the blob: they carve the built navmesh tiles, while the compressed
// layers written here stay as baked.
bool NavMesh::Serialize(std::vector<std::byte>& out) const {
    out.clear();
    if (!IsReady()) return false;
    std::vector<NavLayerView> views;
    views.reserve(static_cast<std::size_t>(tileCache->getTileCount()));
    // getTileCount is the capacity of the tile array, not the number in use, so empty slots are
    // skipped. The views point into the tile cache's own memory and serve only for the Write call
    // below.
    for (int i = 0; i < tileCache->getTileCount(); ++i) {
        const dtCompressedTile* tile = tileCache->getTile(i);
        if (tile->header && tile->data) views.push_back({tile->data, tile->dataSize});
    }
    NavCacheFormat::Write(layout, views, inputHash, out);
    return true;
}

namespace {

// The cache's grid and agent are exactly what a bake of this geometry with these settings
// makes, and every layer lies within the geometry's height range.
bool FitsExpectation(const NavTileLayers& layers, const NavCacheExpectation& e) {
    const dtTileCacheParams& c = layers.layout.cacheParams;
    const NavBakeSettings& s = e.settings;
    // Exact float comparison is intended to hold here: the same settings resolve to the same
    // values, and any difference means another bake.
    if (c.cs != s.ResolvedCellSize() || c.ch != s.ResolvedCellHeight() || c.width != s.tileSizeCells ||
        c.walkableHeight != s.agentHeight || c.walkableRadius != s.agentRadius || c.walkableClimb != s.maxClimb ||
        c.maxObstacles != s.maxObstacles)
        return false;
    float a[3], b[3];
    // Mirroring Z swaps which corner is smaller: game z from 2 to 10 becomes -2 and -10. The min
    // and max below sort each axis again.
    nav_frame::ToRecast(e.boundsMin, a);
    nav_frame::ToRecast(e.boundsMax, b);
    float lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(a[k], b[k]);
        hi[k] = std::max(a[k], b[k]);
        if (!std::isfinite(lo[k]) || !std::isfinite(hi[k])) return false;
    }
    const float tileWorld = static_cast<float>(c.width) * c.cs;
    const float eps = c.cs;
    const float extent[2] = {static_cast<float>(layers.layout.tilesX) * tileWorld,
                             static_cast<float>(layers.layout.tilesZ) * tileWorld};
    // The grid origin must lie within the geometry's bounds on all three axes, give or take one
    // cell.
    if (c.orig[0] < lo[0] - eps || c.orig[0] > hi[0] + eps || c.orig[2] < lo[2] - eps || c.orig[2] > hi[2] + eps ||
        c.orig[1] < lo[1] - eps || c.orig[1] > hi[1] + eps)
        return false;
    // Tiles are whole, so the grid may run past the geometry by up to one tile. With 48 cells of
    // 0.25 m a tile is 12 m, and geometry 30 m long fits three tiles: 36 m stays below the limit
    // of 30 + 12 + 0.25 m.
    if (c.orig[0] + extent[0] > hi[0] + tileWorld + eps || c.orig[2] + extent[1] > hi[2] + tileWorld + eps)
        return false;
    // Layer heights get a slack of two tile widths above and below the geometry.
    const float border = 2.0f * tileWorld;
    for (const NavTileBlob& layer : layers.layers) {
        dtTileCacheLayerHeader h{};
        // The header is copied out of the raw byte buffer instead of being read through a cast
        // pointer.
        std::memcpy(&h, layer.data.get(), sizeof h);
        if (h.bmin[1] < lo[1] - border || h.bmax[1] > hi[1] + border) return false;
    }
    return true;
}

} // namespace

// Checks run from cheap to costly and each runs only while the result is still Ok: format, input
// hash, fit, then Install. A refused blob also drops the mesh that was loaded before, so callers
// must be ready to bake.
NavCacheResult NavMesh::Deserialize(std::span<const std::byte> blob, std::uint64_t expectedInputHash,
                                    const NavCacheExpectation* expected) {
    NavTileLayers layers;
    std::uint64_t storedHash = 0;
    NavCacheResult result = NavCacheFormat::Read(blob, layers, storedHash);
    if (result == NavCacheResult::Ok && expectedInputHash != 0 && storedHash != expectedInputHash)
        result = NavCacheResult::InputMismatch;
    if (result == NavCacheResult::Ok && expected && !FitsExpectation(layers, *expected))
        result = NavCacheResult::Corrupt;
    if (result == NavCacheResult::Ok) result = Install(layers, storedHash);
    if (result != NavCacheResult::Ok) {
        Reset();
        Warn(std::string("navmesh cache rejected: ").append(NavCacheResultName(result)));
    }
    return result;
}

// Returns BuildFailed when there is no mesh to save, and FileError when writing or renaming fails;
// in both file cases the temporary file is removed.
NavCacheResult NavMesh::Save(const std::string& path) const {
    std::vector<std::byte> blob;
    if (!Serialize(blob)) return NavCacheResult::BuildFailed;
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.size()));
        if (!file.good()) {
            Warn("navmesh cache: cannot write " + temporary);
            std::remove(temporary.c_str());
            return NavCacheResult::FileError;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        Warn("navmesh cache: cannot replace " + path);
        std::remove(temporary.c_str());
        return NavCacheResult::FileError;
    }
    return NavCacheResult::Ok;
}

// Every failure leaves the object without a mesh. A file that cannot be opened is reported by the
// result alone, with no warning; later failures also warn.
NavCacheResult NavMesh::Load(const std::string& path, std::uint64_t expectedInputHash,
                             const NavCacheExpectation* expected) {
    // Opening at the end makes tellg return the file size. An empty file gives an empty blob,
    // which goes on to Deserialize.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        Reset();
        return NavCacheResult::FileError;
    }
    const std::streamoff size = file.tellg();
    std::vector<std::byte> blob(size > 0 ? static_cast<std::size_t>(size) : 0);
    file.seekg(0);
    file.read(reinterpret_cast<char*>(blob.data()), static_cast<std::streamsize>(blob.size()));
    if (size < 0 || !file.good()) {
        Reset();
        Warn("navmesh cache: cannot read " + path);
        return NavCacheResult::FileError;
    }
    return Deserialize(blob, expectedInputHash, expected);
}

std::optional<glm::vec3> NavMesh::SamplePosition(const glm::vec3& point, float maxDistance) const {
    if (!IsReady()) return std::nullopt;
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(maxDistance >= 0.0f) || !std::isfinite(maxDistance)) {
        Warn("SamplePosition: maxDistance must be a finite distance >= 0");
        return std::nullopt;
    }
    float centre[3];
    nav_frame::ToRecast(point, centre);
    const float halfExtents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Success with a null ref means "nothing in the box".
    if (dtStatusFailed(query->findNearestPoly(centre, halfExtents, &filter, &ref, nearest)) || ref == 0)
        return std::nullopt;
    // The search is a box: its corners reach sqrt(3) * maxDistance, so check the real distance.
    if (dtVdistSqr(centre, nearest) > maxDistance * maxDistance) return std::nullopt;
    return nav_frame::ToGame(nearest);
}

NavPathStatus NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path) {
    path.Clear();
    if (!IsReady()) return path.status;
    float start[3], end[3], startOnMesh[3], endOnMesh[3];
    nav_frame::ToRecast(from, start);
    nav_frame::ToRecast(to, end);
    dtPolyRef startRef = 0, endRef = 0;
    // The statuses are not needed: both refs start at 0 and stay 0 when nothing is found.
    query->findNearestPoly(start, queryHalfExtents.data(), &filter, &startRef, startOnMesh);
    query->findNearestPoly(end, queryHalfExtents.data(), &filter, &endRef, endOnMesh);
    if (startRef == 0 || endRef == 0) return path.status;

    int polyCount = 0;
    const dtStatus status = query->findPath(startRef, endRef, startOnMesh, endOnMesh, &filter, pathPolys.data(),
                                            &polyCount, MAX_PATH_POLYS);
    if (dtStatusFailed(status) || polyCount == 0) return path.status;
    // An unreachable end still "succeeds": the corridor stops at the polygon closest to it.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || pathPolys[polyCount - 1] != endRef;
    // The straight path must end inside the corridor. For a partial path the wanted end lies
    // outside it, so the target becomes the closest point on the last polygon reached.
    float target[3];
    dtVcopy(target, endOnMesh);
    if (partial) query->closestPointOnPoly(pathPolys[polyCount - 1], endOnMesh, target, nullptr);

    int cornerCount = 0;
    if (dtStatusFailed(query->findStraightPath(startOnMesh, target, pathPolys.data(), polyCount, cornerBuffer.data(),
                                               nullptr, nullptr, &cornerCount, MAX_PATH_CORNERS)))
        return path.status;
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(nav_frame::ToGame(&cornerBuffer[i * 3]));
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path.status;
}

// Returns null for ids that are zero, out of range, removed or from an earlier use of the slot. A
// low half of 0 wraps to 0xffffffff and fails the range check. The pointer is into the obstacles
// vector, so it must not be kept across AddObstacle.
NavMesh::ObstacleSlot* NavMesh::FindObstacle(NavObstacleId id) {
    const std::uint32_t index = (id.value & 0xffffu) - 1;
    if (id.value == 0 || index >= obstacles.size()) return nullptr;
    ObstacleSlot& slot = obstacles[index];
    return slot.used && slot.generation == (id.value >> 16) ? &slot : nullptr;
}

// The cast only shares the lookup; the other overload changes nothing.
const NavMesh::ObstacleSlot* NavMesh::FindObstacle(NavObstacleId id) const {
    return const_cast<NavMesh*>(this)->FindObstacle(id);
}

// Queues the slot's box for carving and stores its tile cache ref. On false, ref is 0 and the
// caller must undo its own slot state.
bool NavMesh::AddToTileCache(ObstacleSlot& slot) {
    assert(slot.ref == 0);
    float centre[3], halfExtents[3];
    nav_frame::ToRecast(slot.box.centre, centre);
    // Tile-cache obstacles carve exactly their box; the walkable mesh is already shrunk by the agent
    // radius away from walls, so the box must grow by the same radius to keep agents clear of it.
    glm::vec3 padded = slot.box.halfExtents + glm::vec3{agentRadius, obstaclePadY, agentRadius};
    // A box larger than the level carves the same as one the size of the level, and a box beyond
    // that would make the tile cache walk tiles far outside the grid.
    const float levelSpan = static_cast<float>(std::max(layout.tilesX, layout.tilesZ)) * layout.meshParams.tileWidth;
    // One infinite or NaN term makes the whole sum non-finite, so a single test covers three
    // values. It also catches padding that overflowed.
    if (!std::isfinite(slot.box.centre.x + slot.box.centre.y + slot.box.centre.z) ||
        !std::isfinite(padded.x + padded.y + padded.z) || !std::isfinite(slot.box.yawDegrees)) {
        Warn("navmesh obstacle: position or size is not finite, obstacle ignored");
        return false;
    }
    padded = glm::min(padded, glm::vec3(levelSpan));
    const float gridMin[2] = {layout.meshParams.orig[0], layout.meshParams.orig[2]};
    float probe[3];
    nav_frame::ToRecast(slot.box.centre, probe);
    // The centre may lie two level spans outside the grid origin on the low side and three on the
    // high side. For a 48 m span that is -96 m to +144 m from the origin.
    if (probe[0] < gridMin[0] - 2 * levelSpan || probe[0] > gridMin[0] + 3 * levelSpan ||
        probe[2] < gridMin[1] - 2 * levelSpan || probe[2] > gridMin[1] + 3 * levelSpan) {
        Warn("navmesh obstacle: far outside the level, obstacle ignored");
        return false;
    }
    nav_frame::SizeToRecast(padded, halfExtents);
    const float yaw = nav_frame::YawToRecastRadians(slot.box.yawDegrees);
    dtStatus status = tileCache->addBoxObstacle(centre, halfExtents, yaw, &slot.ref);
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        // The request queue (64 entries) is full: apply it, then retry once.
        FlushObstacles();
        status = tileCache->addBoxObstacle(centre, halfExtents, yaw, &slot.ref);
    }
    if (dtStatusFailed(status)) {
        // Ref 0 is what marks a slot as not carved, so it must not keep a value from a failed
        // call.
        slot.ref = 0;
        Warn("navmesh obstacle: tile cache is full, obstacle ignored");
        return false;
    }
    return true;
}

// Does nothing for a slot that is not in the cache, so disabled obstacles can be moved or removed
// freely. The ref is cleared at once, though the hole closes only when the queued request is
// processed.
void NavMesh::RemoveFromTileCache(ObstacleSlot& slot) {
    if (slot.ref == 0) return;
    dtStatus status = tileCache->removeObstacle(slot.ref);
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        FlushObstacles();
        status = tileCache->removeObstacle(slot.ref);
    }
    assert(!dtStatusFailed(status));
    slot.ref = 0;
}

std::optional<NavObstacleId> NavMesh::AddObstacle(const NavBoxObstacle& box, bool enabled) {
    if (!IsReady()) return std::nullopt;
    if (!IsValidBox(box)) {
        Warn("navmesh obstacle: box must be finite with non-negative half extents");
        return std::nullopt;
    }
    std::uint32_t index = 0;
    if (!freeObstacles.empty()) {
        index = freeObstacles.back();
        freeObstacles.pop_back();
    } else {
        // This limit keeps index + 1 within the 16 bits the id has for it: the last index, 0xfffd,
        // encodes as 0xfffe.
        if (obstacles.size() >= 0xfffe) return std::nullopt;
        index = static_cast<std::uint32_t>(obstacles.size());
        obstacles.emplace_back();
    }
    // The reference is taken after emplace_back, which may move the slots.
    ObstacleSlot& slot = obstacles[index];
    slot.box = box;
    slot.used = true;
    slot.enabled = enabled;
    slot.ref = 0;
    if (enabled && !AddToTileCache(slot)) {
        // The generation stays as it is, since no id for this use was handed out.
        slot.used = false;
        freeObstacles.push_back(index);
        return std::nullopt;
    }
    return NavObstacleId{EncodeObstacleId(index, slot.generation)};
}

void NavMesh::RemoveObstacle(NavObstacleId id) {
    ObstacleSlot* slot = FindObstacle(id);
    if (!slot) return;
    RemoveFromTileCache(*slot);
    slot->used = false;
    // Changing the generation makes old ids fail: after 0x00010001 is removed, the slot's next id
    // is 0x00020001. From 0xffff it restarts at 1, skipping 0.
    slot->generation = static_cast<std::uint16_t>(slot->generation == 0xffff ? 1 : slot->generation + 1);
    freeObstacles.push_back(static_cast<std::uint32_t>(slot - obstacles.data()));
}

bool NavMesh::SetObstacleEnabled(NavObstacleId id, bool enabled) {
    ObstacleSlot* slot = FindObstacle(id);
    if (!slot) return false;
    // Without this early return, enabling twice would reach AddToTileCache with a ref already set
    // and carve the box twice.
    if (slot->enabled == enabled) return true;
    slot->enabled = enabled;
    if (!enabled) {
        RemoveFromTileCache(*slot);
        return true;
    }
    if (!AddToTileCache(*slot)) {
        slot->enabled = false;
        return false;
    }
    return true;
}

// Moving is a remove followed by an add under the same id. If the add fails, the obstacle remains
// valid but disabled, with the new box stored. A disabled obstacle just stores the box for its
// next enabling.
bool NavMesh::MoveObstacle(NavObstacleId id, const NavBoxObstacle& box) {
    ObstacleSlot* slot = FindObstacle(id);
    if (!slot) return false;
    if (!IsValidBox(box)) {
        Warn("navmesh obstacle: box must be finite with non-negative half extents");
        return false;
    }
    RemoveFromTileCache(*slot);
    slot->box = box;
    if (slot->enabled && !AddToTileCache(*slot)) {
        slot->enabled = false;
        return false;
    }
    return true;
}

bool NavMesh::IsObstacleEnabled(NavObstacleId id) const {
    const ObstacleSlot* slot = FindObstacle(id);
    return slot && slot->enabled;
}

bool NavMesh::UpdateObstacles() {
    // Without a mesh nothing is pending, and returning true lets FlushObstacles stop at once.
    if (!IsReady()) return true;
    bool upToDate = false;
    tileCache->update(0.0f, navMesh.get(), &upToDate);
    return upToDate;
}

// Blocks until the cache reports it is up to date, so its cost grows with the number of tiles
// touched. The step limit keeps it from looping forever.
void NavMesh::FlushObstacles() {
    for (int step = 0; step < MAX_FLUSH_STEPS; ++step)
        if (UpdateObstacles()) return;
    Warn("navmesh obstacles: tile cache did not settle");
}

} // namespace platform
