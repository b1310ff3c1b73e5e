#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class AudioSource;
class Text;
} // namespace platform

namespace game {

// The wallet of gems collected in gameplay, reached through Instance(world) and saved under "Gems"
// (apart from the character shop's wallet and from the gameplay controller's per-scene count).
// Every gain plays the pickup sound from its start and is written to disk at once.
class GemsManager : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    // The world's GemsManager (the last one woken), or null.
    static GemsManager* Instance(platform::World& world);

    int gems = 0;
    platform::Ref<platform::Text> GemsCounter;
    platform::Ref<platform::AudioSource> GemsSound;

    void Awake() override;
    void Start() override;

    void AddGems(int amount);
    void UpdateGemsUI();

private:
    void LoadGems();
    bool loaded = false;
};

} // namespace game
