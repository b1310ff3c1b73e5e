#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <string>

namespace platform {
class AudioSource;
class Collider;
} // namespace platform

namespace game {

// A trigger volume that makes a noise when the player walks into it (a creaking floorboard, a
// rattling shelf) and alerts Zadizu, who then runs to the player. The entering collider itself
// must carry playerTag. With triggerOnlyOnce it fires on the first entry only.
class NoiseTrigger : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    std::string playerTag = "Player";
    platform::Ref<platform::AudioSource> soundSource;
    bool triggerOnlyOnce = false;
    bool hasTriggered = false;

    void OnTriggerEnter(platform::Collider& other) override;
};

} // namespace game
