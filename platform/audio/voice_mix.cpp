/*
 * Works out how loud a voice is and how it splits between left and right. MixVoice takes the
 * distance gain from Gain, then applies obstruction, blend and volumes.
 */
#include "platform/audio/voice_mix.h"

#include <algorithm>

namespace platform {

float AudioRolloff::Gain(float distance) const {
    float lo = std::max(0.0f, minDistance);
    float hi = std::max(lo, maxDistance);
    // The negation also sends a NaN distance to full gain. With the default rolloff, distance 4
    // gives 1 / 4 = 0.25.
    if (!(distance > lo)) return 1;
    if (distance >= hi) return 0;
    if (mode == Mode::Linear) return hi > lo ? 1 - (distance - lo) / (hi - lo) : 0;
    return lo > 0 ? lo / distance : 0;
}

VoiceMix MixVoice(const VoiceParams& params, float listenerVolume, const Vec3& listenerPosition,
                  const Vec3& listenerRight, const AudioRolloff& rolloff) {
    float blend = std::clamp(params.spatialBlend, 0.0f, 1.0f);
    Vec3 offset = params.position - listenerPosition;
    float distance = glm::length(offset);
    float attenuation = rolloff.Gain(distance) * (1 - std::clamp(params.obstruction, 0.0f, 1.0f));
    float pan = 0; // -1 left .. 1 right
    if (distance > 1e-4f && glm::length(listenerRight) > 1e-4f)
        pan = std::clamp(glm::dot(offset / distance, glm::normalize(listenerRight)), -1.0f, 1.0f);
    pan *= blend;
    VoiceMix mix;
    mix.gain = std::clamp(params.volume, 0.0f, 1.0f) * std::clamp(listenerVolume, 0.0f, 1.0f) *
               (1 - blend + blend * attenuation);
    // Panning only lowers the far side: pan 0.5 gives left 0.5 and right 1, while a centred voice
    // keeps both at 1.
    mix.left = std::min(1.0f, 1 - pan);
    mix.right = std::min(1.0f, 1 + pan);
    return mix;
}

} // namespace platform
