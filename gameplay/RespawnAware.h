#pragma once

namespace game {

// A part of the player that holds something a new day must let go of (goods in the paws, a
// hiding place). The interaction sits above the gameplay: its player detector implements this,
// and the gameplay controller finds it on the player object at start and calls it, synchronously,
// when it puts the player back at the start point.
class RespawnAware {
public:
    virtual void ResetInteractionStateForRespawn() = 0;

protected:
    ~RespawnAware() = default;
};

} // namespace game
