#pragma once

#include "platform/core/world.h"
#include "platform/tween/shake.h"
#include "platform/tween/tween.h"

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace platform {

class CanvasGroup;
class Image;
class RectTransform;
class Slider;
class Transform;
struct TweenOps;

// The world's tweens. A tween drives one property from its value when it starts (or a given
// start) to an end value over a duration, shaped by an ease (DEFAULT_EASE unless set), after
// an optional delay, with loops and callbacks; sequences put tweens on one timeline. They are
// advanced once a frame, after the routines and before LateUpdate, on game time (standing
// still at time scale 0) or on real time.
//
// The ready-made tweens write transforms, rectangles, alpha groups, sliders and images; their
// target (what Kill(target) finds) is the scene object for transform and rectangle motion and
// the component otherwise. A tween whose target is destroyed ends on its next step without
// touching it, and with it the sequence it is part of; a tween linked to an owner (SetLink)
// ends the same way with its owner.
//
// Tweens live in a pool: once it has grown to the number of tweens a game runs at a time,
// starting, running and ending tweens does not allocate. Callbacks may start and kill tweens,
// their own included. Durations of zero or less jump to the end value on the first step; a
// duration or end value that is not finite is refused with a warning (the handle is inactive).
class TweenManager : public WorldService {
public:
    explicit TweenManager(World& world, std::size_t initialCapacity = 256);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // ---- ready-made tweens -------------------------------------------------
    Tween AnchorPos(RectTransform& rect, Vec2 end, float duration);
    Tween AnchorPosX(RectTransform& rect, float end, float duration);
    Tween AnchorPosY(RectTransform& rect, float end, float duration);
    Tween LocalMove(Transform& transform, Vec3 end, float duration);
    // axis: 0 x, 1 y, 2 z.
    Tween LocalMoveAxis(Transform& transform, int axis, float end, float duration);
    Tween LocalMoveX(Transform& t, float end, float duration) { return LocalMoveAxis(t, 0, end, duration); }
    Tween LocalMoveY(Transform& t, float end, float duration) { return LocalMoveAxis(t, 1, end, duration); }
    Tween LocalMoveZ(Transform& t, float end, float duration) { return LocalMoveAxis(t, 2, end, duration); }
    // To Euler degrees.
    Tween LocalRotate(Transform& transform, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Shortest);
    Tween Scale(Transform& transform, float uniform, float duration);
    Tween Scale(Transform& transform, Vec3 end, float duration);
    Tween ScaleAxis(Transform& transform, int axis, float end, float duration);
    Tween ScaleX(Transform& t, float end, float duration) { return ScaleAxis(t, 0, end, duration); }
    Tween ScaleY(Transform& t, float end, float duration) { return ScaleAxis(t, 1, end, duration); }
    Tween Fade(CanvasGroup& group, float endAlpha, float duration);
    Tween SliderValue(Slider& slider, float end, float duration);
    Tween FillAmount(Image& image, float end, float duration);

    // Shakes (linear in time unless an ease is set); they end where they started.
    Tween ShakeAnchorPos(RectTransform& rect, const ShakeSettings& shake);
    Tween ShakePosition(Transform& transform, const ShakeSettings& shake);
    Tween ShakeRotation(Transform& transform, const ShakeSettings& shake);

    // Any float through a getter and a setter (small copyable callables, kept inline).
    template <class Get, class Set> Tween Float(Get getter, Set setter, float end, float duration);
    // A float from a start to an end value, handed to the setter on each step.
    template <class Set> Tween FloatFromTo(float from, float end, float duration, Set setter);

    // fn after the given seconds (game time, or real time when unscaled).
    Tween DelayedCall(float seconds, TweenCallback fn, bool unscaled = false);
    Sequence NewSequence();

    // Kills every running tween and sequence whose target is target, or that holds one.
    // Returns how many were killed.
    int Kill(const Object& target, bool complete = false);
    int Kill(const Transform& target, bool complete = false);
    int KillAll();

    // Running top-level tweens and sequences.
    std::size_t ActiveCount() const;
    // Slots in the pool (the high-water mark of tweens alive at once).
    std::size_t Capacity() const { return chunks.size() * CHUNK; }

    // ---- WorldService ----
    void Animate(float dt, float unscaledDt) override;

private:
    friend class Tween;
    friend class Sequence;
    friend struct TweenOps;

    static constexpr std::uint32_t NONE = 0xffffffffu;
    static constexpr std::size_t CHUNK = 256;
    static constexpr std::size_t USER_BYTES = 48;

    enum class Kind : std::uint8_t { Property, Sequence, Callback };
    enum class State : std::uint8_t { Free, Alive, Dead };
    struct Slot;
    // How a property is read and written; write returns false when the subject is gone.
    struct Ops {
        std::uint8_t count;
        void (*read)(Slot&, float*);
        bool (*write)(Slot&, const float*);
    };
    // The fields a running tween reads every step come first (the first 144 bytes), the rest
    // after them, so stepping thousands of tweens touches little memory.
    struct alignas(64) Slot {
        double elapsed = 0; // top-level: seconds since creation, delay included
        float duration = 0; // of one loop
        float delay = 0;
        int loops = 1;
        int completedLoops = 0;
        std::uint32_t generation = 1;
        std::uint32_t parent = NONE;
        Ease ease = DEFAULT_EASE;
        LoopType loopType = LoopType::Restart;
        Kind kind = Kind::Property;
        State state = State::Free;
        std::uint8_t axis = 0;
        RotateMode rotateMode = RotateMode::Shortest;
        bool unscaled = false;
        bool started = false;
        bool completed = false;
        bool hasFrom = false;
        bool hasUpdate = false;
        bool plain = false;          // a property tween without a shake
        bool fast = false;           // running inside a loop with no per-step callback: the short step
        bool reverse = false;        // this loop plays backwards (Yoyo)
        std::uint8_t valueCount = 0; // floats written each step
        float loopTime = 0;          // seconds into the current loop (valid while fast)
        float invDuration = 0;
        const float* curve = nullptr; // the ease's samples (valid while fast)
        float from[3]{};
        float to[3]{};
        const Ops* ops = nullptr;
        ObjectId subject, link;
        alignas(16) unsigned char user[USER_BYTES]{};
        // ---- read at starts, loop ends and in sequences ----
        ObjectId target;
        double lastLocal = -1; // in a sequence: local time last applied (-1: never)
        float startInParent = 0;
        float lastInsertTime = 0; // sequences: where Join places
        std::uint32_t firstChild = NONE, lastChild = NONE, next = NONE, prev = NONE;
        std::uint32_t shake = NONE;
    };
    // Kept beside the slots (same index), away from the memory a step reads.
    struct Callbacks {
        TweenCallback onUpdate, onStep, onComplete;
    };
    struct ActiveEntry {
        std::uint32_t index;
        std::uint32_t generation;
    };

    Slot& At(std::uint32_t i) const { return (*chunks[i / CHUNK])[i % CHUNK]; }
    Slot* Live(std::uint32_t i, std::uint32_t generation) const;
    Slot* Live(const Tween& t) const { return t.manager == this ? Live(t.index, t.generation) : nullptr; }
    std::uint32_t Allocate();
    Tween Create(const Ops* ops, const ObjectId& subject, const ObjectId& target, const float* end, int endCount,
                 float duration);
    Tween CreateShake(const Ops* ops, const ObjectId& subject, const ObjectId& target, const ShakeSettings& shake);
    bool Refuse(const char* what, const float* end, int count, float duration);
    void Start(std::uint32_t index);

    void StepTop(std::uint32_t index, Slot& s, float dt, float unscaledDt);
    void RefreshFast(Slot& s);
    static void LeaveFast(Slot& s);
    // Puts the tween at p seconds since its start (delay included). False when it ended.
    bool ApplyAt(std::uint32_t index, double p);
    bool ApplyLoop(std::uint32_t index, int loop, double local);
    bool ApplyProperty(std::uint32_t index, float x);
    void SequenceGoto(std::uint32_t index, double u, bool forward);
    void Rewind(std::uint32_t index);
    void Capture(Slot& s);
    bool Alive(const Slot& s) const;
    bool ChildrenAlive(const Slot& s) const;
    double ChildTotal(const Slot& s) const;
    bool HoldsTarget(std::uint32_t index, const ObjectId& target) const;
    void KillSlot(std::uint32_t index, bool complete);
    void Release(std::uint32_t index);
    void MarkDead(std::uint32_t index);
    std::uint32_t Root(std::uint32_t index) const;
    void Free(std::uint32_t index);
    void EndBusy();
    void Fire(std::uint32_t index, TweenCallback Callbacks::*which);
    Callbacks& CallbacksAt(std::uint32_t i) const { return (*callbackChunks[i / CHUNK])[i % CHUNK]; }
    void AddChunk();

    void AddChild(std::uint32_t seq, const Tween& tween, float at);

    template <class Fn> static void StoreUser(Slot& s, const Fn& fn);

    World& world;
    std::vector<std::unique_ptr<std::array<Slot, CHUNK>>> chunks;
    std::vector<std::unique_ptr<std::array<Callbacks, CHUNK>>> callbackChunks;
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> deferredFree;
    std::vector<ActiveEntry> active;
    std::vector<ActiveEntry> pending;
    std::vector<ShakePath> shakes;
    std::vector<std::uint32_t> freeShakes;
    int busy = 0;
    bool activeDirty = false; // entries of active may be stale
};

// ---- templates -------------------------------------------------------------

template <class Fn> void TweenManager::StoreUser(Slot& s, const Fn& fn) {
    static_assert(sizeof(Fn) <= USER_BYTES, "the getter and setter capture too much to be kept inline");
    static_assert(alignof(Fn) <= 16 && std::is_trivially_copyable_v<Fn> && std::is_trivially_destructible_v<Fn>,
                  "the getter and setter may capture only plain values, pointers and references");
    ::new (static_cast<void*>(s.user)) Fn(fn);
}

template <class Get, class Set> Tween TweenManager::Float(Get getter, Set setter, float end, float duration) {
    struct Pair {
        Get get;
        Set set;
    };
    static const Ops ops{1, [](Slot& s, float* out) { out[0] = reinterpret_cast<Pair*>(s.user)->get(); },
                         [](Slot& s, const float* v) {
                             reinterpret_cast<Pair*>(s.user)->set(v[0]);
                             return true;
                         }};
    Tween t = Create(&ops, ObjectId{}, ObjectId{}, &end, 1, duration);
    if (Slot* s = Live(t)) StoreUser(*s, Pair{getter, setter});
    return t;
}

template <class Set> Tween TweenManager::FloatFromTo(float from, float end, float duration, Set setter) {
    static const Ops ops{1, [](Slot& s, float* out) { out[0] = s.from[0]; },
                         [](Slot& s, const float* v) {
                             (*reinterpret_cast<Set*>(s.user))(v[0]);
                             return true;
                         }};
    Tween t = Create(&ops, ObjectId{}, ObjectId{}, &end, 1, duration);
    if (Slot* s = Live(t)) {
        StoreUser(*s, setter);
        s->from[0] = from;
        s->hasFrom = true;
    }
    return t;
}

} // namespace platform
