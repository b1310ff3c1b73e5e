#pragma once

namespace platform {

class AssetCatalog;
class TypeRegistry;

// Registers AudioSource and AudioListener, with their fields and operations, so scene files and the runner
// reach them by name. Safe to call more than once.
void RegisterAudioTypes(TypeRegistry& registry);

// Adds the "clip" asset kind (sounds/<Name>.sound.json in the assets folder) to a catalog.
void RegisterAudioAssets(AssetCatalog& catalog);

} // namespace platform
