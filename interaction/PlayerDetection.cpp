#include "interaction/PlayerDetection.h"

namespace game {

void PlayerDetection::ResetInteractionStateForRespawn() {
    // Held item, hiding spot, outline and buttons are cleared here once they exist.
}

} // namespace game
