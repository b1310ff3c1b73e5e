#include "platform/render/line_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

#include <cassert>

namespace platform {

void LineRenderer::SetPositionCount(int count) {
    const std::size_t n = static_cast<std::size_t>(std::max(count, MIN_POSITIONS));
    points.resize(n, points.back());
}

Vec3 LineRenderer::GetPosition(int index) const {
    assert(index >= 0 && index < positionCount() && "line point out of range");
    if (index < 0 || index >= positionCount()) return Vec3{0, 0, 0};
    return points[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
    assert(index >= 0 && index < positionCount() && "line point out of range");
    if (index < 0 || index >= positionCount()) return;
    points[static_cast<std::size_t>(index)] = position;
}

void LineRenderer::SetPositions(std::vector<Vec3> newPositions) {
    if (newPositions.size() < static_cast<std::size_t>(MIN_POSITIONS)) {
        world().log.Warning("LineRenderer on \"" + gameObject().name() + "\" needs at least two positions; padded");
        const Vec3 last = newPositions.empty() ? Vec3{0, 0, 0} : newPositions.back();
        newPositions.resize(MIN_POSITIONS, last);
    }
    points = std::move(newPositions);
}

Vec3 LineRenderer::WorldPosition(int index) const {
    const Vec3 p = GetPosition(index);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

float LineRenderer::Length() const {
    float total = 0;
    for (int i = 1; i < positionCount(); ++i)
        total += glm::distance(WorldPosition(i - 1), WorldPosition(i));
    return total;
}

} // namespace platform
