/*
 * Enters AudioListener in the type registry without fields or methods.
 */
#include "platform/audio/audio_listener.h"

#include "platform/core/reflection.h"

namespace platform {

void AudioListener::Describe(TypeRegistry& registry) {
    registry.Register<AudioListener>("AudioListener");
}

} // namespace platform
