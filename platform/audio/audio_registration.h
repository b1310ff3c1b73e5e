#pragma once

namespace platform {

class AssetCatalog;
class TypeRegistry;

// Registers AudioSource (fields and Play, Stop, Pause, UnPause, PlayOneShot) and
// AudioListener. Safe to call more than once.
void RegisterAudioTypes(TypeRegistry& registry);

// Adds the "clip" asset kind (sounds/<Name>.sound.json in the assets folder) to a catalog.
void RegisterAudioAssets(AssetCatalog& catalog);

} // namespace platform
