#pragma once

namespace platform {

class TypeRegistry;

// Registers LineRenderer and ParticleBurst with their fields for scene and template files. Safe to
// call more than once.
void RegisterEffectTypes(TypeRegistry& registry);

} // namespace platform
