#pragma once

#include "platform/core/math.h"

#include <cstddef>
#include <vector>

namespace platform {

class Light;

// Picks the lights a frame is shaded with when there are more than the shader takes: every
// directional light first (in the given order), then point and spot lights by how far the
// viewer is from their reach (distance minus range, so a light whose range holds the viewer
// counts as distance 0), nearer first, ties by distance to the light. Lights that are
// disabled, on inactive objects or without intensity are left out. Allocation-free once out
// has grown.
class LightSelection {
public:
    void Select(const std::vector<Light*>& lights, const Vec3& viewer, std::size_t maxLights, std::vector<Light*>& out);

private:
    struct Candidate {
        Light* light;
        bool directional;
        float reach;    // m from the viewer to the edge of the light's range (0 inside)
        float distance; // m from the viewer to the light
        std::size_t order;
    };
    std::vector<Candidate> candidates;
};

} // namespace platform
