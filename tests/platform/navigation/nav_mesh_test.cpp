/*
 * Checks baking, path and position queries, obstacles and the cache format of NavMesh on small
 * levels with known measurements. Tests that just query share one baked mesh through the fixture;
 * those that add obstacles or load caches bake their own, so they cannot disturb others. Obstacle
 * changes go through a queue and show in queries after FlushObstacles. The cache tests turn a
 * baked mesh into bytes, damage them at file level or field by field, and expect a specific error
 * and a mesh that stays not ready.
 */
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <DetourTileCacheBuilder.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "platform/navigation/nav_cache_format.h"
#include "platform/navigation/nav_input_hash.h"
#include "platform/navigation/nav_mesh.h"
#include "tests/platform/navigation/nav_test_level.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

using nav_test::DOOR_HALF_WIDTH;
using nav_test::NORTH_ROOM;
using nav_test::SOUTH_ROOM;

// Ignores height, because the baked surface follows the floor only to within the voxel height and
// would blur a tight horizontal check.
float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2{a.x - b.x, a.z - b.z});
}

// The directory is created on first use and shared until the program ends, so each test needs a
// file name of its own.
std::string TempPath(const std::string& name) {
    static const test_support::TempDir dir("nav");
    return (dir.Path() / name).string();
}

// Truncates any older file; the stream closes on return, so the bytes are written out before a
// following Load opens the path.
void WriteFile(const std::string& path, const std::vector<std::byte>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One baked two-room level shared by the read-only tests.
class NavMeshLevel : public ::testing::Test {
protected:
    // The tests on this fixture must not add obstacles or bake again, since later ones query the
    // same mesh.
    static void SetUpTestSuite() {
        mesh = std::make_unique<NavMesh>();
        ASSERT_EQ(mesh->Bake(nav_test::TwoRoomLevel(), NavBakeSettings{}), NavBakeResult::Ok);
    }
    static void TearDownTestSuite() { mesh.reset(); }
    static std::unique_ptr<NavMesh> mesh;
};
std::unique_ptr<NavMesh> NavMeshLevel::mesh;

TEST_F(NavMeshLevel, PathBetweenRoomsGoesThroughTheDoorway) {
    NavPath path;
    ASSERT_EQ(mesh->CalculatePath(SOUTH_ROOM, NORTH_ROOM, path), NavPathStatus::Complete);
    // Start, end and at least one turn: a straight line between the rooms would have two corners
    // and cross the wall.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(HorizontalDistance(path.corners.front(), SOUTH_ROOM), 0.05f);
    EXPECT_LT(HorizontalDistance(path.corners.back(), NORTH_ROOM), 0.05f);
    bool throughDoor = false;
    for (const glm::vec3& corner : path.corners)
        throughDoor = throughDoor || (std::abs(corner.x) < DOOR_HALF_WIDTH && std::abs(corner.z) < 0.5f);
    EXPECT_TRUE(throughDoor);
    // Around the wall end via the door: longer than the straight line, shorter than a wide detour.
    const float straight = glm::distance(SOUTH_ROOM, NORTH_ROOM);
    EXPECT_GT(path.Length(), straight + 1.0f);
    EXPECT_LT(path.Length(), straight + 4.0f);
}

TEST_F(NavMeshLevel, PathStatusTellsCompletePartialAndInvalidApart) {
    struct Case {
        const char* name;
        glm::vec3 from, to;
        NavPathStatus status;
    };
    const Case cases[] = {
        {"same room, straight line", {-4, 0, -8}, {3, 0, -3}, NavPathStatus::Complete},
        {"end on the island", SOUTH_ROOM, nav_test::ISLAND, NavPathStatus::Partial},
        {"start far off the mesh", {50, 0, 50}, NORTH_ROOM, NavPathStatus::Invalid},
        {"end high above the floor", SOUTH_ROOM, {-4, 6, -5}, NavPathStatus::Invalid},
    };
    // One path object serves all cases in turn. The invalid cases come after successful ones, so
    // the empty-corners check also proves that a failed query clears the earlier result.
    NavPath path;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mesh->CalculatePath(c.from, c.to, path), c.status);
        EXPECT_EQ(path.status, c.status);
        EXPECT_EQ(path.corners.empty(), c.status == NavPathStatus::Invalid);
    }
    // The partial path leads to the main floor's edge nearest to the island (shrunk by the radius).
    ASSERT_EQ(mesh->CalculatePath(SOUTH_ROOM, nav_test::ISLAND, path), NavPathStatus::Partial);
    // The floor is walkable up to one agent radius, 0.35 m, from its edge, so that is where the
    // closest reachable point lies.
    EXPECT_NEAR(path.corners.back().x, nav_test::FLOOR_HALF_X - 0.35f, 0.2f);
}

// The mesh search works with a box, whose corners lie further away than the distance asked for, so
// a hit has to be measured again.
TEST_F(NavMeshLevel, SamplePositionUsesTrueDistanceNotTheSearchBox) {
    const float edge = nav_test::FLOOR_HALF_X - 0.35f; // walkable edge after the radius
    struct Case {
        const char* name;
        glm::vec3 point;
        float maxDistance;
        bool found;
    };
    // Beside the edge, offsets of 0.5 m sideways and up give sqrt(0.25 + 0.25) = 0.71 m, within
    // reach. Offsets of 0.8 m fit the box on each axis but give 1.13 m, which must be refused.
    const Case cases[] = {
        {"just above the floor", {-2, 0.5f, -3}, 1.0f, true},
        {"too far above the floor", {-2, 1.5f, -3}, 1.0f, false},
        {"beside the edge, within reach", {edge + 0.5f, 0.5f, -5}, 1.0f, true},
        // Inside the 1 m search box but 1.13 m away: the box corner is not within the distance.
        {"beside the edge, box corner only", {edge + 0.8f, 0.8f, -5}, 1.0f, false},
        {"negative distance", {-2, 0, -3}, -1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = mesh->SamplePosition(c.point, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.found);
        if (hit) {
            EXPECT_LE(glm::distance(*hit, c.point), c.maxDistance);
        }
    }
    const auto onFloor = mesh->SamplePosition({-2, 0.5f, -3}, 1.0f);
    ASSERT_TRUE(onFloor);
    EXPECT_NEAR(onFloor->y, 0.0f, 0.1f);
    // Over the floor the nearest point is straight below, so x and z come back nearly unchanged.
    EXPECT_NEAR(onFloor->x, -2.0f, 0.01f);
    EXPECT_NEAR(onFloor->z, -3.0f, 0.01f);
}

// Guards the conversion between the game's axes and winding and those used for baking: a mirrored
// axis would move the block to -Z, and a reversed winding would make floors face down.
TEST(NavMesh, GameFrameBoxesAndRampsAreWalkableWhereTheGameSaysTheyAre) {
    // The block sits at +Z in the game: sampled there its top is 1 m high, and the mirrored spot at
    // -Z is plain floor.
    NavMesh level;
    ASSERT_EQ(level.Bake(nav_test::TwoRoomLevel(), NavBakeSettings{}), NavBakeResult::Ok);
    const auto onPlatform = level.SamplePosition(nav_test::PLATFORM_TOP + glm::vec3{0, 0.5f, 0}, 1.0f);
    ASSERT_TRUE(onPlatform);
    EXPECT_NEAR(onPlatform->y, 1.0f, 0.1f);
    const auto mirrored = level.SamplePosition({3.0f, 0.5f, -5.0f}, 1.0f);
    ASSERT_TRUE(mirrored);
    EXPECT_NEAR(mirrored->y, 0.0f, 0.1f);

    // A ramp rising towards +Z, given with the game's winding (normal = cross(b - a, c - a) up).
    const glm::vec3 ramp[] = {{-4, 0, 0}, {-4, 1.5f, 4}, {4, 1.5f, 4}, {4, 0, 0}};
    // For the first triangle the edges are (0, 1.5, 4) and (8, 1.5, 4); their cross product is (0,
    // 32, -12), which points up. The second list swaps two indices per triangle and so turns the
    // normals down.
    const std::uint32_t upFacing[] = {0, 1, 2, 0, 2, 3};
    const std::uint32_t downFacing[] = {0, 2, 1, 0, 3, 2};
    NavGeometry rampGeometry;
    rampGeometry.AddMesh(ramp, upFacing);
    NavMesh rampMesh;
    ASSERT_EQ(rampMesh.Bake(rampGeometry, NavBakeSettings{}), NavBakeResult::Ok);
    const auto high = rampMesh.SamplePosition({0, 1.6f, 3}, 1.0f);
    const auto low = rampMesh.SamplePosition({0, 0.6f, 1}, 1.0f);
    ASSERT_TRUE(high && low);
    // The ramp climbs 1.5 m over 4 m, so its height is 0.375 * z: 1.125 at z = 3 and 0.375 at z =
    // 1. The tolerance covers voxel rounding.
    EXPECT_NEAR(high->y, 1.125f, 0.15f);
    EXPECT_NEAR(low->y, 0.375f, 0.15f);

    NavGeometry flipped;
    flipped.AddMesh(ramp, downFacing);
    NavMesh flippedMesh;
    EXPECT_EQ(flippedMesh.Bake(flipped, NavBakeSettings{}), NavBakeResult::NoWalkableArea);
}

// Takes one door through add, disable, enable and remove, flushing after each change, and reads
// the result from the path status alone.
TEST(NavMesh, ClosedDoorObstacleBlocksThePathUntilRemoved) {
    NavMesh level;
    ASSERT_EQ(level.Bake(nav_test::TwoRoomLevel(), NavBakeSettings{}), NavBakeResult::Ok);
    NavPath path;
    ASSERT_EQ(level.CalculatePath(SOUTH_ROOM, NORTH_ROOM, path), NavPathStatus::Complete);

    // A 10 cm door leaf is thinner than a voxel: it carves reliably because the agent radius is added.
    const auto door = level.AddObstacle({{0.0f, 1.1f, 0.0f}, {DOOR_HALF_WIDTH, 1.1f, 0.05f}});
    ASSERT_TRUE(door);
    EXPECT_EQ(level.CalculatePath(SOUTH_ROOM, NORTH_ROOM, path), NavPathStatus::Complete)
        << "obstacles apply only once the tile cache is updated";
    level.FlushObstacles();
    EXPECT_EQ(level.CalculatePath(SOUTH_ROOM, NORTH_ROOM, path), NavPathStatus::Partial);
    EXPECT_LT(path.corners.back().z, 0.0f) << "stops on the south side of the door";

    // Disabling lifts the carving but keeps the id, so the same door can be closed again;
    // RemoveObstacle below ends the id for good.
    ASSERT_TRUE(level.SetObstacleEnabled(*door, false)); // door opened
    level.FlushObstacles();
    EXPECT_EQ(level.CalculatePath(SOUTH_ROOM, NORTH_ROOM, path), NavPathStatus::Complete);
    ASSERT_TRUE(level.SetObstacleEnabled(*door, true)); // closed again
    level.FlushObstacles();
    EXPECT_EQ(level.CalculatePath(SOUTH_ROOM, NORTH_ROOM, path), NavPathStatus::Partial);

    level.RemoveObstacle(*door);
    level.FlushObstacles();
    EXPECT_EQ(level.CalculatePath(SOUTH_ROOM, NORTH_ROOM, path), NavPathStatus::Complete);
    EXPECT_FALSE(level.SetObstacleEnabled(*door, false)) << "a removed obstacle's id is dead";
}

TEST(NavMesh, ObstacleYawTurnsTheBoxLikeTheGameDoes) {
    // A 5 m plank at yaw +45 runs along game direction (1, 0, -1) (+90 would turn +X into -Z).
    NavMesh level;
    ASSERT_EQ(level.Bake(nav_test::TwoRoomLevel(), NavBakeSettings{}), NavBakeResult::Ok);
    const glm::vec3 centre{-3.0f, 0.5f, -5.0f};
    // Both probes lie 1.5 * sqrt(2) = 2.12 m from the centre, inside the plank's half length of
    // 2.5 m, and 0.5 m lower, on the floor. They are on opposite diagonals, so a yaw of the wrong
    // sign would swap carved and clear.
    const glm::vec3 alongPlusYaw = centre + glm::vec3{1.5f, -0.5f, -1.5f};
    const glm::vec3 alongMinusYaw = centre + glm::vec3{1.5f, -0.5f, 1.5f};
    for (const float yaw : {45.0f, -45.0f}) {
        SCOPED_TRACE(yaw);
        const auto plank = level.AddObstacle({centre, {2.5f, 0.5f, 0.1f}, yaw});
        ASSERT_TRUE(plank);
        level.FlushObstacles();
        const glm::vec3 carved = yaw > 0 ? alongPlusYaw : alongMinusYaw;
        const glm::vec3 clear = yaw > 0 ? alongMinusYaw : alongPlusYaw;
        // The plank is 0.1 m thick to each side and grows by the agent radius, so from its centre
        // line the nearest walkable point is more than 0.2 m away.
        EXPECT_FALSE(level.SamplePosition(carved, 0.2f));
        EXPECT_TRUE(level.SamplePosition(clear, 0.2f));
        // The next yaw probes the diagonal carved here, so the plank has to be gone first.
        level.RemoveObstacle(*plank);
        level.FlushObstacles();
        EXPECT_TRUE(level.SamplePosition(carved, 0.2f));
    }
}

// Compares query results of a baked mesh and its reloaded copy, where any lost precision or tile
// would show as different corners.
TEST(NavMesh, CacheRoundTripGivesTheSameMeshAsTheFreshBake) {
    const NavGeometry geometry = nav_test::TwoRoomLevel();
    const NavBakeSettings settings;
    NavMesh baked;
    ASSERT_EQ(baked.Bake(geometry, settings), NavBakeResult::Ok);
    // Computed from the inputs alone, without a mesh: this is how a caller can tell whether a
    // cache on disk still fits its level.
    const std::uint64_t hash = HashNavInputs(geometry, settings);
    EXPECT_EQ(baked.InputHash(), hash);
    const std::string path = TempPath("round_trip.navcache");
    ASSERT_EQ(baked.Save(path), NavCacheResult::Ok);

    NavMesh loaded;
    ASSERT_EQ(loaded.Load(path, hash), NavCacheResult::Ok);
    std::remove(path.c_str());
    EXPECT_EQ(loaded.InputHash(), hash);
    NavPath fresh, cached;
    // The ends cover another room, an island that gives a partial path, and a raised platform.
    for (const glm::vec3& end : {NORTH_ROOM, nav_test::ISLAND, nav_test::PLATFORM_TOP}) {
        ASSERT_EQ(baked.CalculatePath(SOUTH_ROOM, end, fresh), loaded.CalculatePath(SOUTH_ROOM, end, cached));
        EXPECT_EQ(fresh.corners, cached.corners);
    }
    // Obstacles work on a loaded mesh as well.
    const auto door = loaded.AddObstacle({{0.0f, 1.1f, 0.0f}, {DOOR_HALF_WIDTH, 1.1f, 0.05f}});
    ASSERT_TRUE(door);
    // Carving rebuilds tiles from the stored tile-cache layers, so the cache has to carry those
    // layers and not just finished polygons.
    loaded.FlushObstacles();
    EXPECT_EQ(loaded.CalculatePath(SOUTH_ROOM, NORTH_ROOM, cached), NavPathStatus::Partial);
}

// Byte equality is stricter than equal behaviour: uninitialised padding, addresses or an unstable
// tile order in the output would break it.
TEST(NavMesh, SameInputsBakeByteIdenticalCaches) {
    NavMesh first, second;
    ASSERT_EQ(first.Bake(nav_test::TwoRoomLevel(), NavBakeSettings{}), NavBakeResult::Ok);
    ASSERT_EQ(second.Bake(nav_test::TwoRoomLevel(), NavBakeSettings{}), NavBakeResult::Ok);
    std::vector<std::byte> a, b;
    ASSERT_TRUE(first.Serialize(a));
    ASSERT_TRUE(second.Serialize(b));
    EXPECT_EQ(a, b);
    // And a loaded mesh writes back exactly what it read.
    NavMesh loaded;
    ASSERT_EQ(loaded.Deserialize(a), NavCacheResult::Ok);
    // b still holds the second bake's bytes, so equality also shows that Serialize replaces the
    // buffer instead of appending to it.
    ASSERT_TRUE(loaded.Serialize(b));
    EXPECT_EQ(a, b);
}

// Damages a good cache in several ways and expects a distinct result for each kind of damage, with
// the mesh left unusable but still answering queries.
TEST(NavMesh, DamagedCacheFilesFailCleanly) {
    NavMesh baked;
    ASSERT_EQ(baked.Bake(nav_test::TwoRoomLevel(), NavBakeSettings{}), NavBakeResult::Ok);
    std::vector<std::byte> good;
    ASSERT_TRUE(baked.Serialize(good));

    std::vector<std::byte> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    std::vector<std::byte> flipped = good;
    // XOR with a non-zero value is certain to change the byte, while the size stays right, so a
    // length check cannot catch this.
    flipped[flipped.size() - 100] ^= std::byte{0x5a};
    std::vector<std::byte> garbage(good.size());
    // Fills the buffer by a fixed formula, so the noise is the same on each run and has the length
    // of a real cache.
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<std::byte>((i * 2654435761u) >> 13);
    std::vector<std::byte> headerOnly(good.begin(), good.begin() + 16);
    struct Case {
        const char* name;
        const std::vector<std::byte>* bytes; // nullptr: no file at all
        std::uint64_t expectedHash;
        NavCacheResult result;
    };
    const Case cases[] = {
        {"missing file", nullptr, 0, NavCacheResult::FileError},
        {"empty file", &headerOnly, 0, NavCacheResult::Truncated},
        {"cut in half", &truncated, 0, NavCacheResult::Truncated},
        {"one byte flipped", &flipped, 0, NavCacheResult::Corrupt},
        {"garbage", &garbage, 0, NavCacheResult::Corrupt},
        {"baked from other inputs", &good, baked.InputHash() + 1, NavCacheResult::InputMismatch},
    };
    const std::string path = TempPath("damaged.navcache");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves no file from an earlier case or run, which the missing-file case depends on.
        std::remove(path.c_str());
        if (c.bytes) WriteFile(path, *c.bytes);
        // A new mesh per case, so IsReady reflects this load and not an earlier one.
        NavMesh mesh;
        std::string warning;
        mesh.SetWarningSink([&](std::string_view text) { warning = text; });
        EXPECT_EQ(mesh.Load(path, c.expectedHash), c.result);
        EXPECT_FALSE(mesh.IsReady());
        NavPath navPath;
        // Queries on a mesh that never loaded must report failure in their normal way, not touch
        // absent Detour data.
        EXPECT_EQ(mesh.CalculatePath(SOUTH_ROOM, NORTH_ROOM, navPath), NavPathStatus::Invalid);
        EXPECT_FALSE(mesh.SamplePosition(SOUTH_ROOM, 1.0f));
    }
    std::remove(path.c_str());
}

// Caches with a right checksum and wrong contents, as a crafted or miswritten file would be:
// each must be refused before Detour sees it, and the geometry's own bounds catch the rest.
TEST(NavMesh, CacheFieldsAreCheckedAgainstTheLevelBeforeInstalling) {
    const NavGeometry level = nav_test::TwoRoomLevel();
    NavMesh baked;
    ASSERT_EQ(baked.Bake(level, NavBakeSettings{}), NavBakeResult::Ok);
    std::vector<std::byte> good;
    ASSERT_TRUE(baked.Serialize(good));
    // Takes the level's extent from the geometry, a source independent of the file, so a cache
    // that is consistent in itself can still be found not to fit.
    NavCacheExpectation expected;
    level.Bounds(expected.boundsMin, expected.boundsMax);

    // Each layer blob begins with Detour's layer header, so the cast edits the header in the
    // decoded buffer in place.
    auto layerHeader = [](NavTileLayers& l, std::size_t i) {
        return reinterpret_cast<dtTileCacheLayerHeader*>(l.layers[i].data.get());
    };
    struct Case {
        const char* name;
        std::function<void(NavTileLayers&)> damage;
    };
    // The cases go from values that are wrong by themselves, such as a zero tile count or NaN, to
    // fields that contradict each other, and then to sets changed together so that they still
    // agree.
    const Case cases[] = {
        {"tilesX of 2^31-1", [](NavTileLayers& l) { l.layout.tilesX = INT_MAX; }},
        {"tilesZ of 0", [](NavTileLayers& l) { l.layout.tilesZ = 0; }},
        {"NaN layer bounds", [&](NavTileLayers& l) { layerHeader(l, 0)->bmin[0] = NAN; }},
        {"layer on a tile outside the grid", [&](NavTileLayers& l) { layerHeader(l, 0)->tx = 9999; }},
        {"layer far outside the grid", [&](NavTileLayers& l) { layerHeader(l, 0)->bmax[2] = 1e30f; }},
        {"NaN agent radius", [](NavTileLayers& l) { l.layout.cacheParams.walkableRadius = NAN; }},
        {"mesh grid apart from the cache's", [](NavTileLayers& l) { l.layout.meshParams.orig[0] += 3.0f; }},
        {"other cell size",
         [](NavTileLayers& l) {
             // Cell size and tile size double together, so cache and mesh grids still match each
             // other and only the comparison with the level gives the change away.
             l.layout.cacheParams.cs *= 2.0f;
             l.layout.meshParams.tileWidth *= 2.0f;
             l.layout.meshParams.tileHeight *= 2.0f;
         }},
        {"floating 22 m above the level",
         [](NavTileLayers& l) {
             // Moves the grid origins and each layer's bounds by the same 22 m. Nothing inside the
             // file disagrees, so the level's own height range has to reveal it.
             l.layout.cacheParams.orig[1] += 22.0f;
             l.layout.meshParams.orig[1] += 22.0f;
             for (auto& layer : l.layers) {
                 reinterpret_cast<dtTileCacheLayerHeader*>(layer.data.get())->bmin[1] += 22.0f;
                 reinterpret_cast<dtTileCacheLayerHeader*>(layer.data.get())->bmax[1] += 22.0f;
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Decoded again for each case, so one case's damage does not carry over to the next.
        NavTileLayers layers;
        std::uint64_t hash = 0;
        ASSERT_EQ(NavCacheFormat::Read(good, layers, hash), NavCacheResult::Ok);
        c.damage(layers);
        // The views point into the layers' buffers, so layers has to outlive the Write call.
        std::vector<NavLayerView> views;
        for (const auto& layer : layers.layers)
            views.push_back({layer.data.get(), layer.size});
        std::vector<std::byte> crafted;
        NavCacheFormat::Write(layers.layout, views, hash, crafted);
        NavMesh mesh;
        // Passes the same hash that was written, so a refusal comes from the field checks and not
        // from an input mismatch.
        EXPECT_EQ(mesh.Deserialize(crafted, hash, &expected), NavCacheResult::Corrupt);
        EXPECT_FALSE(mesh.IsReady());
    }
    // Control case: the undamaged bytes pass with the same expectation, so the refusals above are
    // not caused by the expectation itself.
    NavMesh mesh;
    EXPECT_EQ(mesh.Deserialize(good, baked.InputHash(), &expected), NavCacheResult::Ok) << "the real cache fits";
}

TEST(NavMesh, SettingsPastTheCellBudgetFailQuicklyAndHugeObstaclesStayBounded) {
    NavBakeSettings tiny;
    tiny.agentRadius = 0.0001f;
    NavMesh mesh;
    EXPECT_EQ(mesh.Bake(nav_test::TwoRoomLevel(), tiny), NavBakeResult::TooManyCells);
    NavBakeSettings thin;
    // A level 10 m wide would need 1e31 cells across, far more than an int can hold, so the budget
    // has to be judged before the count becomes an integer.
    thin.cellSize = 1e-30f;
    EXPECT_EQ(mesh.Bake(nav_test::TwoRoomLevel(), thin), NavBakeResult::TooManyCells);

    // Uses the mesh object that has just failed twice: a failed bake must not stop a later one.
    ASSERT_EQ(mesh.Bake(nav_test::TwoRoomLevel(), NavBakeSettings{}), NavBakeResult::Ok);
    const auto huge = mesh.AddObstacle({{0.0f, 1.0f, 0.0f}, glm::vec3(1e6f)});
    ASSERT_TRUE(huge);
    mesh.FlushObstacles(); // returns: the box is cut to the level's size
    NavPath navPath;
    // The box covers the start as well as the doorway, so either a partial or an invalid result is
    // acceptable.
    EXPECT_NE(mesh.CalculatePath(SOUTH_ROOM, NORTH_ROOM, navPath), NavPathStatus::Complete);
    // A NaN centre gets no id; it compares false with any bound, so cutting the box to the level
    // could not repair it.
    EXPECT_FALSE(mesh.AddObstacle({{NAN, 1.0f, 0.0f}, glm::vec3(1.0f)}));
}

TEST(NavMesh, BakeRejectsInputItCannotBuildFrom) {
    NavGeometry empty;
    NavGeometry noIndices;
    // This triangle faces up, so the missing indices are what makes the geometry count as empty,
    // not its slope.
    const glm::vec3 triangle[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    noIndices.AddMesh(triangle, {});
    NavGeometry steep;
    // The edges (0, 3, 0) and (3, 3, 0.5) give the normal (1.5, 0, -9), which has no upward part:
    // the wall is vertical.
    const glm::vec3 wall[] = {{0, 0, 0}, {0, 3, 0}, {3, 3, 0.5f}};
    const std::uint32_t wallIndices[] = {0, 1, 2};
    steep.AddMesh(wall, wallIndices);
    NavBakeSettings noRadius;
    noRadius.agentRadius = 0.0f;

    struct Case {
        const char* name;
        const NavGeometry* geometry;
        NavBakeSettings settings;
        NavBakeResult result;
    };
    // The last case pairs a bad radius with the unwalkable wall and expects InvalidSettings, so
    // the settings are judged before walkability.
    const Case cases[] = {
        {"no triangles", &empty, {}, NavBakeResult::EmptyGeometry},
        {"vertices but no indices", &noIndices, {}, NavBakeResult::EmptyGeometry},
        {"only a steep wall", &steep, {}, NavBakeResult::NoWalkableArea},
        {"zero agent radius", &steep, noRadius, NavBakeResult::InvalidSettings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMesh mesh;
        int warnings = 0;
        mesh.SetWarningSink([&](std::string_view) { ++warnings; });
        EXPECT_EQ(mesh.Bake(*c.geometry, c.settings), c.result);
        EXPECT_FALSE(mesh.IsReady());
        // Exactly one warning per failed bake: silence would hide the cause and repeats would
        // flood the log.
        EXPECT_EQ(warnings, 1);
        std::vector<std::byte> blob;
        // Without a successful bake there is nothing to save or carve, so both calls have to
        // refuse.
        EXPECT_FALSE(mesh.Serialize(blob));
        EXPECT_FALSE(mesh.AddObstacle({}));
    }
}

// A cache is accepted when its hash matches, so an input left out of the hash would let a stale
// cache load after that input changed.
TEST(NavMesh, InputHashChangesWithEveryInput) {
    const NavGeometry level = nav_test::TwoRoomLevel();
    const NavBakeSettings settings;
    const std::uint64_t base = HashNavInputs(level, settings);
    // The second level is built separately, so equal hashes show that content counts and not
    // object addresses.
    EXPECT_EQ(base, HashNavInputs(nav_test::TwoRoomLevel(), NavBakeSettings{}));

    NavGeometry moved = nav_test::TwoRoomLevel();
    // Each variant differs from the base in one input, a small extra box, the radius or the cell
    // size, so a failure names the input that was missed.
    moved.AddBox({0, 0, 0}, {0.1f, 0.1f, 0.1f});
    NavBakeSettings wider;
    wider.agentRadius = 0.4f;
    NavBakeSettings finer;
    finer.cellSize = 0.1f;
    EXPECT_NE(base, HashNavInputs(moved, settings));
    EXPECT_NE(base, HashNavInputs(level, wider));
    EXPECT_NE(base, HashNavInputs(level, finer));
}

} // namespace
} // namespace platform
