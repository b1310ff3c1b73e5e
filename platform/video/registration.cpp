#include "platform/video/registration.h"

#include "platform/core/reflection.h"
#include "platform/video/video_player.h"

namespace platform {

void RegisterVideoTypes(TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<VideoPlayer>()) return;
    VideoPlayer::Describe(registry);
}

} // namespace platform
