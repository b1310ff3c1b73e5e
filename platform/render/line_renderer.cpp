/*
 * Edits, converts and measures a line's points. The default points and both resizing setters keep
 * at least two entries, so the last point can be read without an empty check. WorldPosition builds
 * on GetPosition, and Length on WorldPosition, so both follow the useWorldSpace setting.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

#include <cassert>

namespace platform {

void LineRenderer::SetPositionCount(int count) {
    // The minimum is applied before the cast, because a negative count would otherwise become a
    // huge unsigned size.
    const std::size_t n = static_cast<std::size_t>(std::max(count, MIN_POSITIONS));
    points.resize(n, points.back());
}

Vec3 LineRenderer::GetPosition(int index) const {
    assert(index >= 0 && index < positionCount() && "line point out of range");
    // With asserts compiled out, a bad index reads as the origin, and SetPosition ignores it.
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
        // A single point is doubled, giving one segment of zero length.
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
    // Starts at 1 so that each point has a predecessor; world points at z 0, 1 and 3 give 1 + 2 =
    // 3.
    for (int i = 1; i < positionCount(); ++i)
        total += glm::distance(WorldPosition(i - 1), WorldPosition(i));
    return total;
}

void LineRenderer::Describe(TypeRegistry& registry) {
    using L = LineRenderer;
    // Positions and their count go through the setters, so values from scene data get the same
    // two-point minimum.
    registry.Register<L>("LineRenderer")
        .Property<std::vector<Vec3>>(
            "positions", [](const L& l) { return l.positions(); },
            [](L& l, std::vector<Vec3> v) { l.SetPositions(std::move(v)); })
        .Property<int>(
            "positionCount", [](const L& l) { return l.positionCount(); }, [](L& l, int n) { l.SetPositionCount(n); })
        .Field("width", &L::width)
        .Field("color", &L::color)
        .Field("useWorldSpace", &L::useWorldSpace)
        .Property<bool>(
            "enabled", [](const L& l) { return l.enabled(); }, [](L& l, bool v) { l.SetEnabled(v); });
}

} // namespace platform
