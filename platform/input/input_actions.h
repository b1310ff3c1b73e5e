#pragma once

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace platform {

// The player's input actions for this frame, written by a front end (desktop devices or the
// runner's script) and read by the first-person controller: move (strafe, forward, each
// -1..1), look (a pitch/yaw to point at, or deltas), sprint, crouch, jump. A move given with a
// duration holds for that many unscaled seconds.
class InputActions : public WorldService {
public:
    explicit InputActions(World& w) : world(w) {}

    // The controller announces itself; the runner refuses controller verbs without one.
    void SetController(Component* controller) { activeController = controller; }
    bool HasController() const { return static_cast<bool>(activeController); }
    Component* controller() const { return activeController.Get(); }

    // Absolute view direction in degrees (runner "look").
    void SetLook(float pitch, float yaw) {
        lookTarget = {pitch, yaw};
        hasLookTarget = true;
    }
    // Relative look in degrees this frame (mouse or touch).
    void AddLookDelta(Vec2 delta) { lookDelta += delta; }
    void SetMove(Vec2 axes, float seconds, bool sprinting) {
        move = axes;
        moveRemaining = seconds;
        sprint = sprinting;
        moveHeld = seconds <= 0;
    }
    // Held movement (keyboard, joystick): stays until changed.
    void SetMoveHeld(Vec2 axes, bool sprinting) {
        move = axes;
        sprint = sprinting;
        moveHeld = true;
    }
    void SetJump(bool value) { jump = value; }
    void SetCrouch(bool value) { crouch = value; }

    Vec2 moveAxes() const { return (moveHeld || moveRemaining > 0) ? move : Vec2{0, 0}; }
    bool sprinting() const { return sprint && (moveHeld || moveRemaining > 0); }
    bool crouching() const { return crouch; }
    // Jump is consumed by the controller that acts on it.
    bool ConsumeJump() {
        bool j = jump;
        jump = false;
        return j;
    }
    bool ConsumeLookTarget(Vec2& pitchYaw) {
        if (!hasLookTarget) return false;
        pitchYaw = lookTarget;
        hasLookTarget = false;
        return true;
    }
    Vec2 ConsumeLookDelta() {
        Vec2 d = lookDelta;
        lookDelta = {0, 0};
        return d;
    }

    void AfterLateUpdate() override {
        if (!moveHeld && moveRemaining > 0) {
            moveRemaining -= world.time().unscaledDeltaTime();
            if (moveRemaining < 0) moveRemaining = 0;
        }
    }

private:
    World& world;
    Ref<Component> activeController;
    Vec2 lookTarget{0, 0};
    bool hasLookTarget = false;
    Vec2 lookDelta{0, 0};
    Vec2 move{0, 0};
    float moveRemaining = 0;
    bool moveHeld = false;
    bool sprint = false;
    bool crouch = false;
    bool jump = false;
};

} // namespace platform
