/*
 * Filters the lights that can shine, ranks them for the viewer and copies the best ones to the
 * caller's list. The candidate list is a member so that its memory is reused from call to call.
 */
#include "platform/render/gl/light_selection.h"

#include "platform/core/game_object.h"
#include "platform/render/light.h"

#include <algorithm>
#include <tuple>

namespace platform {

void LightSelection::Select(const std::vector<Light*>& lights, const Vec3& viewer, std::size_t maxLights,
                            std::vector<Light*>& out) {
    candidates.clear();
    for (Light* l : lights) {
        // Written as a negation so that a NaN intensity is dropped too.
        if (!l || !l->isActiveAndEnabled() || !(l->intensity > 0)) continue;
        float d = glm::distance(l->transform().position(), viewer);
        // A light 12 m away with a range of 10 m has a reach of 2.
        candidates.push_back(Candidate{l, l->type == LightType::Directional,
                                       std::max(0.0f, d - std::max(l->range, 0.0f)), d, candidates.size()});
    }
    // std::sort with the original order as the last key: stable without stable_sort's buffer.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        // Directional lights compare as zero in both distances, which leaves their given order to
        // decide.
        return std::tuple{!a.directional, a.directional ? 0.0f : a.reach, a.directional ? 0.0f : a.distance, a.order} <
               std::tuple{!b.directional, b.directional ? 0.0f : b.reach, b.directional ? 0.0f : b.distance, b.order};
    });
    out.clear();
    for (std::size_t i = 0; i < candidates.size() && i < maxLights; ++i)
        out.push_back(candidates[i].light);
}

} // namespace platform
