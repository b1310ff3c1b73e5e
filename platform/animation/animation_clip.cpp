/*
 * Evaluates keyframe curves at a given time and works out how long a clip lasts.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>

namespace platform {

Vec3 AnimationCurve::Sample(float t) const {
    if (keys.empty()) return {0, 0, 0};
    if (t <= keys.front().t) return keys.front().value;
    if (t >= keys.back().t) return keys.back().value;
    // Relies on keys sorted by t; the early returns leave both neighbours present. Keys at 0 and 2
    // sampled at 0.5 give u = 0.25.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationKey& k) { return v < k.t; });
    const AnimationKey& b = *it;
    const AnimationKey& a = *(it - 1);
    float span = b.t - a.t;
    float u = span > 0 ? (t - a.t) / span : 1.0f;
    return a.value + (b.value - a.value) * u;
}

float AnimationClip::Length() const {
    if (length > 0) return length;
    float end = 0;
    for (const auto& c : curves)
        if (!c.keys.empty()) end = std::max(end, c.keys.back().t);
    return end;
}

} // namespace platform
