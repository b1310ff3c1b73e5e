#include "interaction/InteractionTypes.h"

#include "interaction/PlayerDetection.h"
#include "platform/core/reflection.h"

namespace game {

void RegisterInteractionTypes(platform::TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<PlayerDetection>()) return;
    registry.Register<PlayerDetection>("PlayerDetection")
        .Method("ResetInteractionStateForRespawn", &PlayerDetection::ResetInteractionStateForRespawn);
}

} // namespace game
