#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

#include <vector>

namespace platform {

// A strip of connected segments drawn with a fixed width and colour (a laser sight, a wire, a
// tracer). It always has at least two points; with useWorldSpace they are world positions,
// otherwise they are in the object's local space and move with it. Metres.
class LineRenderer : public Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    static constexpr int MIN_POSITIONS = 2;

    float width = 0.05f; // m
    Color color{1, 1, 1, 1};
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(points.size()); }
    // Grows with copies of the last point, or shrinks from the end; never below two points.
    void SetPositionCount(int count);
    Vec3 GetPosition(int index) const;
    void SetPosition(int index, const Vec3& position);
    const std::vector<Vec3>& positions() const { return points; }
    // Fewer than two points log a warning and are padded with the last one (or the origin).
    void SetPositions(std::vector<Vec3> newPositions);
    // A point in world space, whatever useWorldSpace says.
    Vec3 WorldPosition(int index) const;
    // Sum of the segment lengths in world space.
    float Length() const;

private:
    std::vector<Vec3> points{Vec3{0, 0, 0}, Vec3{0, 0, 1}};
};

} // namespace platform
