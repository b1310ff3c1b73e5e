/*
 * Keeps one navmesh and one crowd in step with a world's static colliders, agents and obstacles.
 * On a background load PrepareNavMesh reads or bakes a mesh from the scene description; Build then
 * gathers the live colliders and takes that mesh only if the input hashes agree, else it loads the
 * cache file or bakes. Registered components outlast a rebuild: DetachAll drops their ids and
 * handles before the mesh goes, and AttachAll requests new ones. AfterUpdate feeds in obstacle
 * changes and hand-made moves, steps the crowd and writes the results to the transforms.
 */
#include "platform/navigation/navigation_system.h"

#include "platform/core/assets.h"
#include "platform/core/mesh.h"
#include "platform/navigation/nav_input_hash.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_manager.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace platform {

namespace {

// Corner index bits: 1 = +X, 2 = +Y, 4 = +Z; every face wound so its normal points out.
constexpr std::array<std::uint32_t, 36> BOX_INDICES = {
    2, 6, 7, 2, 7, 3, // +Y
    0, 1, 5, 0, 5, 4, // -Y
    1, 3, 7, 1, 7, 5, // +X
    0, 4, 6, 0, 6, 2, // -X
    4, 5, 7, 4, 7, 6, // +Z
    0, 2, 3, 0, 3, 1, // -Z
};
// Swaps the last two indices of each triangle, so 2, 6, 7 becomes 2, 7, 6 and faces the other way.
// Under a mirroring transform this keeps the world-space normals pointing out.
constexpr std::array<std::uint32_t, 36> MIRRORED_BOX_INDICES = [] {
    std::array<std::uint32_t, 36> out = BOX_INDICES;
    for (std::size_t i = 0; i < out.size(); i += 3)
        std::swap(out[i + 1], out[i + 2]);
    return out;
}();

// A mirroring scale turns the winding inside out.
bool Mirrors(const Mat4& m) {
    // Only an odd number of negative axes mirrors: scale (-1, 1, 1) has determinant -1, while (-1,
    // 1, -1) has 1 and is just a half turn. A zero scale counts as not mirrored.
    return glm::determinant(glm::mat3(m)) < 0.0f;
}

// Adds a box as twelve world-space triangles. The corners are transformed one by one, so rotation
// and any shear from scaled parents are kept instead of being flattened to an axis-aligned box.
void AddLocalBox(NavGeometry& geometry, const Mat4& toWorld, const Vec3& centre, const Vec3& size) {
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the side on each axis and must follow the numbering of BOX_INDICES.
        // For i = 5 (+X, -Y, +Z), centre (0, 1, 0) and size (2, 2, 2) the corner is (1, 0, 1).
        const Vec3 local = centre + Vec3{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f} * size;
        corners[static_cast<std::size_t>(i)] = Vec3(toWorld * Vec4(local, 1.0f));
    }
    geometry.AddMesh(corners, Mirrors(toWorld) ? MIRRORED_BOX_INDICES : BOX_INDICES);
}

// NaN fails the comparisons and an infinite side makes the sum infinite, so one isfinite call
// covers all three sides.
bool Positive(const Vec3& v) {
    return v.x > 0 && v.y > 0 && v.z > 0 && std::isfinite(v.x + v.y + v.z);
}

// A missing key or a value that is not a number leaves out as it was, which is how ReadSettings
// keeps the defaults.
void ReadNumber(const Json& j, const char* key, float& out) {
    if (!j.is_object()) return;
    if (auto it = j.find(key); it != j.end() && it->is_number()) out = it->get<float>();
}

// Both PrepareNavMesh and Build read the settings through here, so the same JSON contributes the
// same values to both hashes.
NavBakeSettings ReadSettings(const Json& j) {
    NavBakeSettings s;
    ReadNumber(j, "agentRadius", s.agentRadius);
    ReadNumber(j, "agentHeight", s.agentHeight);
    ReadNumber(j, "maxClimb", s.maxClimb);
    ReadNumber(j, "maxSlope", s.maxSlopeDegrees);
    ReadNumber(j, "cellSize", s.cellSize);
    ReadNumber(j, "cellHeight", s.cellHeight);
    return s;
}

// Sixteen hex digits and the terminator fill text exactly. Zero padding gives all names the same
// length: 255 becomes 00000000000000ff.
std::string HashName(std::uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

// ---- reading collider fields from a description ----

const DescField* FieldOf(const DescComponent& c, std::string_view name) {
    for (const DescField& f : c.fields)
        if (f.name == name) return &f;
    return nullptr;
}

// The value is taken whole or not at all: an array of two numbers, or one with a string among
// three entries, gives the fallback and never a mix.
Vec3 VecOf(const DescComponent& c, std::string_view name, Vec3 fallback) {
    const DescField* f = FieldOf(c, name);
    if (!f || !f->value.is_array() || f->value.size() != 3) return fallback;
    for (const auto& v : f->value)
        if (!v.is_number()) return fallback;
    return Vec3{f->value[0].get<float>(), f->value[1].get<float>(), f->value[2].get<float>()};
}

float FloatOf(const DescComponent& c, std::string_view name, float fallback) {
    const DescField* f = FieldOf(c, name);
    return f && f->value.is_number() ? f->value.get<float>() : fallback;
}

bool BoolOf(const DescComponent& c, std::string_view name, bool fallback) {
    const DescField* f = FieldOf(c, name);
    return f && f->value.is_boolean() ? f->value.get<bool>() : fallback;
}

// The centre is added in local space, before toWorld, so the offset is scaled and rotated along
// with the mesh.
void AddMeshCollider(NavGeometry& geometry, const Mat4& toWorld, const Mesh& m, const Vec3& center) {
    const std::uint32_t count = static_cast<std::uint32_t>(m.positions.size());
    const bool mirrored = Mirrors(toWorld);
    std::vector<glm::vec3> vertices;
    vertices.reserve(m.positions.size());
    for (const Vec3& p : m.positions)
        vertices.push_back(Vec3(toWorld * Vec4(p + center, 1)));
    std::vector<std::uint32_t> indices;
    indices.reserve(m.indices.size());
    // The i + 2 test keeps a trailing partial triangle out: with 7 indices the loop runs for 0 and
    // 3 only.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const std::uint32_t a = m.indices[i], b = m.indices[i + 1], d = m.indices[i + 2];
        if (a >= count || b >= count || d >= count) continue; // a broken triangle is dropped
        // Under a mirroring transform 0, 1, 2 goes in as 0, 2, 1, so the front of the triangle
        // stays its front.
        indices.insert(indices.end(), {a, mirrored ? d : b, mirrored ? b : d});
    }
    geometry.AddMesh(vertices, indices);
}

// Walks depth first, a node's own colliders before its children, just as GatherStaticGeometry
// walks the live objects. A change to one walk needs the same change in the other: if their
// geometry differs, so does the hash, and Build leaves the prepared mesh unused.
void GatherNode(const DescNode& node, const Mat4* parentToWorld, const AssetCatalog& assets, NavGeometry& geometry) {
    // An inactive node takes its whole subtree out with it.
    if (!node.active) return;
    // Composed as the live transforms compose, so the inputs hash the same to the bit.
    const Mat4 local = glm::translate(Mat4(1.0f), node.position) * glm::mat4_cast(glm::normalize(node.rotation)) *
                       glm::scale(Mat4(1.0f), node.scale);
    const Mat4 toWorld = parentToWorld ? *parentToWorld * local : local;
    // The static flag is not inherited: a non-static node adds nothing itself, but its children
    // are still visited.
    if (node.isStatic) {
        for (const DescComponent& c : node.components) {
            // The fallbacks here and below stand in for fields the description leaves out. They
            // have to equal the defaults of the live colliders, or the two hashes part.
            if (!c.type || BoolOf(c, "isTrigger", false) || !BoolOf(c, "enabled", true)) continue;
            const Vec3 center = VecOf(c, "center", Vec3{0, 0, 0});
            const std::string& type = c.type->name;
            if (type == "BoxCollider") {
                const Vec3 size = VecOf(c, "size", Vec3{1, 1, 1});
                if (Positive(size)) AddLocalBox(geometry, toWorld, center, size);
            } else if (type == "SphereCollider") {
                // A sphere goes in as the cube around it: radius 0.5 gives a box of 1 x 1 x 1.
                const float d = FloatOf(c, "radius", 0.5f) * 2.0f;
                if (d > 0) AddLocalBox(geometry, toWorld, center, Vec3{d, d, d});
            } else if (type == "CapsuleCollider") {
                const float d = FloatOf(c, "radius", 0.5f) * 2.0f;
                // The box is at least as high as it is wide: radius 0.5 with height 2 gives 1 x 2
                // x 1, and with height 0.4 it gives 1 x 1 x 1.
                const Vec3 size{d, std::max(FloatOf(c, "height", 2.0f), d), d};
                if (Positive(size)) AddLocalBox(geometry, toWorld, center, size);
            } else if (type == "MeshCollider") {
                const DescField* f = FieldOf(c, "mesh");
                if (!f || !f->value.is_string()) continue;
                std::string name = f->value.get<std::string>();
                // The prefix is optional: "mesh:rock" and "rock" look up the same asset.
                if (name.rfind("mesh:", 0) == 0) name = name.substr(5);
                if (auto m = assets.Get<Mesh>("mesh", name)) AddMeshCollider(geometry, toWorld, *m, center);
            }
        }
    }
    for (const DescNode& child : node.children)
        GatherNode(child, &toWorld, assets, geometry);
}

} // namespace

void GatherDescribedStaticGeometry(const SceneDescription& scene, const AssetCatalog& assets, NavGeometry& out) {
    for (const DescNode& root : scene.roots)
        GatherNode(root, nullptr, assets, out);
}

// Works from the description and the asset catalog, not from live objects, so it can run beside
// the load. Null means there were no settings, no geometry or no successful bake; the load then
// carries on without a prepared mesh.
std::shared_ptr<PreparedNavMesh> PrepareNavMesh(const SceneDescription& scene, const AssetCatalog& assets,
                                                const std::filesystem::path& dataDir) {
    if (!scene.navigation.is_object()) return nullptr;
    NavGeometry geometry;
    GatherDescribedStaticGeometry(scene, assets, geometry);
    if (geometry.Empty()) return nullptr;
    const NavBakeSettings settings = ReadSettings(scene.navigation);
    auto prepared = std::make_shared<PreparedNavMesh>();
    // The hash serves twice: it names the cache file, and Build compares it with the hash of the
    // live colliders before taking this mesh.
    prepared->hash = HashNavInputs(geometry, settings);
    prepared->mesh = std::make_unique<NavMesh>();
    // The worker owns prepared until the hand-over: its warnings wait there.
    prepared->mesh->SetWarningSink(
        [out = &prepared->warnings](std::string_view text) { out->push_back(std::string(text)); });
    if (!dataDir.empty()) {
        prepared->cacheFile = dataDir / "navmesh-cache" / (HashName(prepared->hash) + ".bin");
        std::error_code ec;
        // This overload does not throw; a check that fails reads as no file and leads to a bake.
        if (std::filesystem::exists(prepared->cacheFile, ec)) {
            NavCacheExpectation expected;
            expected.settings = settings;
            geometry.Bounds(expected.boundsMin, expected.boundsMax);
            const NavCacheResult r = prepared->mesh->Load(prepared->cacheFile.string(), prepared->hash, &expected);
            if (r == NavCacheResult::Ok) {
                prepared->fromCache = true;
                return prepared;
            }
            prepared->warnings.push_back("ignoring the navmesh cache " + prepared->cacheFile.string() + " (" +
                                         std::string(NavCacheResultName(r)) + "), baking again");
        }
    }
    if (prepared->mesh->Bake(geometry, settings) != NavBakeResult::Ok) return nullptr;
    if (!prepared->cacheFile.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(prepared->cacheFile.parent_path(), ec);
        // A failed save costs only a warning, since the baked mesh is returned either way. The
        // error from create_directories is not read; the result of Save is what counts.
        if (const NavCacheResult saved = prepared->mesh->Save(prepared->cacheFile.string());
            saved != NavCacheResult::Ok)
            prepared->warnings.push_back("cannot write the navmesh cache " + prepared->cacheFile.string() + " (" +
                                         std::string(NavCacheResultName(saved)) + ")");
    }
    return prepared;
}

NavigationSystem::NavigationSystem(World& owner, std::filesystem::path cacheRoot)
    : world(owner), dataDir(std::move(cacheRoot)) {
    if (SceneManager* scenes = world.Get<SceneManager>()) {
        scenes->OnSceneLoaded([this](const SceneDescription& scene) { OnSceneLoaded(scene); });
        // On a background load the navmesh is read or baked beside the scene, on the worker.
        scenes->AddPreparer([assets = &world.assets, dir = dataDir](SceneDescription& scene) {
            // The key must be the one OnSceneLoaded looks up. On null no entry is made, and Build
            // is called without a prepared mesh. The lambda holds its own copy of the directory
            // instead of reaching through this.
            if (auto prepared = PrepareNavMesh(scene, *assets, dir)) scene.prepared["navmesh"] = std::move(prepared);
        });
    }
}

NavigationSystem::~NavigationSystem() {
    // Components outliving the service (they should not) must not call back into it.
    for (NavMeshAgent* a : agents) {
        a->system = nullptr;
        a->id = {};
    }
    for (NavMeshObstacle* o : obstacles) {
        o->system = nullptr;
        o->handle.reset();
    }
}

void NavigationSystem::OnSceneLoaded(const SceneDescription& scene) {
    if (scene.navigation.is_object()) {
        // The scene's prepared map keeps ownership; Build moves the mesh out only if it accepts
        // it.
        PreparedNavMesh* prepared = nullptr;
        if (auto it = scene.prepared.find("navmesh"); it != scene.prepared.end())
            prepared = static_cast<PreparedNavMesh*>(it->second.get());
        (void)Build(scene.navigation, scene.name, prepared);
    } else {
        // Without this, a scene that has no navigation settings would keep the mesh of the one
        // before it.
        Clear();
        lastOutcome = NavBuildOutcome::None;
    }
}

// Replaces the mesh and the crowd and sets lastOutcome on every way out. A null prepared is fine
// and means the cache or a bake supplies the mesh. After NoGeometry or Failed there is neither
// mesh nor crowd, while agents and obstacles stay listed for a later build.
NavBuildOutcome NavigationSystem::Build(const Json& settingsJson, std::string_view sceneName,
                                        PreparedNavMesh* prepared) {
    // The ids and handles belong to the crowd and mesh about to be replaced, so they are given
    // back while both still exist.
    DetachAll();
    currentCacheFile.clear();
    const std::string label = sceneName.empty() ? std::string("the level") : "scene \"" + std::string(sceneName) + "\"";
    const NavBakeSettings settings = ReadSettings(settingsJson);

    scratchGeometry.Clear();
    GatherStaticGeometry(scratchGeometry);
    if (scratchGeometry.Empty()) {
        world.log.Warning("navigation: " + label + " has navigation settings but no static colliders; no navmesh");
        mesh.reset();
        lastOutcome = NavBuildOutcome::NoGeometry;
        return lastOutcome;
    }

    if (!mesh) {
        mesh = std::make_unique<NavMesh>();
        mesh->SetWarningSink(
            [w = &world](std::string_view text) { w->log.Warning("navigation: " + std::string(text)); });
    }
    const std::uint64_t hash = HashNavInputs(scratchGeometry, settings);
    // The live colliders decide. If the scene came out different from its description, the hashes
    // differ and the prepared mesh is passed over.
    if (prepared && prepared->mesh && prepared->hash == hash) {
        // Made on the load's worker from these very inputs: take it as it is.
        for (const std::string& w : prepared->warnings)
            world.log.Warning("navigation: " + w);
        mesh = std::move(prepared->mesh);
        // The worker's sink writes into prepared->warnings, which the mesh may outlive, so it has
        // to be replaced along with the move.
        mesh->SetWarningSink(
            [w = &world](std::string_view text) { w->log.Warning("navigation: " + std::string(text)); });
        currentCacheFile = prepared->cacheFile;
        ++preparedTaken;
        // A prepared mesh also counts as a cache load or a bake, depending on how the worker got
        // it; preparedTaken is counted on top of that.
        if (prepared->fromCache) {
            ++cacheLoads;
            lastOutcome = NavBuildOutcome::LoadedFromCache;
        } else {
            ++bakes;
            lastOutcome = NavBuildOutcome::Baked;
        }
        // The crowd comes first because JoinCrowd does nothing without one. The flush comes last
        // so that it covers the obstacles AttachAll has just added.
        agentCrowd = std::make_unique<NavCrowd>(*mesh, NavCrowd::DEFAULT_MAX_AGENTS, MAX_AGENT_RADIUS);
        AttachAll();
        mesh->FlushObstacles();
        return lastOutcome;
    }
    bool loaded = false;
    if (!dataDir.empty()) {
        currentCacheFile = dataDir / "navmesh-cache" / (HashName(hash) + ".bin");
        std::error_code ec;
        if (std::filesystem::exists(currentCacheFile, ec)) {
            NavCacheExpectation expected;
            expected.settings = settings;
            scratchGeometry.Bounds(expected.boundsMin, expected.boundsMax);
            // A refused file is not fatal: loaded stays false, the mesh is baked below and then
            // saved to the same path.
            const NavCacheResult r = mesh->Load(currentCacheFile.string(), hash, &expected);
            if (r == NavCacheResult::Ok)
                loaded = true;
            else
                world.log.Warning("navigation: ignoring the navmesh cache " + currentCacheFile.string() + " (" +
                                  std::string(NavCacheResultName(r)) + "), baking again");
        }
    }

    if (loaded) {
        ++cacheLoads;
        lastOutcome = NavBuildOutcome::LoadedFromCache;
    } else {
        ++bakes;
        const NavBakeResult r = mesh->Bake(scratchGeometry, settings);
        if (r != NavBakeResult::Ok) {
            world.log.Warning("navigation: baking the navmesh of " + label + " failed (" +
                              std::string(NavBakeResultName(r)) + "); no navmesh");
            // Dropping the mesh and the file name leaves the same state as a level without
            // geometry; only the outcome tells them apart.
            mesh.reset();
            currentCacheFile.clear();
            lastOutcome = NavBuildOutcome::Failed;
            return lastOutcome;
        }
        lastOutcome = NavBuildOutcome::Baked;
        if (!currentCacheFile.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(currentCacheFile.parent_path(), ec);
            if (const NavCacheResult saved = mesh->Save(currentCacheFile.string()); saved != NavCacheResult::Ok)
                world.log.Warning("navigation: cannot write the navmesh cache " + currentCacheFile.string() + " (" +
                                  std::string(NavCacheResultName(saved)) + ")");
        }
    }
    agentCrowd = std::make_unique<NavCrowd>(*mesh, NavCrowd::DEFAULT_MAX_AGENTS, MAX_AGENT_RADIUS);
    AttachAll();
    mesh->FlushObstacles();
    return lastOutcome;
}

// Leaves lastOutcome alone, so a caller that wants it to reflect the cleared state sets it
// afterwards, as OnSceneLoaded does.
void NavigationSystem::Clear() {
    DetachAll();
    mesh.reset();
    currentCacheFile.clear();
}

// The live counterpart of GatherNode, with an explicit stack in place of recursion. Both must
// accept the same colliders and turn them into the same shapes.
void NavigationSystem::GatherStaticGeometry(NavGeometry& geometry) {
    // Roots and children are pushed in reverse so that the first is popped first. Roots A and B,
    // with C a child of A, come out as A, C, B, the order GatherNode gives.
    std::vector<GameObject*> stack(world.roots().rbegin(), world.roots().rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skipping here, before the children are pushed, leaves out the whole subtree.
        if (!o->activeInHierarchy() || o->destroyRequested()) continue;
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
            stack.push_back(*it);
        if (!o->isStatic()) continue;
        const Mat4& toWorld = o->transform().localToWorldMatrix();
        for (const auto& c : o->components()) {
            auto* collider = dynamic_cast<const Collider*>(c.get());
            if (!collider || !collider->enabled() || collider->isTrigger || collider->destroying()) continue;
            if (auto* box = dynamic_cast<const BoxCollider*>(collider)) {
                if (Positive(box->size)) AddLocalBox(geometry, toWorld, box->center, box->size);
            } else if (auto* sphere = dynamic_cast<const SphereCollider*>(collider)) {
                const float d = sphere->radius * 2.0f;
                if (d > 0) AddLocalBox(geometry, toWorld, sphere->center, Vec3{d, d, d});
            } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(collider)) {
                const float d = capsule->radius * 2.0f;
                const Vec3 size{d, std::max(capsule->height, d), d};
                if (Positive(size)) AddLocalBox(geometry, toWorld, capsule->center, size);
            } else if (auto* meshCollider = dynamic_cast<const MeshCollider*>(collider)) {
                if (meshCollider->mesh) AddMeshCollider(geometry, toWorld, *meshCollider->mesh, meshCollider->center);
            }
        }
    }
}

// Takes agents and obstacles out of the crowd and mesh but keeps them in the lists, so AttachAll
// can bring them back. The crowd was built on the mesh, so it is released here, before callers
// replace or reset the mesh.
void NavigationSystem::DetachAll() {
    for (NavMeshAgent* a : agents) {
        if (agentCrowd && agentCrowd->IsValid(a->id)) agentCrowd->RemoveAgent(a->id);
        a->id = {};
    }
    agentCrowd.reset();
    for (NavMeshObstacle* o : obstacles) {
        if (mesh && o->handle) mesh->RemoveObstacle(*o->handle);
        o->handle.reset();
    }
}

void NavigationSystem::AttachAll() {
    for (NavMeshAgent* a : agents)
        JoinCrowd(*a);
    for (NavMeshObstacle* o : obstacles)
        RefreshObstacle(*o);
}

// Gives a listed agent its place in the current crowd. If the crowd returns no id, the agent stays
// listed without one, and the per-frame work skips it until a later AttachAll succeeds.
void NavigationSystem::JoinCrowd(NavMeshAgent& agent) {
    if (!agentCrowd) return;
    const Vec3 position = agent.transform().position();
    std::optional<NavAgentId> id = agentCrowd->AddAgent(position, agent.params);
    if (!id) return;
    agent.id = *id;
    // Recording the current position as written keeps AfterUpdate from taking it for a move by
    // hand and warping the new agent.
    agent.writtenPosition = position;
    agent.cachedPathFrame = ~std::uint64_t{0};
    // The new crowd entry starts from the parameters alone, so the stop request and the facing
    // kept on the component and its transform are passed on separately.
    agentCrowd->SetStopped(*id, agent.stoppedWanted);
    agentCrowd->SetFacingYaw(*id, agent.transform().eulerAngles().y);
    agent.writtenRotation = agent.transform().rotation();
}

// An agent may be added once, and also before there is a mesh: it is then only listed, and
// AttachAll joins it after the next successful build.
void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    assert(std::find(agents.begin(), agents.end(), &agent) == agents.end());
    agents.push_back(&agent);
    agent.system = this;
    JoinCrowd(agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    // The id has to be given back before it is cleared. It may be invalid already, for instance
    // when the agent never got into the crowd.
    if (agentCrowd && agentCrowd->IsValid(agent.id)) agentCrowd->RemoveAgent(agent.id);
    agent.id = {};
    agent.system = nullptr;
    std::erase(agents, &agent);
}

void NavigationSystem::AddObstacle(NavMeshObstacle& obstacle) {
    assert(std::find(obstacles.begin(), obstacles.end(), &obstacle) == obstacles.end());
    obstacles.push_back(&obstacle);
    obstacle.system = this;
    RefreshObstacle(obstacle);
}

void NavigationSystem::RemoveObstacle(NavMeshObstacle& obstacle) {
    if (mesh && obstacle.handle) mesh->RemoveObstacle(*obstacle.handle);
    obstacle.handle.reset();
    obstacle.system = nullptr;
    std::erase(obstacles, &obstacle);
}

// Brings the mesh in line with what the component wants: removes, moves or adds its box. It can be
// called at any time and does nothing without a mesh, since AttachAll refreshes each obstacle
// after a build.
void NavigationSystem::RefreshObstacle(NavMeshObstacle& obstacle) {
    if (!hasNavMesh()) return;
    // Recorded before the outcome is known, so a move that fails warns once per transform change
    // and not on every frame.
    obstacle.placedVersion = obstacle.transform().version();
    const bool wanted = obstacle.carve && obstacle.isActiveAndEnabled();
    if (!wanted) {
        if (obstacle.handle) mesh->RemoveObstacle(*obstacle.handle);
        obstacle.handle.reset();
        return;
    }
    const NavBoxObstacle box = obstacle.WorldBox();
    if (obstacle.handle) {
        if (!mesh->MoveObstacle(*obstacle.handle, box))
            world.log.Warning("navigation: cannot move the obstacle of \"" + obstacle.gameObject().name() + "\"");
        return;
    }
    obstacle.handle = mesh->AddObstacle(box, true);
    // Without a handle AfterUpdate passes this obstacle over, so a refused add is not repeated,
    // with its warning, each frame.
    if (!obstacle.handle)
        world.log.Warning("navigation: the obstacle of \"" + obstacle.gameObject().name() +
                          "\" was not added (too many obstacles)");
}

// The hit is cleared first, so a failed query never leaves an older result in it. The distance is
// the straight line in 3D, height included.
bool NavigationSystem::SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    if (!hasNavMesh()) return false;
    std::optional<glm::vec3> p = mesh->SamplePosition(point, maxDistance);
    if (!p) return false;
    hit.position = *p;
    hit.distance = glm::distance(point, *p);
    hit.hit = true;
    return true;
}

// Unlike the overload above, this one leaves out untouched on failure.
bool NavigationSystem::SamplePosition(const Vec3& point, float maxDistance, Vec3& out) const {
    NavMeshHit hit;
    if (!SamplePosition(point, maxDistance, hit)) return false;
    out = hit.position;
    return true;
}

// A partial path returns true as well, so callers who must reach the goal have to look at
// path.status. The shared scratchPath is why this query is not const and must not run twice at
// once.
bool NavigationSystem::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) {
    path.ClearCorners();
    if (!hasNavMesh()) return false;
    const NavPathStatus status = mesh->CalculatePath(from, to, scratchPath);
    path.status = ToPathStatus(status);
    path.corners.assign(scratchPath.corners.begin(), scratchPath.corners.end());
    return status != NavPathStatus::Invalid;
}

// Needs a valid id. An agent off the navmesh keeps its transform as it is, and what is written
// here is remembered, so the next frame can tell it from a change by hand.
void NavigationSystem::WriteBack(NavMeshAgent& agent) {
    if (!agentCrowd->IsOnNavMesh(agent.id)) return;
    const Vec3 position = agentCrowd->Position(agent.id);
    agent.transform().SetPosition(position);
    agent.writtenPosition = position;
    if (agent.updateRotation) {
        // Only the yaw comes from the crowd; pitch and roll are set to zero. The rotation is then
        // read back from the transform, the same source TakeHandFacing compares with.
        agent.transform().SetRotation(EulerToQuat({0, agentCrowd->FacingYaw(agent.id), 0}));
        agent.writtenRotation = agent.transform().rotation();
    }
}

void NavigationSystem::TakeHandFacing(NavMeshAgent& agent) {
    const Quat rotation = agent.transform().rotation();
    // The absolute value is needed because q and -q are the same rotation. The dot product is the
    // cosine of half the angle between them, so this limit ignores turns below about 0.16 degrees.
    if (std::abs(glm::dot(rotation, agent.writtenRotation)) > 1.0f - 1e-6f) return;
    agentCrowd->SetFacingYaw(agent.id, agent.transform().eulerAngles().y);
    agent.writtenRotation = rotation;
}

// The order matters: obstacles and tiles first, then moves by hand, so the crowd steps on current
// data, and the write-back last. Agents whose id is not valid are skipped throughout.
void NavigationSystem::AfterUpdate() {
    if (!hasNavMesh() || !agentCrowd) return;
    for (NavMeshObstacle* o : obstacles)
        if (o->handle && o->transform().version() != o->placedVersion) RefreshObstacle(*o);
    // The cap bounds the tile work of one frame; a true result ends the loop early, and what is
    // left waits for the next frame.
    for (int i = 0; i < MAX_TILE_UPDATES_PER_FRAME; ++i)
        if (mesh->UpdateObstacles()) break;

    // An object moved by hand since the last frame takes its agent along.
    for (NavMeshAgent* a : agents) {
        if (!agentCrowd->IsValid(a->id)) continue;
        const Vec3 position = a->transform().position();
        // Distances up to 0.0001 pass as rounding. Without this check WriteBack would pull a moved
        // object back to where the crowd still has its agent.
        if (glm::distance(position, a->writtenPosition) > 1e-4f) {
            a->writtenPosition = position;
            (void)agentCrowd->Warp(a->id, position);
        }
        // A facing set by hand holds: the agent turns from it only once it moves.
        TakeHandFacing(*a);
    }
    agentCrowd->Update(world.time().deltaTime());
    for (NavMeshAgent* a : agents)
        if (agentCrowd->IsValid(a->id)) WriteBack(*a);
}

// Applies a teleport at once instead of waiting for AfterUpdate, for the object itself and for
// everything below it, since children move with their parent.
void NavigationSystem::OnTeleported(GameObject& object) {
    for (NavMeshAgent* a : agents) {
        if (&a->gameObject() != &object && !a->gameObject().IsDescendantOf(object)) continue;
        if (!agentCrowd || !agentCrowd->IsValid(a->id)) continue;
        const Vec3 position = a->transform().position();
        // Set whether or not the warp works, so AfterUpdate does not see the same jump as a new
        // move by hand.
        a->writtenPosition = position;
        a->cachedPathFrame = ~std::uint64_t{0};
        // Must come before WriteBack, which writes the crowd's yaw and would otherwise undo a
        // rotation set together with the teleport.
        TakeHandFacing(*a);
        if (agentCrowd->Warp(a->id, position)) WriteBack(*a);
    }
    for (NavMeshObstacle* o : obstacles)
        if (&o->gameObject() == &object || o->gameObject().IsDescendantOf(object)) RefreshObstacle(*o);
}

} // namespace platform
