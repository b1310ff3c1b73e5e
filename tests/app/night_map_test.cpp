#include "app/night_map.h"
#include "app/runner.h"
#include "tests/support/temp_dir.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A 10 m x 8 m floor with one pillar (1 m square, 2 m tall) at (3, 2).
constexpr const char* ROOM = R"({"name": "Room",
  "navigation": {"agentRadius": 0.3, "agentHeight": 1.8, "maxClimb": 0.4, "maxSlope": 45},
  "objects": [
    {"name": "Floor", "static": true, "position": [0, -0.1, 0],
     "components": [{"type": "BoxCollider", "size": [10, 0.2, 8]}]},
    {"name": "Pillar", "static": true, "position": [3, 1, 2],
     "components": [{"type": "BoxCollider", "size": [1, 2, 1]}]}]})";

// The player walks east along z = -2, from x = -4 to 0, where she catches them; she chases
// along z = 2.5 from x = -4 to -1, then is put back at her start (4, -3) for the next day.
constexpr const char* NIGHT = R"({"t":0,"f":0,"ev":"scene","name":"Room","index":5}
{"t":0.5,"f":30,"ev":"track","player":[-4,-2],"zadizu":[-4,2.5],"state":"Chase","hidden":false}
{"t":1.0,"f":60,"ev":"noise","at":[-3,0]}
{"t":1.0,"f":60,"ev":"track","player":[-2,-2],"zadizu":[-2.5,2.5],"state":"Chase","hidden":false}
{"t":1.5,"f":90,"ev":"track","player":[0,-2],"zadizu":[-1,2.5],"state":"Chase","hidden":false}
{"t":1.6,"f":96,"ev":"catch","player":[0,-2],"zadizu":[-1,-2.5],"distance":1.12}
{"t":2.0,"f":120,"ev":"track","player":[0,-2],"zadizu":[4,-3],"state":"Wander","hidden":false}
)";

struct Pixel {
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}
Pixel Of(app::MapColour c) {
    return {c.r, c.g, c.b};
}

class NightMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(dir.Path() / "Room.scene.json") << ROOM;
        std::ofstream(dir.Path() / "night.jsonl") << NIGHT;
        std::string error;
        ASSERT_TRUE(map.LoadLevel(dir.Path() / "Room.scene.json", error)) << error;
        ASSERT_TRUE(night.Read(dir.Path() / "night.jsonl", error)) << error;
    }
    Pixel At(const std::vector<std::uint8_t>& rgba, glm::vec2 floor) const {
        const glm::ivec2 p = map.ToPixel(floor);
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x < map.width() && p.y < map.height()) << p.x << "," << p.y;
        const auto* px = &rgba[(static_cast<std::size_t>(p.y) * map.width() + p.x) * 4];
        return {px[0], px[1], px[2]};
    }

    test_support::TempDir dir{"night-map"};
    app::NightMap map;
    app::NightTrace night;
};

TEST_F(NightMapTest, PathsCatchesAndNoisesLieWhereTheTracePutsThem) {
    EXPECT_EQ(night.scene, "Room");
    ASSERT_EQ(night.catches.size(), 1u);
    EXPECT_DOUBLE_EQ(night.catches[0].distance, 1.12);

    // The floor plan: about 12 m x 10 m with its margin, the pillar drawn over the floor.
    EXPECT_NEAR(map.width(), 12 * app::NightMap::PIXELS_PER_METRE, 16);
    EXPECT_NEAR(map.planHeight(), 10 * app::NightMap::PIXELS_PER_METRE, 16);
    EXPECT_GT(map.height(), map.planHeight()); // the legend below it
    const auto rgba = map.Draw({night}, false);
    EXPECT_EQ(At(rgba, {3, 2}), Of(app::OBSTACLE_COLOUR));
    EXPECT_EQ(At(rgba, {2, -3.5f}), Of(app::FLOOR_COLOUR));
    EXPECT_EQ(At(rgba, {-5.6f, 0}), Of(app::BACKGROUND_COLOUR)); // outside the walls, in the margin

    EXPECT_EQ(At(rgba, {-3, -2}), Of(app::PLAYER_COLOUR));
    EXPECT_EQ(At(rgba, {-1.5f, -2}), Of(app::PLAYER_COLOUR));
    EXPECT_EQ(At(rgba, {-3.5f, 2.5f}), Of(app::StateColour("Chase")));
    // The respawn from (-1, 2.5) to (4, -3) is no walk: nothing is drawn between.
    EXPECT_EQ(At(rgba, {1.5f, -0.25f}), Of(app::FLOOR_COLOUR));
    // The catch's ring around the player (7 px out) and the noise's ring (6 px out).
    const float px = 1 / app::NightMap::PIXELS_PER_METRE;
    EXPECT_EQ(At(rgba, {7 * px, -2}), Of(app::CATCH_COLOUR));
    EXPECT_EQ(At(rgba, {-3, 6 * px}), Of(app::NOISE_COLOUR));
}

TEST_F(NightMapTest, TheHeatMapGlowsWhereTheCatchWasAndNowhereNearTheQuietCorner) {
    const auto rgba = map.Draw({night, night}, true);
    const Pixel hot = At(rgba, {0.3f, -2});
    EXPECT_GT(hot.r, 220);
    EXPECT_GT(hot.g, 150); // the hottest spot goes to yellow and white
    EXPECT_EQ(At(rgba, {4, 3.5f}), Of(app::FLOOR_COLOUR));
    EXPECT_EQ(At(rgba, {3, 2}), Of(app::OBSTACLE_COLOUR));
}

TEST_F(NightMapTest, TheCommandWritesAPictureAndRefusesATraceWithoutTracks) {
    const fs::path png = dir.Path() / "map.png";
    std::stringstream err;
    EXPECT_EQ(app::RunMap({dir.Path() / "night.jsonl"}, png, false, dir.Path() / "Room.scene.json", err),
              app::EXIT_DONE)
        << err.str();
    EXPECT_GT(fs::file_size(png), 100u);

    // What a map cannot be drawn from is refused with the reason; odd values in a line are
    // read past, never a crash.
    const struct {
        const char* lines;
        int code;
        const char* says;
    } CASES[] = {
        {R"({"t":0,"f":0,"ev":"scene","name":"Room","index":5})", app::EXIT_BAD_USAGE, "no \"track\" lines"},
        {"{\"t\":0,\"ev\":\"track\"}\nnot json", app::EXIT_BAD_USAGE, "plain.jsonl:2: not a trace line"},
        {R"({"t":"soon","ev":"track","player":[1,"x"],"zadizu":[0,0,0],"state":7}
{"t":1,"ev":"catch","player":[0,0],"zadizu":[1,0],"distance":"far"}
{"t":1,"ev":"door","at":[0,0],"open":"yes"})",
         app::EXIT_DONE, ""},
    };
    for (const auto& c : CASES) {
        std::ofstream(dir.Path() / "plain.jsonl") << c.lines << "\n";
        err.str("");
        EXPECT_EQ(app::RunMap({dir.Path() / "plain.jsonl"}, png, false, dir.Path() / "Room.scene.json", err), c.code)
            << c.lines << "\n"
            << err.str();
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    }
}

} // namespace

namespace {

// The shipped walk in which she catches the player in the open, tracked: the catch lands where
// the player stood, within her reach, and the map of the real level rings it.
TEST(NightTracker, AWalkedNightInTheSupermarketPutsItsCatchWhereThePlayerStood) {
    test_support::TempDir dir("night-track");
    app::HeadlessOptions o;
    o.scene = "GamePlayTZ";
    o.seconds = 18;
    o.dataDir = dir.Path() / "data";
    o.script = fs::path(ZADIZU_SOURCE_DIR) / "tests/scenarios/gameplaytz_walk_caught_walking.json";
    o.trace = (dir.Path() / "night.jsonl").string();
    o.track = 0.25;
    std::stringstream err;
    ASSERT_EQ(app::RunHeadless(o, err), app::EXIT_DONE) << err.str();

    app::NightTrace night;
    std::string error;
    ASSERT_TRUE(night.Read(dir.Path() / "night.jsonl", error)) << error;
    EXPECT_EQ(night.scene, "GamePlayTZ");
    EXPECT_NEAR(night.samples.size(), 18 / 0.25, 2);
    ASSERT_EQ(night.catches.size(), 1u);
    const auto& c = night.catches[0];
    EXPECT_LE(c.distance, 1.5 + 0.25); // her catch distance and its allowance
    EXPECT_NEAR(c.distance, glm::length(c.player - c.zadizu), 0.02);
    bool chased = false;
    for (const auto& s : night.samples)
        chased = chased || s.state == "Chase";
    EXPECT_TRUE(chased);

    app::NightMap map;
    ASSERT_TRUE(map.LoadLevel(fs::path(ZADIZU_SOURCE_DIR) / "assets/scenes/GamePlayTZ.scene.json", error)) << error;
    const auto rgba = map.Draw({night}, false);
    const glm::ivec2 ring = map.ToPixel(c.player) + glm::ivec2{0, 7};
    const auto* px = &rgba[(static_cast<std::size_t>(ring.y) * map.width() + ring.x) * 4];
    EXPECT_EQ((Pixel{px[0], px[1], px[2]}), Of(app::CATCH_COLOUR));
}

} // namespace
