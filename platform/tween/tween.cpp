/*
 * Each handle forwards its calls to the slot it names in a TweenManager. Live finds that slot from
 * index and generation and gives null once the tween has ended, so a setter then does nothing and
 * still returns *this for chaining. Setters whose value the manager's short step caches or cannot
 * serve also call LeaveFast. Sequence methods work out a start time and pass it to AddChild, while
 * lastInsertTime keeps that start for a later Join.
 */
#include "platform/tween/tween.h"

#include "platform/tween/tween_manager.h"

#include <cmath>
#include <limits>

namespace platform {

bool Tween::IsActive() const {
    return manager && manager->Live(*this);
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* s = manager ? manager->Live(*this) : nullptr) {
        s->ease = ease;
        // The short step works from a cached curve, so it has to be left; the next full step
        // caches the new one.
        TweenManager::LeaveFast(*s);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* s = manager ? manager->Live(*this) : nullptr) {
        // Inside a sequence an endless loop plays once.
        s->loops = loops < 0 ? (s->parent != TweenManager::NONE ? 1 : LOOP_ENDLESS) : std::max(loops, 1);
        s->loopType = type;
        TweenManager::LeaveFast(*s);
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* s = manager ? manager->Live(*this) : nullptr)
        s->delay = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0;
    return *this;
}

// Counts only on a top-level tween: children run on the time of their sequence.
Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (auto* s = manager ? manager->Live(*this) : nullptr) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (auto* s = manager ? manager->Live(*this) : nullptr) s->target = target.Id();
    return *this;
}

Tween& Tween::SetLink(const Object& owner) {
    if (auto* s = manager ? manager->Live(*this) : nullptr) s->link = owner.Id();
    return *this;
}

Tween& Tween::SetFrom(float x, float y, float z) {
    if (auto* s = manager ? manager->Live(*this) : nullptr) {
        s->from[0] = x;
        s->from[1] = y;
        s->from[2] = z;
        // Capture then keeps these values instead of reading the property.
        s->hasFrom = true;
    }
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback fn) {
    if (auto* s = manager ? manager->Live(*this) : nullptr) {
        manager->CallbacksAt(index).onUpdate = fn;
        // hasUpdate keeps the tween off the short step, which runs no callbacks.
        s->hasUpdate = static_cast<bool>(fn);
        TweenManager::LeaveFast(*s);
    }
    return *this;
}

Tween& Tween::OnStepComplete(TweenCallback fn) {
    // No LeaveFast is needed, because the end of a loop goes through the full step anyway.
    if (manager && manager->Live(*this)) manager->CallbacksAt(index).onStep = fn;
    return *this;
}

Tween& Tween::OnComplete(TweenCallback fn) {
    if (manager && manager->Live(*this)) manager->CallbacksAt(index).onComplete = fn;
    return *this;
}

void Tween::Kill(bool complete) {
    if (manager && manager->Live(*this)) manager->KillSlot(index, complete);
}

float Tween::Duration() const {
    auto* s = manager ? manager->Live(*this) : nullptr;
    return s ? s->duration : 0;
}

float Tween::TotalDuration() const {
    auto* s = manager ? manager->Live(*this) : nullptr;
    if (!s) return 0;
    if (s->loops < 0 && s->duration > 0) return std::numeric_limits<float>::infinity();
    // Delay 1, duration 2 and 3 loops give 1 + 2 * 3 = 7 seconds.
    return static_cast<float>(manager->ChildTotal(*s));
}

Sequence& Sequence::Append(Tween tween) {
    if (auto* s = manager ? manager->Live(*this) : nullptr) {
        // Read before AddChild raises duration: after one 2 second tween the next starts at 2.
        float at = s->duration;
        s->lastInsertTime = at;
        manager->AddChild(index, tween, at);
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (auto* s = manager ? manager->Live(*this) : nullptr) manager->AddChild(index, tween, s->lastInsertTime);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    if (auto* s = manager ? manager->Live(*this) : nullptr) {
        float at = std::isfinite(atSeconds) ? std::max(atSeconds, 0.0f) : 0;
        s->lastInsertTime = at;
        manager->AddChild(index, tween, at);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = manager ? manager->Live(*this) : nullptr) {
        s->lastInsertTime = s->duration;
        // An interval takes no slot; it only moves the end that the next Append starts from.
        if (std::isfinite(seconds) && seconds > 0) s->duration += seconds;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback fn) {
    if (!manager || !manager->Live(*this)) return *this;
    // lastInsertTime stays as it is, so a Join after the callback starts with the item placed
    // before it.
    std::uint32_t c = manager->Allocate();
    TweenManager::Slot& cs = manager->At(c);
    cs.kind = TweenManager::Kind::Callback;
    manager->CallbacksAt(c).onComplete = fn;
    // Not a top-level tween: it is never put on the active list.
    manager->AddChild(index, Tween(manager, c, cs.generation), manager->At(index).duration);
    return *this;
}

} // namespace platform
