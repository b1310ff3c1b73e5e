#pragma once

#include "platform/core/math.h"
#include "platform/core/reflection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AssetCatalog;

// Triangle mesh data in the object's local space (metres): positions, normals, texture
// coordinates and a triangle list. Used for drawing and for static mesh colliders.
struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
};
template <> struct AssetKind<Mesh> { static constexpr const char* kind = "mesh"; };

// Mesh fields accept the procedural names as they are ("box") as well as "mesh:Name".
template <> struct Codec<std::shared_ptr<const Mesh>> {
    static ValueResult Read(const Json& j, std::shared_ptr<const Mesh>& v, const RefResolver& r) {
        std::shared_ptr<const void> p;
        if (j.is_string() && j.get<std::string>().find(':') == std::string::npos) {
            auto res = r.ResolveAsset("mesh", j.get<std::string>());
            if (!res.found)
                return MakeError(res.error.empty() ? "unknown mesh \"" + j.get<std::string>() + "\"" : res.error);
            v = std::static_pointer_cast<const Mesh>(res.asset);
            return {};
        }
        if (auto err = detail::ReadAsset(j, "mesh", r, p)) return err;
        v = std::static_pointer_cast<const Mesh>(p);
        return {};
    }
    static Json Write(const std::shared_ptr<const Mesh>& v) { return v ? Json(v->name) : Json(nullptr); }
    static std::string TypeName() { return "mesh"; }
};

// The procedural meshes every scene can name: "box" (1 m cube), "plane" (10 m square, +Y up),
// "quad" (1 m square facing -Z), "sphere" (0.5 m radius), "cylinder" and "capsule" (2 m tall,
// 0.5 m radius, along Y) and "cone" (1 m tall, 0.5 m base radius). Null for other names.
std::shared_ptr<const Mesh> MakeProceduralMesh(std::string_view name);

// Registers the "mesh" asset kind: the procedural meshes by name.
void RegisterMeshAssets(AssetCatalog& catalog);

} // namespace platform
