#pragma once

#include "platform/audio/audio_backend.h"

namespace platform {

// How loud a positioned sound is at a distance from the listener: full up to minDistance,
// then falling linearly to silence at maxDistance, or as minDistance / distance (inverse,
// cut to silence past maxDistance). Metres.
struct AudioRolloff {
    enum class Mode { Linear, Inverse };
    Mode mode = Mode::Inverse;
    float minDistance = 1;
    float maxDistance = 30;

    // Gain 0..1 at a distance.
    float Gain(float distance) const;
};

// Gain (0..1) and left/right levels (0..1 each) of one voice, from its source's volume and
// place, the listener's pose and the global volume. spatialBlend mixes the flat sound (0) with
// the positioned one (1); only the positioned part fades with distance and walls.
struct VoiceMix {
    float gain = 1;
    float left = 1;
    float right = 1;
};
VoiceMix MixVoice(const VoiceParams& params, float listenerVolume, const Vec3& listenerPosition,
                  const Vec3& listenerRight, const AudioRolloff& rolloff);

} // namespace platform
