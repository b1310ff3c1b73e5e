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

// The procedural meshes every scene can name: "box" (1 m cube), "plane" (10 m square, +Y up),
// "quad" (1 m square facing -Z), "sphere" (0.5 m radius), "cylinder" and "capsule" (2 m tall,
// 0.5 m radius, along Y) and "cone" (1 m tall, 0.5 m base radius). Null for other names.
std::shared_ptr<const Mesh> MakeProceduralMesh(std::string_view name);

// Registers the "mesh" asset kind: the procedural meshes by name.
void RegisterMeshAssets(AssetCatalog& catalog);

} // namespace platform
