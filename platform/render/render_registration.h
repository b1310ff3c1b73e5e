#pragma once

namespace platform {

class TypeRegistry;

// Registers the drawing components (MeshRenderer, Light, Camera, Outline, ...).
void RegisterRenderTypes(TypeRegistry& registry);

} // namespace platform
