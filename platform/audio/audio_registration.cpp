/*
 * Makes the audio components and clip assets reachable by name. The strings given here are the
 * names used for lookup, so renaming one breaks whatever refers to it.
 */
#include "platform/audio/audio_registration.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/assets.h"
#include "platform/core/reflection.h"

namespace platform {

void RegisterAudioTypes(TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<AudioSource>()) return;

    using OneShot = void (AudioSource::*)(const std::shared_ptr<const AudioClip>&);
    // PlayOneShot is overloaded, so the cast below picks the form that takes just a clip, at full
    // volume scale.
    registry.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("pitch", &AudioSource::pitch)
        .Field("mute", &AudioSource::mute)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("PlayOneShot", static_cast<OneShot>(&AudioSource::PlayOneShot));

    registry.Register<AudioListener>("AudioListener");
}

void RegisterAudioAssets(AssetCatalog& catalog) {
    // The lambda captures nothing and works on the catalog handed to it. The shared_ptr<const
    // void> hides the type but still destroys the object as an AudioClip.
    catalog.RegisterKind(
        "clip", [](std::string_view name, const AssetCatalog& c, std::string& error) -> std::shared_ptr<const void> {
            return AudioClip::Load(c, name, error);
        });
}

} // namespace platform
