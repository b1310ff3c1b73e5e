#pragma once

namespace platform {

class TypeRegistry;

// Registers MeshRenderer, Light, Camera, Outline, LineRenderer and ParticleBurst, with their fields and operations, so
// scene files and the runner reach them by name. Safe to call more than once.
void RegisterRenderTypes(TypeRegistry& registry);

} // namespace platform
