#pragma once

namespace platform {

class AssetCatalog;
class TypeRegistry;

// Registers Canvas, RectTransform, Text, Image, Button, ButtonKey, HoldButton, Slider, Toggle,
// Dropdown and CanvasGroup, with their fields and operations, so scene files and the runner
// reach them by name. Safe to call more than once.
void RegisterUiTypes(TypeRegistry& registry);

// Adds the "sprite" asset kind (sprites.json in the assets folder) to a world's catalog.
void RegisterUiAssets(AssetCatalog& catalog);

} // namespace platform
