/*
 * Builds simple shapes in memory and offers them to the asset catalog by name. Flat shapes are
 * assembled from AddQuad, while round ones are a profile of (radius, y) points that Lathe spins
 * around Y. MakeProceduralMesh picks the recipe for a name and returns a fresh immutable mesh, and
 * the catalog's loader callback turns its null result into an error message.
 */
#include "platform/core/mesh.h"

#include "platform/core/assets.h"

#include <cmath>

namespace platform {

namespace {

constexpr float PI = 3.14159265358979f;

void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    // Taken before the corners are appended, so the indices point at this quad's own vertices. The
    // second quad of a mesh has base 4 and adds triangles 4,5,6 and 4,6,7, which means the corners
    // must be given in order around the edge.
    auto base = static_cast<std::uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), {n, n, n, n});
    m.uvs.insert(m.uvs.end(), {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Each face brings its own four corners, 24 vertices in all instead of 8, because a shared corner
// could hold only one normal and the edges would shade as if rounded.
Mesh Box() {
    Mesh m;
    const float h = 0.5f;
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    AddQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    AddQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    AddQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    AddQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return m;
}

Mesh Plane(float size) {
    Mesh m;
    float h = size / 2;
    AddQuad(m, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0});
    return m;
}

// A surface of revolution around Y from a profile of (radius, y) points.
Mesh Lathe(const std::vector<Vec2>& profile, int segments) {
    // Needs at least two profile points and a positive segment count, since both are divisors
    // below. The profile must run from bottom to top for the normals to point outwards: a step
    // straight up, (0, 1), gives the normal (1, 0).
    Mesh m;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        // Each ring repeats its first position at the end, so the seam has one vertex with u = 0
        // and another with u = 1. Sharing one would squeeze the whole texture backwards into the
        // last segment.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * PI * static_cast<float>(s) / static_cast<float>(segments);
            Vec3 p{profile[i].x * std::sin(a), profile[i].y, profile[i].x * std::cos(a)};
            m.positions.push_back(p);
            // Normal from the profile's slope.
            Vec2 prev = profile[i == 0 ? 0 : i - 1], next = profile[i + 1 < profile.size() ? i + 1 : i];
            Vec2 t = next - prev;
            // The neighbours' difference is turned a quarter turn to get the normal. If they
            // coincide there is no slope, and a sideways normal avoids normalising a zero vector.
            Vec2 n2 = glm::length(t) > 0 ? glm::normalize(Vec2{t.y, -t.x}) : Vec2{1, 0};
            m.normals.push_back(glm::normalize(Vec3{n2.x * std::sin(a), n2.y, n2.x * std::cos(a)} + Vec3{0, 1e-6f, 0}));
            m.uvs.push_back({static_cast<float>(s) / static_cast<float>(segments),
                             static_cast<float>(i) / static_cast<float>(profile.size() - 1)});
        }
    }
    auto ring = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t i = 0; i + 1 < profile.size(); ++i) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // a and b lie on one ring, c and d on the next. With 16 segments a ring holds 17
            // vertices, so i = 1, s = 2 gives a 19, b 20, c 36, d 37.
            std::uint32_t a = i * ring + s, b = a + 1, c = a + ring, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    }
    return m;
}

// A quarter circle of steps + 1 points. Both halves run upwards, the bottom one from pole to
// equator and the top one from equator to pole, so they can be joined into one Lathe profile.
std::vector<Vec2> Hemisphere(float radius, float centreY, bool top, int steps) {
    std::vector<Vec2> p;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps) * (PI / 2);
        if (top)
            p.push_back({radius * std::cos(t), centreY + radius * std::sin(t)});
        else
            p.push_back({radius * std::sin(t), centreY - radius * std::cos(t)});
    }
    return p;
}

} // namespace

std::shared_ptr<const Mesh> MakeProceduralMesh(std::string_view name) {
    Mesh m;
    if (name == "box") {
        m = Box();
    } else if (name == "plane") {
        m = Plane(10);
    } else if (name == "quad") {
        AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    } else if (name == "sphere") {
        std::vector<Vec2> prof = Hemisphere(0.5f, 0, false, 8);
        auto top = Hemisphere(0.5f, 0, true, 8);
        // Skips the top half's first point, which repeats the equator that ends the bottom half: 9
        // + 8 = 17 points.
        prof.insert(prof.end(), top.begin() + 1, top.end());
        m = Lathe(prof, 16);
    } else if (name == "cylinder") {
        // Rim points are doubled to keep the edge sharp. Lathe takes slopes from the neighbours,
        // so the first copy gets the cap's normal and the second the wall's.
        m = Lathe({{0, -1}, {0.5f, -1}, {0.5f, -1}, {0.5f, 1}, {0.5f, 1}, {0, 1}}, 16);
    } else if (name == "capsule") {
        std::vector<Vec2> prof = Hemisphere(0.5f, -0.5f, false, 6);
        auto top = Hemisphere(0.5f, 0.5f, true, 6);
        // Nothing is skipped here: the two equators are 1 m apart in y, and the gap between them
        // forms the straight wall.
        prof.insert(prof.end(), top.begin(), top.end());
        m = Lathe(prof, 16);
    } else if (name == "cone") {
        m = Lathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, 16);
    } else {
        return nullptr;
    }
    m.name = std::string(name);
    return std::make_shared<const Mesh>(std::move(m));
}

void RegisterMeshAssets(AssetCatalog& catalog) {
    // The mesh leaves as a pointer to const void, and the mesh codec casts it back without a
    // check, so this kind must supply nothing but Mesh objects.
    catalog.RegisterKind(
        "mesh", [](std::string_view name, const AssetCatalog&, std::string& error) -> std::shared_ptr<const void> {
            auto mesh = MakeProceduralMesh(name);
            if (!mesh) error = "unknown mesh \"" + std::string(name) + "\"";
            return mesh;
        });
}

} // namespace platform
