#include "platform/navigation/nav_floor_plan.h"

#include "platform/navigation/nav_frame.h"
#include "platform/navigation/nav_mesh.h"

#include <DetourNavMesh.h>

namespace platform {

std::vector<std::vector<glm::vec3>> NavFloorPolygons(NavMesh& mesh) {
    std::vector<std::vector<glm::vec3>> out;
    const dtNavMesh* detour = mesh.DetourNavMesh();
    if (!detour) return out;
    for (int i = 0; i < detour->getMaxTiles(); ++i) {
        const dtMeshTile* tile = detour->getTile(i);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            auto& corners = out.emplace_back();
            for (int v = 0; v < poly.vertCount; ++v)
                corners.push_back(nav_frame::ToGame(&tile->verts[poly.verts[v] * 3]));
        }
    }
    return out;
}

} // namespace platform
