#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// What a trace written with --track says of a night (see NightTracker): floor positions [x, z]
// in metres.
struct NightTrace {
    struct Sample {
        double t = 0;
        bool hasPlayer = false, hasZadizu = false;
        glm::vec2 player{0}, zadizu{0};
        std::string state; // Zadizu's: Wander, Chase, SearchHide, Attack, Dead
    };
    struct Catch {
        glm::vec2 player{0}, zadizu{0};
        double distance = 0;
    };
    struct Door {
        glm::vec2 at{0};
        bool open = false;
    };
    std::string scene; // the scene the night was played in
    std::vector<Sample> samples;
    std::vector<Catch> catches;
    std::vector<glm::vec2> noises, hides;
    std::vector<Door> doors;

    // Reads a trace file; false with the reason in error (a line that is not JSON, no track lines).
    [[nodiscard]] bool Read(const std::filesystem::path& file, std::string& error);
};

// A picture of nights over a level's floor plan: the walkable floor from its navmesh and the
// footprints of its static colliders (shelves, walls), then the player's path, Zadizu's path
// coloured by her state, noises, hides, doors and catches with their distance; or, as a heat
// map, where catches and chases happened over many nights.
class NightMap {
public:
    static constexpr float PIXELS_PER_METRE = 16;
    static constexpr float MARGIN = 1; // m around the floor plan

    // Parses the scene file, bakes its navmesh and takes the floor plan; false with the reason.
    [[nodiscard]] bool LoadLevel(const std::filesystem::path& sceneFile, std::string& error);

    int width() const { return pictureWidth; }
    int height() const { return pictureHeight; } // the plan, then its legend below
    int planHeight() const { return plan; }
    // The pixel (column, row from the top) of a floor position; north (+Z) is up.
    glm::ivec2 ToPixel(glm::vec2 floor) const;

    // The picture as 8-bit RGBA, top row first.
    std::vector<std::uint8_t> Draw(const std::vector<NightTrace>& nights, bool heat) const;

private:
    std::vector<std::vector<glm::vec2>> floor;     // walkable polygons
    std::vector<std::vector<glm::vec2>> obstacles; // collider footprints (triangles)
    glm::vec2 min{0}, max{0};
    int pictureWidth = 0, pictureHeight = 0, plan = 0;
};

// zadizu map TRACE... --out PNG [--heat] [--scene-file FILE]: returns an ExitCode.
int RunMap(const std::vector<std::filesystem::path>& traces, const std::filesystem::path& out, bool heat,
           const std::filesystem::path& sceneFile, std::ostream& err);

// The colours the map draws with (RGB), for its legend and its tests.
struct MapColour {
    std::uint8_t r, g, b;
};
MapColour StateColour(const std::string& state);
inline constexpr MapColour PLAYER_COLOUR{80, 200, 255};
inline constexpr MapColour CATCH_COLOUR{255, 255, 255};
inline constexpr MapColour NOISE_COLOUR{255, 230, 80};
inline constexpr MapColour HIDE_COLOUR{60, 110, 255};
inline constexpr MapColour FLOOR_COLOUR{58, 62, 76};
inline constexpr MapColour OBSTACLE_COLOUR{118, 108, 92};
inline constexpr MapColour BACKGROUND_COLOUR{16, 16, 22};

} // namespace app
