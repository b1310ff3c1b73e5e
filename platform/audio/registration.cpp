/*
 * Hooks audio into the engine's registries: each component describes itself to the type registry,
 * and the asset catalog gets a loader for clips.
 */
#include "platform/audio/registration.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/assets.h"
#include "platform/core/reflection.h"

namespace platform {

void RegisterAudioTypes(TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<AudioSource>()) return;
    AudioSource::Describe(registry);
    AudioListener::Describe(registry);
}

void RegisterAudioAssets(AssetCatalog& catalog) {
    // A failed load passes on null, with the reason in error.
    catalog.RegisterKind(
        "clip", [](std::string_view name, const AssetCatalog& c, std::string& error) -> std::shared_ptr<const void> {
            return AudioClip::Load(c, name, error);
        });
}

} // namespace platform
