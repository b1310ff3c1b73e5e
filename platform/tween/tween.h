#pragma once

#include "platform/core/ref.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_callback.h"

#include <cstdint>

namespace platform {

class Object;
class TweenManager;

// Restart: each loop starts again from the start value. Yoyo: every other loop plays back.
enum class LoopType : std::uint8_t { Restart, Yoyo };
// Shortest: each Euler angle turns the short way (at most 180°). Beyond360: the angles are
// tweened exactly as given, so (0, 180, 0) turns a half turn and 720 two full turns.
enum class RotateMode : std::uint8_t { Shortest, Beyond360 };

inline constexpr int LOOP_ENDLESS = -1;

// A handle to a running tween (or sequence, or delayed call) of a TweenManager. Handles are
// weak: once the tween has completed or been killed, IsActive() is false and every call is
// ignored, so a component may keep one in a field without tracking its end. The setters are
// meant for the moment of creation, before the tween's first step.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    Tween& SetEase(Ease ease);
    // loops: a count (1 = play once), or LOOP_ENDLESS.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds before the tween starts (it reads its start value then).
    Tween& SetDelay(float seconds);
    // Real (unscaled) time instead of game time: runs while the game is paused.
    Tween& SetUnscaledTime(bool unscaled = true);
    // The identity Kill(target) finds this tween by (set by the ready-made tweens).
    Tween& SetTarget(const Object& target);
    // The tween ends, without callbacks, once owner is destroyed (a component whose fields or
    // operations the callbacks use).
    Tween& SetLink(const Object& owner);
    // Start values instead of the property's value when the tween starts (as many floats as
    // the property has: 1 for a float or single axis, 2 for an anchored position, 3 otherwise).
    Tween& SetFrom(float x, float y = 0, float z = 0);
    Tween& OnUpdate(TweenCallback fn);
    // After every loop, the last one included.
    Tween& OnStepComplete(TweenCallback fn);
    Tween& OnComplete(TweenCallback fn);

    // Ends the tween where it is, or first jumps to its end and runs its completion.
    void Kill(bool complete = false);

    // Seconds of one loop, and of the whole tween with its delay (infinity when endless).
    float Duration() const;
    float TotalDuration() const;

    bool operator==(const Tween& other) const = default;

protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(TweenManager* m, std::uint32_t i, std::uint32_t g) : manager(m), index(i), generation(g) {}

    TweenManager* manager = nullptr;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

// Tweens, intervals and callbacks on one timeline that plays, loops and is killed as one.
// Append places after everything so far; Join at the start of the last item added; Insert at
// a given time. A tween taken into a sequence must not have stepped yet; a sequence may hold
// other sequences. Endless loops inside a sequence count as one loop.
class Sequence : public Tween {
public:
    Sequence() = default;
    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(TweenCallback fn);

private:
    friend class TweenManager;
    Sequence(TweenManager* m, std::uint32_t i, std::uint32_t g) : Tween(m, i, g) {}
};

} // namespace platform
