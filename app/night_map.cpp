#include "app/night_map.h"

#include "app/engine.h"
#include "app/runner.h"
#include "platform/core/asset_root.h"
#include "platform/core/json_input.h"
#include "platform/navigation/nav_floor_plan.h"
#include "platform/navigation/navigation_system.h"
#include "platform/render/gl/png_writer.h"
#include "platform/scene/scene_description.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string_view>

namespace app {

namespace {

// A number of the line, or the fallback when it is missing or not a number.
double NumberOr(const nlohmann::json& line, const char* key, double fallback) {
    auto it = line.find(key);
    return it != line.end() && it->is_number() && std::isfinite(it->get<double>()) ? it->get<double>() : fallback;
}

bool ReadFloor(const nlohmann::json& j, glm::vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

// An RGBA picture that blends shapes in, given in pixels (x right, y down).
class Canvas {
public:
    Canvas(int w, int h, MapColour fill) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4) {
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = fill.r, rgba[i + 1] = fill.g, rgba[i + 2] = fill.b, rgba[i + 3] = 255;
        }
    }

    void Blend(int x, int y, MapColour c, float alpha = 1) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        auto* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        auto mix = [alpha](std::uint8_t to, std::uint8_t from) {
            return static_cast<std::uint8_t>(std::lround(from + (to - from) * alpha));
        };
        p[0] = mix(c.r, p[0]), p[1] = mix(c.g, p[1]), p[2] = mix(c.b, p[2]);
    }

    // Even-odd fill, sampled at pixel centres.
    void FillPolygon(const std::vector<glm::vec2>& pts, MapColour c, float alpha = 1) {
        if (pts.size() < 3) return;
        float top = pts[0].y, bottom = pts[0].y;
        for (auto& p : pts)
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        std::vector<float> xs;
        for (int y = std::max(0, static_cast<int>(std::floor(top)));
             y <= std::min(height - 1, static_cast<int>(bottom)); ++y) {
            const float cy = y + 0.5f;
            xs.clear();
            for (std::size_t i = 0; i < pts.size(); ++i) {
                const glm::vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
                if ((a.y <= cy) != (b.y <= cy)) xs.push_back(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(xs.begin(), xs.end());
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
                for (int x = static_cast<int>(std::ceil(xs[i] - 0.5f));
                     x <= static_cast<int>(std::floor(xs[i + 1] - 0.5f)); ++x)
                    Blend(x, y, c, alpha);
        }
    }

    void Disc(glm::vec2 at, float radius, MapColour c, float alpha = 1) {
        for (int y = static_cast<int>(std::floor(at.y - radius)); y <= static_cast<int>(std::ceil(at.y + radius)); ++y)
            for (int x = static_cast<int>(std::floor(at.x - radius)); x <= static_cast<int>(std::ceil(at.x + radius));
                 ++x)
                if (glm::length(glm::vec2{x + 0.5f, y + 0.5f} - at) <= radius) Blend(x, y, c, alpha);
    }

    void Ring(glm::vec2 at, float radius, float thickness, MapColour c) {
        const float outer = radius + thickness / 2, inner = radius - thickness / 2;
        for (int y = static_cast<int>(std::floor(at.y - outer)); y <= static_cast<int>(std::ceil(at.y + outer)); ++y)
            for (int x = static_cast<int>(std::floor(at.x - outer)); x <= static_cast<int>(std::ceil(at.x + outer));
                 ++x) {
                const float d = glm::length(glm::vec2{x + 0.5f, y + 0.5f} - at);
                if (d <= outer && d >= inner) Blend(x, y, c);
            }
    }

    void Line(glm::vec2 a, glm::vec2 b, float thickness, MapColour c) {
        const float length = glm::length(b - a);
        const int steps = std::max(1, static_cast<int>(std::ceil(length * 2)));
        // Stamped square by square: the pixels of one stroke are drawn once, so alpha stays even.
        const int r = static_cast<int>(std::ceil(thickness / 2 - 0.5f));
        int lastX = INT32_MIN, lastY = INT32_MIN;
        for (int i = 0; i <= steps; ++i) {
            const glm::vec2 p = a + (b - a) * (static_cast<float>(i) / steps);
            const int px = static_cast<int>(std::floor(p.x)), py = static_cast<int>(std::floor(p.y));
            if (px == lastX && py == lastY) continue;
            lastX = px, lastY = py;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    Blend(px + dx, py + dy, c);
        }
    }

    // Digits, capitals, "." and "m" in a 3x5 pixel font, scaled; the top left corner at `at`.
    void Label(glm::vec2 at, const std::string& text, int scale, MapColour c) {
        static const char* DIGITS[] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                       "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                       "111101111101111", "111101111001111"};
        static const char* LETTERS[] = {"010101111101101", "110101110101110", "011100100100011", "110101101101110",
                                        "111100110100111", "111100110100100", "011100101101011", "101101111101101",
                                        "111010010010111", "001001001101010", "101101110101101", "100100100100111",
                                        "101111111101101", "110101101101101", "010101101101010", "110101110100100",
                                        "010101101110011", "110101110101101", "011100010001110", "111010010010010",
                                        "101101101101111", "101101101101010", "101101111111101", "101101010101101",
                                        "101101010010010", "111001010100111"};
        int x = static_cast<int>(at.x);
        for (char ch : text) {
            const char* glyph = nullptr;
            if (ch >= '0' && ch <= '9') glyph = DIGITS[ch - '0'];
            if (ch >= 'A' && ch <= 'Z') glyph = LETTERS[ch - 'A'];
            if (ch == '.') glyph = "000000000000010";
            if (ch == 'm') glyph = "000000111111101";
            if (glyph) {
                for (int gy = 0; gy < 5; ++gy)
                    for (int gx = 0; gx < 3; ++gx)
                        if (glyph[gy * 3 + gx] == '1')
                            for (int sy = 0; sy < scale; ++sy)
                                for (int sx = 0; sx < scale; ++sx)
                                    Blend(x + gx * scale + sx, static_cast<int>(at.y) + gy * scale + sy, c);
            }
            x += 4 * scale;
        }
    }

    int width, height;
    std::vector<std::uint8_t> rgba;
};

} // namespace

MapColour StateColour(const std::string& state) {
    if (state == "Chase") return {255, 60, 60};
    if (state == "SearchHide") return {255, 160, 30};
    if (state == "Attack") return {255, 0, 200};
    if (state == "Dead") return {150, 150, 150};
    return {110, 220, 110}; // Wander
}

namespace {

// The legend under the plan: a swatch and a word for each colour the picture uses.
struct LegendItem {
    MapColour colour;
    const char* word;
};
constexpr int LEGEND_SCALE = 2;                  // font pixels per glyph pixel
constexpr int LEGEND_ROW = 5 * LEGEND_SCALE + 8; // px
constexpr int SWATCH = 10;                       // px

std::vector<LegendItem> LegendItems(bool heat) {
    if (heat) return {{{150, 35, 40}, "CHASED"}, {{255, 240, 170}, "CHASED MOST"}, {CATCH_COLOUR, "CATCH"}};
    return {{PLAYER_COLOUR, "PLAYER"},
            {StateColour("Wander"), "WANDER"},
            {StateColour("Chase"), "CHASE"},
            {StateColour("SearchHide"), "SEARCH"},
            {StateColour("Attack"), "ATTACK"},
            {NOISE_COLOUR, "NOISE"},
            {HIDE_COLOUR, "HIDE"},
            {CATCH_COLOUR, "CATCH"},
            {{90, 200, 160}, "DOOR OPEN"},
            {{170, 110, 60}, "DOOR SHUT"}};
}

// Where each item goes, left to right and wrapping, in a strip `width` wide; rows used.
int LayOutLegend(const std::vector<LegendItem>& items, int width, std::vector<glm::ivec2>* at) {
    int x = 8, row = 0;
    for (const auto& item : items) {
        const int w = SWATCH + 6 + 4 * LEGEND_SCALE * static_cast<int>(std::string_view(item.word).size()) + 14;
        if (x + w > width && x > 8) x = 8, ++row;
        if (at) at->push_back({x, row * LEGEND_ROW});
        x += w;
    }
    return row + 1;
}

} // namespace

bool NightTrace::Read(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot open the file";
        return false;
    }
    std::string line, lastScene;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || !j.contains("ev") || !j["ev"].is_string()) {
            error = file.string() + ":" + std::to_string(number) + ": not a trace line";
            return false;
        }
        const std::string ev = j["ev"].get<std::string>();
        if (ev == "scene" && j.contains("name") && j["name"].is_string()) {
            lastScene = j["name"].get<std::string>();
        } else if (ev == "track") {
            if (scene.empty()) scene = lastScene;
            Sample s;
            s.t = NumberOr(j, "t", 0.0);
            if (j.contains("player")) s.hasPlayer = ReadFloor(j["player"], s.player);
            if (j.contains("zadizu")) s.hasZadizu = ReadFloor(j["zadizu"], s.zadizu);
            if (j.contains("state") && j["state"].is_string()) s.state = j["state"].get<std::string>();
            samples.push_back(s);
        } else if (ev == "catch") {
            Catch c;
            if (j.contains("player") && j.contains("zadizu") && ReadFloor(j["player"], c.player) &&
                ReadFloor(j["zadizu"], c.zadizu)) {
                c.distance = NumberOr(j, "distance", static_cast<double>(glm::length(c.player - c.zadizu)));
                catches.push_back(c);
            }
        } else if (ev == "noise" || ev == "hide") {
            glm::vec2 at;
            if (j.contains("at") && ReadFloor(j["at"], at)) (ev == "noise" ? noises : hides).push_back(at);
        } else if (ev == "door") {
            Door d;
            if (j.contains("at") && ReadFloor(j["at"], d.at)) {
                d.open = j.contains("open") && j["open"].is_boolean() && j["open"].get<bool>();
                doors.push_back(d);
            }
        }
    }
    if (samples.empty()) {
        error = file.string() + ": no \"track\" lines (write the trace with --track)";
        return false;
    }
    return true;
}

bool NightMap::LoadLevel(const std::filesystem::path& sceneFile, std::string& error) {
    platform::World world;
    world.log.SetConsole(false);
    EngineOptions engine;
    engine.consoleLog = false;
    engine.logFile = false;
    if (!SetupWorld(world, engine, error)) return false;
    platform::SceneParser parser(world.types, world.assets, world.layers);
    std::vector<platform::SceneProblem> problems;
    auto scene = parser.ParseScene(sceneFile.string(), problems);
    if (!scene) {
        error = problems.empty() ? sceneFile.string() + ": cannot be read" : problems.front().ToString();
        return false;
    }
    platform::NavGeometry geometry;
    platform::GatherDescribedStaticGeometry(*scene, world.assets, geometry);
    auto prepared = platform::PrepareNavMesh(*scene, world.assets, {});
    if (!prepared || !prepared->mesh) {
        error = sceneFile.string() + ": the level has no navmesh to draw its floor from";
        return false;
    }
    floor.clear();
    obstacles.clear();
    float floorY = INFINITY;
    bool first = true;
    auto grow = [&](glm::vec2 p) {
        min = first ? p : glm::min(min, p);
        max = first ? p : glm::max(max, p);
        first = false;
    };
    for (const auto& poly : platform::NavFloorPolygons(*prepared->mesh)) {
        auto& flat = floor.emplace_back();
        for (const auto& v : poly) {
            flat.push_back({v.x, v.z});
            floorY = std::min(floorY, v.y);
            grow({v.x, v.z});
        }
    }
    // What stands on the floor (shelves, walls, counters): the triangles reaching above knee
    // height, seen from above.
    constexpr float ABOVE_FLOOR = 0.3f; // m
    const auto& vs = geometry.Vertices();
    const auto& is = geometry.Indices();
    for (std::size_t i = 0; i + 2 < is.size(); i += 3) {
        const glm::vec3 a = vs[is[i]], b = vs[is[i + 1]], c = vs[is[i + 2]];
        if (std::max({a.y, b.y, c.y}) < floorY + ABOVE_FLOOR) continue;
        const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        if (std::fabs(area) < 1e-4f) continue; // a wall's side, edge-on from above
        obstacles.push_back({{a.x, a.z}, {b.x, b.z}, {c.x, c.z}});
    }
    if (!geometry.Empty()) { // the colliders reach past the walkable floor (walls, the floor's edge)
        glm::vec3 lo, hi;
        geometry.Bounds(lo, hi);
        grow({lo.x, lo.z});
        grow({hi.x, hi.z});
    }
    min -= glm::vec2(MARGIN);
    max += glm::vec2(MARGIN);
    constexpr int MAX_SIDE = 4096;
    pictureWidth = std::clamp(static_cast<int>(std::ceil((max.x - min.x) * PIXELS_PER_METRE)), 16, MAX_SIDE);
    plan = std::clamp(static_cast<int>(std::ceil((max.y - min.y) * PIXELS_PER_METRE)), 16, MAX_SIDE);
    pictureHeight = plan + LayOutLegend(LegendItems(false), pictureWidth, nullptr) * LEGEND_ROW + 8;
    return true;
}

glm::ivec2 NightMap::ToPixel(glm::vec2 p) const {
    return {static_cast<int>(std::floor((p.x - min.x) * PIXELS_PER_METRE)),
            static_cast<int>(std::floor((max.y - p.y) * PIXELS_PER_METRE))};
}

namespace {
void DrawLegendAt(Canvas& canvas, int top, bool heat) {
    const auto items = LegendItems(heat);
    std::vector<glm::ivec2> at;
    LayOutLegend(items, canvas.width, &at);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const glm::vec2 corner{static_cast<float>(at[i].x), static_cast<float>(top + 6 + at[i].y)};
        canvas.FillPolygon(
            {corner, corner + glm::vec2{SWATCH, 0}, corner + glm::vec2{SWATCH, SWATCH}, corner + glm::vec2{0, SWATCH}},
            items[i].colour);
        canvas.Label(corner + glm::vec2{SWATCH + 6, 0}, items[i].word, LEGEND_SCALE, {200, 200, 210});
    }
}
} // namespace

std::vector<std::uint8_t> NightMap::Draw(const std::vector<NightTrace>& nights, bool heat) const {
    Canvas canvas(pictureWidth, pictureHeight, BACKGROUND_COLOUR);
    auto px = [this](glm::vec2 p) {
        return glm::vec2{(p.x - min.x) * PIXELS_PER_METRE, (max.y - p.y) * PIXELS_PER_METRE};
    };
    auto shape = [&](const std::vector<glm::vec2>& pts) {
        std::vector<glm::vec2> out;
        for (auto p : pts)
            out.push_back(px(p));
        return out;
    };
    for (const auto& poly : floor)
        canvas.FillPolygon(shape(poly), FLOOR_COLOUR);
    for (const auto& tri : obstacles)
        canvas.FillPolygon(shape(tri), OBSTACLE_COLOUR);

    if (heat) {
        // Each chase sample (where she was) and each catch (where the player was, worth ten)
        // spreads over a metre and a half; the sum is coloured from dark red to white.
        std::vector<float> sum(static_cast<std::size_t>(pictureWidth) * pictureHeight, 0.0f);
        const float sigma = 0.75f * PIXELS_PER_METRE;
        auto splat = [&](glm::vec2 at, float weight) {
            const glm::vec2 c = px(at);
            const int r = static_cast<int>(std::ceil(3 * sigma));
            for (int y = static_cast<int>(c.y) - r; y <= static_cast<int>(c.y) + r; ++y)
                for (int x = static_cast<int>(c.x) - r; x <= static_cast<int>(c.x) + r; ++x) {
                    if (x < 0 || y < 0 || x >= pictureWidth || y >= pictureHeight) continue;
                    const float d2 = glm::dot(glm::vec2{x + 0.5f, y + 0.5f} - c, glm::vec2{x + 0.5f, y + 0.5f} - c);
                    sum[static_cast<std::size_t>(y) * pictureWidth + x] += weight * std::exp(-d2 / (2 * sigma * sigma));
                }
        };
        for (const auto& night : nights) {
            for (const auto& s : night.samples)
                if (s.hasZadizu && s.state == "Chase") splat(s.zadizu, 1);
            for (const auto& c : night.catches)
                splat(c.player, 10);
        }
        const float peak = *std::max_element(sum.begin(), sum.end());
        if (peak > 0)
            for (int y = 0; y < plan; ++y)
                for (int x = 0; x < pictureWidth; ++x) {
                    const float v = sum[static_cast<std::size_t>(y) * pictureWidth + x] / peak;
                    if (v < 0.02f) continue;
                    const MapColour c{255, static_cast<std::uint8_t>(255 * std::clamp(v * 2 - 1, 0.0f, 1.0f)),
                                      static_cast<std::uint8_t>(255 * std::clamp(v * 3 - 2, 0.0f, 1.0f))};
                    canvas.Blend(x, y, c, std::clamp(0.25f + v, 0.0f, 0.9f));
                }
        for (const auto& night : nights)
            for (const auto& c : night.catches)
                canvas.Disc(px(c.player), 2, CATCH_COLOUR);
        DrawLegendAt(canvas, plan, true);
        return std::move(canvas.rgba);
    }

    for (const auto& night : nights) {
        for (const auto& d : night.doors)
            canvas.FillPolygon(shape({d.at + glm::vec2{0, 0.35f}, d.at + glm::vec2{0.35f, 0},
                                      d.at - glm::vec2{0, 0.35f}, d.at - glm::vec2{0.35f, 0}}),
                               d.open ? MapColour{90, 200, 160} : MapColour{170, 110, 60});
        // A jump farther than anyone runs between two samples is a respawn: the path breaks there.
        auto walked = [](glm::vec2 a, glm::vec2 b, double seconds) {
            constexpr double FASTEST = 8; // m/s
            return glm::length(b - a) <= std::max(1.0, FASTEST * seconds);
        };
        const NightTrace::Sample* last = nullptr;
        for (const auto& s : night.samples) {
            const double gap = last ? s.t - last->t : 0;
            if (last && last->hasPlayer && s.hasPlayer && walked(last->player, s.player, gap))
                canvas.Line(px(last->player), px(s.player), 2, PLAYER_COLOUR);
            if (last && last->hasZadizu && s.hasZadizu && walked(last->zadizu, s.zadizu, gap))
                canvas.Line(px(last->zadizu), px(s.zadizu), 3, StateColour(s.state));
            last = &s;
        }
        for (auto at : night.noises)
            canvas.Ring(px(at), 6, 2, NOISE_COLOUR);
        for (auto at : night.hides) {
            const glm::vec2 c = px(at);
            canvas.FillPolygon({c + glm::vec2{-5, -5}, c + glm::vec2{5, -5}, c + glm::vec2{5, 5}, c + glm::vec2{-5, 5}},
                               HIDE_COLOUR);
        }
        for (const auto& c : night.catches) {
            canvas.Line(px(c.zadizu), px(c.player), 1, CATCH_COLOUR);
            canvas.Ring(px(c.player), 7, 2, CATCH_COLOUR);
            char text[32];
            std::snprintf(text, sizeof text, "%.1fm", c.distance);
            const float textWidth = 8.0f * static_cast<float>(std::string_view(text).size());
            const glm::vec2 at = px(c.player);
            canvas.Label(at + glm::vec2{at.x + 10 + textWidth < pictureWidth ? 10 : -10 - textWidth, -5}, text, 2,
                         CATCH_COLOUR);
        }
    }
    DrawLegendAt(canvas, plan, false);
    return std::move(canvas.rgba);
}

int RunMap(const std::vector<std::filesystem::path>& traces, const std::filesystem::path& out, bool heat,
           const std::filesystem::path& sceneFile, std::ostream& err) {
    std::vector<NightTrace> nights;
    for (const auto& file : traces) {
        std::string error;
        NightTrace night;
        if (!night.Read(file, error)) {
            err << "zadizu: " << error << "\n";
            return EXIT_BAD_USAGE;
        }
        if (sceneFile.empty() && !nights.empty() && night.scene != nights.front().scene) {
            err << "zadizu: " << file.string() << " is a night in \"" << night.scene << "\", not \""
                << nights.front().scene << "\"; one map shows one level\n";
            return EXIT_BAD_USAGE;
        }
        nights.push_back(std::move(night));
    }
    std::filesystem::path level = sceneFile;
    if (level.empty()) level = platform::FindAssetRoot().root / "scenes" / (nights.front().scene + ".scene.json");
    NightMap map;
    std::string error;
    if (!map.LoadLevel(level, error)) {
        err << "zadizu: " << error << "\n";
        return EXIT_SCENE_NOT_LOADED;
    }
    if (!platform::PngWriter::Save(out.string(), map.Draw(nights, heat), map.width(), map.height(), error)) {
        err << "zadizu: " << error << "\n";
        return EXIT_RUNTIME_FAILURE;
    }
    return EXIT_DONE;
}

} // namespace app
