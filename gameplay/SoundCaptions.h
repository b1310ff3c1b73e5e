#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Text;
} // namespace platform

namespace game {

// Captions for the sounds a player has to react to: her steps, her chase, a noise the player
// made, a door. Each caption names the sound and the side it came from as the player faces
// ("Her steps, behind you"), stays holdSeconds of game time and is dropped earlier when a newer
// one needs its line. Off unless the player switched them on in the settings ("Captions" = 1);
// the setting is read when the gameplay scene starts. Reached through Instance(world).
class SoundCaptions : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    // The world's SoundCaptions (the last one woken), or null.
    static SoundCaptions* Instance(platform::World& world);
    static constexpr std::string_view SETTING_KEY = "Captions";

    platform::Ref<platform::Text> label;
    float holdSeconds = 3.0f; // s of game time
    int maxLines = 3;
    bool captionsOn = false; // from the setting at start

    // A sound worth a caption, heard from `from` (world position). Cheap when captions are off.
    static void Report(platform::World& world, std::string_view what, platform::Vec3 from);
    // Where `from` lies for the player's view: "ahead", "behind you", "to your left", "to your right".
    std::string_view Side(platform::Vec3 from) const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct Line {
        std::string what;
        float until = 0; // game time, s
    };
    void Add(std::string_view what, platform::Vec3 from);
    void Refresh();
    std::vector<Line> lines;
};

} // namespace game
