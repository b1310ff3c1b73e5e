/*
 * Runs tweens from a pool of slots, stepped once per Animate call. Create fills a slot and lists
 * it; Animate then moves it on, either by a short step written into its loop or by StepTop and
 * ApplyAt, which deal with delays, loops, callbacks and sequences. A sequence holds its children
 * as linked slots and drives them through SequenceGoto. Each slot has a generation that changes
 * when it dies, which cuts off old handles and list entries. While busy is above zero, new tweens
 * wait in pending and dead slots in deferredFree, until the outermost EndBusy takes them over.
 */
#include "platform/tween/tween_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace platform {

namespace {

// Lies outside the real axes 0 to 2. With it a tween handles as many values as its ops count,
// otherwise exactly one.
constexpr std::uint8_t ALL_AXES = 255;

// The cast is unchecked, so an Ops table must be paired with the id type its functions expect: a
// game object for move, scale and rotate, the component itself for the others. The result is null
// once the object is gone.
template <class T> T* SubjectAs(const ObjectId& id) {
    return static_cast<T*>(detail::Resolve(id));
}

} // namespace

// ---- property access ---------------------------------------------------------

struct TweenOps {
    using Slot = TweenManager::Slot;
    using Ops = TweenManager::Ops;

    // Transform tweens store the id of the game object as their subject, so the transform is
    // looked up again on each access.
    static Transform* TransformOf(const Slot& s) {
        GameObject* o = SubjectAs<GameObject>(s.subject);
        return o ? &o->transform() : nullptr;
    }
    // A vector property read and written through the slot's axis (one axis, or all of them).
    template <int N> static void ReadVec(const Slot& s, const float* value, float* out) {
        // A single-axis tween keeps its value in element 0, whichever axis it moves; from and to
        // follow the same layout.
        if (s.axis == ALL_AXES)
            for (int i = 0; i < N; ++i)
                out[i] = value[i];
        else
            out[0] = value[s.axis];
    }
    // With a single axis the other elements of value stay untouched, so tweens on x and y of one
    // object can run side by side.
    template <int N> static void WriteVec(const Slot& s, float* value, const float* v) {
        if (s.axis == ALL_AXES)
            for (int i = 0; i < N; ++i)
                value[i] = v[i];
        else
            value[s.axis] = v[0];
    }

    static inline const Ops anchorPos{2,
                                      [](Slot& s, float* out) {
                                          if (auto* r = SubjectAs<RectTransform>(s.subject))
                                              ReadVec<2>(s, &r->anchoredPosition.x, out);
                                      },
                                      [](Slot& s, const float* v) {
                                          auto* r = SubjectAs<RectTransform>(s.subject);
                                          // False tells the caller that the subject is gone and
                                          // the tween has to be released.
                                          if (!r) return false;
                                          WriteVec<2>(s, &r->anchoredPosition.x, v);
                                          return true;
                                      }};
    static inline const Ops localMove{3,
                                      [](Slot& s, float* out) {
                                          if (Transform* t = TransformOf(s)) {
                                              Vec3 p = t->localPosition();
                                              ReadVec<3>(s, &p.x, out);
                                          }
                                      },
                                      [](Slot& s, const float* v) {
                                          Transform* t = TransformOf(s);
                                          if (!t) return false;
                                          // The current position is read first because a
                                          // single-axis write replaces one component and must hand
                                          // the other two back unchanged.
                                          Vec3 p = t->localPosition();
                                          WriteVec<3>(s, &p.x, v);
                                          t->SetLocalPosition(p);
                                          return true;
                                      }};
    static inline const Ops localScale{3,
                                       [](Slot& s, float* out) {
                                           if (Transform* t = TransformOf(s)) {
                                               Vec3 p = t->localScale();
                                               ReadVec<3>(s, &p.x, out);
                                           }
                                       },
                                       [](Slot& s, const float* v) {
                                           Transform* t = TransformOf(s);
                                           if (!t) return false;
                                           Vec3 p = t->localScale();
                                           WriteVec<3>(s, &p.x, v);
                                           t->SetLocalScale(p);
                                           return true;
                                       }};
    // Euler degrees; the shortest way turns each end angle to within 180° of the start.
    static inline const Ops localRotate{3,
                                        [](Slot& s, float* out) {
                                            Transform* t = TransformOf(s);
                                            if (!t) return;
                                            Vec3 e = t->localEulerAngles();
                                            for (int i = 0; i < 3; ++i) {
                                                out[i] = e[i];
                                                // Start 350 and end 10 differ by -340; the remainder
                                                // by 360 is 20, so the end becomes 370 and the turn
                                                // goes 20° forward. This rewrites the slot's end
                                                // value, so it has to happen once, when the start is
                                                // read.
                                                if (s.rotateMode == RotateMode::Shortest)
                                                    s.to[i] = e[i] + std::remainder(s.to[i] - e[i], 360.0f);
                                            }
                                        },
                                        [](Slot& s, const float* v) {
                                            Transform* t = TransformOf(s);
                                            if (!t) return false;
                                            // Takes all three angles and ignores axis, so a
                                            // rotation must keep ALL_AXES.
                                            t->SetLocalRotation(EulerToQuat(Vec3{v[0], v[1], v[2]}));
                                            return true;
                                        }};
    static inline const Ops alpha{1,
                                  [](Slot& s, float* out) {
                                      if (auto* g = SubjectAs<CanvasGroup>(s.subject)) out[0] = g->alpha;
                                  },
                                  [](Slot& s, const float* v) {
                                      auto* g = SubjectAs<CanvasGroup>(s.subject);
                                      if (!g) return false;
                                      g->alpha = v[0];
                                      return true;
                                  }};
    static inline const Ops slider{1,
                                   [](Slot& s, float* out) {
                                       if (auto* sl = SubjectAs<Slider>(s.subject)) out[0] = sl->value();
                                   },
                                   [](Slot& s, const float* v) {
                                       auto* sl = SubjectAs<Slider>(s.subject);
                                       if (!sl) return false;
                                       sl->SetValue(v[0]);
                                       return true;
                                   }};
    static inline const Ops fill{1,
                                 [](Slot& s, float* out) {
                                     if (auto* im = SubjectAs<Image>(s.subject)) out[0] = im->fillAmount();
                                 },
                                 [](Slot& s, const float* v) {
                                     auto* im = SubjectAs<Image>(s.subject);
                                     if (!im) return false;
                                     im->SetFillAmount(v[0]);
                                     return true;
                                 }};
};

// ---- construction --------------------------------------------------------------

TweenManager::TweenManager(World& w, std::size_t initialCapacity) : world(w) {
    // Grows in whole chunks, so the capacity may end above the one asked for.
    while (Capacity() < initialCapacity)
        AddChunk();
    shakes.reserve(64);
    freeShakes.reserve(64);
}

TweenManager::~TweenManager() = default;

// The index is checked before the slot is touched. A dead slot fails on both tests, and a reused
// one on its generation.
TweenManager::Slot* TweenManager::Live(std::uint32_t i, std::uint32_t generation) const {
    if (i >= Capacity()) return nullptr;
    Slot& s = At(i);
    return s.generation == generation && s.state == State::Alive ? &s : nullptr;
}

std::uint32_t TweenManager::Allocate() {
    if (freeSlots.empty()) AddChunk();
    std::uint32_t index = freeSlots.back();
    freeSlots.pop_back();
    Slot& s = At(index);
    // The generation has to survive the reset; otherwise an old handle to this index could match
    // the new tween.
    std::uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.state = State::Alive;
    CallbacksAt(index) = Callbacks{};
    return index;
}

void TweenManager::AddChunk() {
    // The pool grows by one chunk; the lists that index it grow with it.
    const std::size_t base = Capacity();
    // Chunks are allocated one by one and do not move when the pool grows. Code that holds a Slot
    // reference across a callback, such as ApplyAt, relies on this, since the callback may start
    // tweens.
    chunks.push_back(std::make_unique<std::array<Slot, CHUNK>>());
    callbackChunks.push_back(std::make_unique<std::array<Callbacks, CHUNK>>());
    freeSlots.reserve(Capacity());
    deferredFree.reserve(Capacity());
    active.reserve(Capacity());
    pending.reserve(Capacity());
    // Pushed from the highest down, because Allocate takes from the back: a first chunk hands out
    // 0, then 1, then 2.
    for (std::size_t i = CHUNK; i-- > 0;)
        freeSlots.push_back(static_cast<std::uint32_t>(base + i));
}

// Returns true when the tween must not be made. With a count of 0 end is not read, so it may be
// null.
bool TweenManager::Refuse(const char* what, const float* end, int count, float duration) {
    bool finite = std::isfinite(duration);
    for (int i = 0; i < count; ++i)
        finite = finite && std::isfinite(end[i]);
    if (finite) return false;
    world.log.Warning(std::string("tween refused: ") + what + " has a duration or end value that is not a number");
    return true;
}

void TweenManager::Start(std::uint32_t index) {
    ActiveEntry e{index, At(index).generation};
    // Animate is walking active at this point, so the list must not grow. A tween started by a
    // callback waits in pending and gets its first step in the next frame.
    if (busy > 0)
        pending.push_back(e);
    else
        active.push_back(e);
}

Tween TweenManager::Create(const Ops* ops, const ObjectId& subject, const ObjectId& target, const float* end,
                           int endCount, float duration) {
    // Without ops there is no property to move, as for a delayed call, and end is ignored.
    const int count = ops ? endCount : 0;
    if (Refuse("a tween", end, count, duration)) return Tween{};
    std::uint32_t index = Allocate();
    Slot& s = At(index);
    s.kind = Kind::Property;
    s.ops = ops;
    // Only plain property tweens qualify for the short step; CreateShake clears this again.
    s.plain = ops != nullptr;
    // A negative duration becomes 0, and such a tween finishes on its first real step.
    s.duration = std::max(duration, 0.0f);
    s.subject = subject;
    s.target = target;
    s.axis = ALL_AXES;
    for (int i = 0; i < count; ++i)
        s.to[i] = end[i];
    Start(index);
    return Tween(this, index, s.generation);
}

namespace {
// Rect tweens are targeted by their game object, so one Kill on that object finds them together
// with its move, scale and rotate tweens.
ObjectId OwnerId(const Component& c) {
    return c.gameObject().Id();
}
} // namespace

Tween TweenManager::AnchorPos(RectTransform& rect, Vec2 end, float duration) {
    return Create(&TweenOps::anchorPos, rect.Id(), OwnerId(rect), &end.x, 2, duration);
}

Tween TweenManager::AnchorPosX(RectTransform& rect, float end, float duration) {
    Tween t = Create(&TweenOps::anchorPos, rect.Id(), OwnerId(rect), &end, 1, duration);
    // Setting the axis after Create is early enough, because the property is neither read nor
    // written before the first step. Create may have refused the values, hence the test.
    if (Slot* s = Live(t)) s->axis = 0;
    return t;
}

Tween TweenManager::AnchorPosY(RectTransform& rect, float end, float duration) {
    Tween t = Create(&TweenOps::anchorPos, rect.Id(), OwnerId(rect), &end, 1, duration);
    if (Slot* s = Live(t)) s->axis = 1;
    return t;
}

Tween TweenManager::LocalMove(Transform& transform, Vec3 end, float duration) {
    ObjectId id = transform.gameObject().Id();
    return Create(&TweenOps::localMove, id, id, &end.x, 3, duration);
}

Tween TweenManager::LocalMoveAxis(Transform& transform, int axis, float end, float duration) {
    ObjectId id = transform.gameObject().Id();
    Tween t = Create(&TweenOps::localMove, id, id, &end, 1, duration);
    // Clamped to a real axis: -1 becomes 0 and 5 becomes 2, so the index stays inside the vector.
    if (Slot* s = Live(t)) s->axis = static_cast<std::uint8_t>(std::clamp(axis, 0, 2));
    return t;
}

Tween TweenManager::LocalRotate(Transform& transform, Vec3 endEuler, float duration, RotateMode mode) {
    ObjectId id = transform.gameObject().Id();
    Tween t = Create(&TweenOps::localRotate, id, id, &endEuler.x, 3, duration);
    // The mode is looked at when the start angles are read, which is still ahead.
    if (Slot* s = Live(t)) s->rotateMode = mode;
    return t;
}

Tween TweenManager::Scale(Transform& transform, float uniform, float duration) {
    return Scale(transform, Vec3{uniform, uniform, uniform}, duration);
}

Tween TweenManager::Scale(Transform& transform, Vec3 end, float duration) {
    ObjectId id = transform.gameObject().Id();
    return Create(&TweenOps::localScale, id, id, &end.x, 3, duration);
}

Tween TweenManager::ScaleAxis(Transform& transform, int axis, float end, float duration) {
    ObjectId id = transform.gameObject().Id();
    Tween t = Create(&TweenOps::localScale, id, id, &end, 1, duration);
    if (Slot* s = Live(t)) s->axis = static_cast<std::uint8_t>(std::clamp(axis, 0, 2));
    return t;
}

// Target is the component here, not its game object, so Kill has to be given the group itself.
// SliderValue and FillAmount work the same way.
Tween TweenManager::Fade(CanvasGroup& group, float endAlpha, float duration) {
    return Create(&TweenOps::alpha, group.Id(), group.Id(), &endAlpha, 1, duration);
}

Tween TweenManager::SliderValue(Slider& slider, float end, float duration) {
    return Create(&TweenOps::slider, slider.Id(), slider.Id(), &end, 1, duration);
}

Tween TweenManager::FillAmount(Image& image, float end, float duration) {
    return Create(&TweenOps::fill, image.Id(), image.Id(), &end, 1, duration);
}

Tween TweenManager::CreateShake(const Ops* ops, const ObjectId& subject, const ObjectId& target,
                                const ShakeSettings& shake) {
    const float strength[3] = {shake.strength.x, shake.strength.y, shake.strength.z};
    // Checked ahead of Create so that the warning names a shake.
    if (Refuse("a shake", strength, 3, shake.duration)) return Tween{};
    Tween t = Create(ops, subject, target, strength, 3, shake.duration);
    Slot* s = Live(t);
    if (!s) return t;
    std::uint32_t path;
    if (!freeShakes.empty()) {
        path = freeShakes.back();
        freeShakes.pop_back();
    } else {
        path = static_cast<std::uint32_t>(shakes.size());
        shakes.emplace_back();
        // Reserving as much as shakes can hold lets Free hand back every path without an
        // allocation.
        freeShakes.reserve(shakes.capacity());
    }
    // Builds into a recycled path where there is one; the slot owns it until Free returns it.
    shakes[path].Build(shake, world.effectsRandom);
    s->shake = path;
    // The short step only blends from start to end, whereas a shake adds an offset from its path,
    // so it must take the full step.
    s->plain = false;
    s->ease = Ease::Linear;
    return t;
}

Tween TweenManager::ShakeAnchorPos(RectTransform& rect, const ShakeSettings& shake) {
    return CreateShake(&TweenOps::anchorPos, rect.Id(), OwnerId(rect), shake);
}

Tween TweenManager::ShakePosition(Transform& transform, const ShakeSettings& shake) {
    ObjectId id = transform.gameObject().Id();
    return CreateShake(&TweenOps::localMove, id, id, shake);
}

Tween TweenManager::ShakeRotation(Transform& transform, const ShakeSettings& shake) {
    ObjectId id = transform.gameObject().Id();
    Tween t = CreateShake(&TweenOps::localRotate, id, id, shake);
    // The end values hold strengths here, not angles, so the turn to the shortest way must be left
    // out.
    if (Slot* s = Live(t)) s->rotateMode = RotateMode::Beyond360;
    return t;
}

// A tween without a property: its duration is the wait and its completion is the call. It has no
// target, so Kill(target) does not find it unless SetTarget gives it one.
Tween TweenManager::DelayedCall(float seconds, TweenCallback fn, bool unscaled) {
    Tween t = Create(nullptr, ObjectId{}, ObjectId{}, nullptr, 0, seconds);
    if (Slot* s = Live(t)) {
        CallbacksAt(t.index).onComplete = fn;
        s->unscaled = unscaled;
    }
    return t;
}

Sequence TweenManager::NewSequence() {
    std::uint32_t index = Allocate();
    Slot& s = At(index);
    s.kind = Kind::Sequence;
    s.ease = Ease::Linear;
    // Listed at once, so it should be filled before the next Animate: a sequence whose duration is
    // still 0 completes on its first step.
    Start(index);
    return Sequence(this, index, s.generation);
}

void TweenManager::AddChild(std::uint32_t seq, const Tween& tween, float at) {
    Slot* c = Live(tween);
    if (!c) return;
    Slot& s = At(seq);
    // A started tween has already captured its start value on its own clock, and a second parent
    // would break the sibling links, so both are turned away, as is the sequence itself.
    if (c->parent != NONE || c->started || tween.index == seq) {
        world.log.Warning("tween not added to the sequence: it is already running or in a sequence");
        return;
    }
    if (c->loops < 0) c->loops = 1;
    c->parent = seq;
    // The child still has an entry of its own in active or pending; this makes EndBusy drop it.
    activeDirty = true;
    c->startInParent = std::max(at, 0.0f);
    // Children are linked in the order they were added, not by start time. SequenceGoto and Rewind
    // depend on that order.
    c->prev = s.lastChild;
    c->next = NONE;
    if (s.lastChild != NONE)
        At(s.lastChild).next = tween.index;
    else
        s.firstChild = tween.index;
    s.lastChild = tween.index;
    // Grows to the end of the child and does not shrink: start 2, delay 0.5 and two loops of 1
    // second give 4.5. The child's length enters here only, so its loops and delay should be set
    // beforehand.
    s.duration = std::max(s.duration, static_cast<float>(c->startInParent + ChildTotal(*c)));
}

// ---- frame ---------------------------------------------------------------------

void TweenManager::Animate(float dt, float unscaledDt) {
    ++busy;
    // The list does not grow while busy is set, so the count holds for the whole loop.
    const std::size_t n = active.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ActiveEntry e = active[i];
        Slot& s = At(e.index);
        // Callbacks earlier in this frame may have killed the tween or put it into a sequence,
        // which then drives it.
        if (s.generation != e.generation || s.state != State::Alive || s.parent != NONE) continue;
        // The common case in one go: a running property tween inside a loop, no callback due.
        const float delta = s.unscaled ? unscaledDt : dt;
        // The two generations are 0 when neither subject nor link is set, which saves looking them
        // up. A delta of 0 goes to StepTop.
        if (s.fast && delta > 0 && ((s.subject.generation | s.link.generation) == 0 || Alive(s))) [[likely]] {
            const float t = s.loopTime + delta;
            // When the loop ends, loopTime is left as it was: StepTop rebuilds elapsed from it,
            // adds the delta itself and runs the callbacks.
            if (t < s.duration) [[likely]] {
                s.loopTime = t;
                // Rounding in the product could exceed 1, which would read past the curve.
                const float x = std::min(t * s.invDuration, 1.0f);
                const float y = s.reverse ? 1 - x : x;
                float eased;
                if (s.curve) [[likely]] {
                    const float f = y * detail::EASE_SAMPLES;
                    const int at = static_cast<int>(f);
                    // Blends two neighbouring samples: f = 12.25 takes entry 12 plus a quarter of
                    // the way to entry 13.
                    eased = s.curve[at] + (s.curve[at + 1] - s.curve[at]) * (f - static_cast<float>(at));
                } else {
                    eased = Evaluate(s.ease, y);
                }
                float v[3];
                for (int k = 0; k < s.valueCount; ++k)
                    v[k] = s.from[k] + (s.to[k] - s.from[k]) * eased;
                // Entries here have no parent, so the slot can be released directly, without
                // looking for its root.
                if (!s.ops->write(s, v)) Release(e.index);
                continue;
            }
        }
        StepTop(e.index, s, dt, unscaledDt);
    }
    EndBusy();
}

void TweenManager::EndBusy() {
    // Nested calls leave the lists alone, since an outer loop may still be walking them.
    if (--busy > 0) return;
    if (!activeDirty && pending.empty() && deferredFree.empty()) return;
    activeDirty = false;
    // An entry is out of date when its tween has died or now belongs to a sequence.
    auto stale = [this](const ActiveEntry& e) {
        const Slot* s = Live(e.index, e.generation);
        return !s || s->parent != NONE;
    };
    active.erase(std::remove_if(active.begin(), active.end(), stale), active.end());
    for (const ActiveEntry& e : pending)
        if (!stale(e)) active.push_back(e);
    pending.clear();
    // Freed last, when no step up the stack works on these slots any more; from here Allocate may
    // hand them out again.
    for (std::uint32_t index : deferredFree)
        Free(index);
    deferredFree.clear();
}

// Generation 0 means that no object was set, and that counts as alive.
bool TweenManager::Alive(const Slot& s) const {
    return (s.subject.generation == 0 || detail::Resolve(s.subject)) &&
           (s.link.generation == 0 || detail::Resolve(s.link));
}

void TweenManager::StepTop(std::uint32_t index, Slot& s, float dt, float unscaledDt) {
    const float delta = s.unscaled ? unscaledDt : dt;
    // A lost subject or link ends the tween without callbacks. For a sequence, one lost child is
    // enough to end the whole.
    if (((s.subject.generation | s.link.generation) != 0 && !Alive(s)) ||
        (s.kind == Kind::Sequence && !ChildrenAlive(s))) {
        Release(index);
        return;
    }
    // A started tween has nothing to do while time stands still. One that has not started goes on,
    // so without a delay it shows its start value even during a pause.
    if (s.started && delta == 0) return;
    // Must come before the addition, because elapsed is out of date after short steps.
    LeaveFast(s);
    s.elapsed += delta;
    // False means that the slot is dead, so its cached values must not be refreshed.
    if (ApplyAt(index, s.elapsed)) RefreshFast(s);
}

// Delay 0.5, three finished loops of 2 seconds and loopTime 0.25 give 0.5 + 6 + 0.25 = 6.75. A
// slot that is not on the short step keeps its elapsed.
void TweenManager::LeaveFast(Slot& s) {
    // While on the short step only the time into the loop was kept.
    if (s.fast) s.elapsed = s.delay + static_cast<double>(s.completedLoops) * s.duration + s.loopTime;
    s.fast = false;
}

// Decides after each full step whether the next ones can be short, and caches what they need.
// Whoever changes a cached input, such as the ease or loop type, must call LeaveFast.
void TweenManager::RefreshFast(Slot& s) {
    const double q = s.elapsed - s.delay;
    s.fast = s.plain && s.started && !s.hasUpdate && !s.completed && s.state == State::Alive && s.duration > 0 &&
             s.parent == NONE && q >= 0 && (s.loops < 0 || s.completedLoops < s.loops);
    if (!s.fast) return;
    s.loopTime = static_cast<float>(q - static_cast<double>(s.completedLoops) * s.duration);
    s.invDuration = 1.0f / s.duration;
    s.curve = Sampled(s.ease) ? detail::EASE_TABLE.values[static_cast<std::size_t>(s.ease)] : nullptr;
    s.valueCount = static_cast<std::uint8_t>(s.axis == ALL_AXES ? s.ops->count : 1);
    // Stays fixed until the next full step, which comes at the latest when this loop ends.
    s.reverse = s.loopType == LoopType::Yoyo && (s.completedLoops & 1);
}

bool TweenManager::ChildrenAlive(const Slot& s) const {
    for (std::uint32_t c = s.firstChild; c != NONE; c = At(c).next) {
        const Slot& ch = At(c);
        // Children killed on their own are passed over; they do not end the sequence.
        if (ch.state == State::Alive && (!Alive(ch) || !ChildrenAlive(ch))) return false;
    }
    return true;
}

double TweenManager::ChildTotal(const Slot& s) const {
    // A negative loop count is taken as one loop, so the result is finite for endless tweens too.
    return static_cast<double>(s.delay) + static_cast<double>(s.duration) * std::max(s.loops, 1);
}

void TweenManager::Capture(Slot& s) {
    if (s.kind == Kind::Property && s.ops && !s.hasFrom) s.ops->read(s, s.from);
}

// Puts the tween at time p, counted from the start of its delay, and runs the callbacks due on the
// way. Returns false once the slot is dead, after which the caller must leave it alone.
bool TweenManager::ApplyAt(std::uint32_t index, double p) {
    Slot* s = &At(index);
    const std::uint32_t generation = s->generation;
    // Any callback may kill this tween, so this is asked after each one. The generation also
    // catches a slot that has been reused.
    auto gone = [&] { return At(index).generation != generation || At(index).state != State::Alive; };
    if (p < s->delay) {
        if (!s->started) return true;
        // A started child can be taken back into its delay when its sequence plays backwards; it
        // then rests at its start value.
        p = s->delay;
    }
    if (!s->started) {
        s->started = true;
        // The start value is read here, after the delay, so changes made to the property during
        // the delay count.
        Capture(*s);
    }
    const double q = p - s->delay;
    const double d = s->duration;
    bool finished;
    int loop;
    double local;
    if (d <= 0) {
        finished = true;
        loop = 0;
        local = 0;
    } else if (s->loops >= 0 && q >= d * std::max(s->loops, 1)) {
        // The end belongs to the last loop. With duration 2, 3 loops and q = 6, dividing would
        // give a fourth loop at 0; instead it is loop 2 at local time 2, exactly the end value.
        finished = true;
        loop = std::max(s->loops, 1) - 1;
        local = d;
    } else {
        finished = false;
        // Duration 2 and q = 5 give loop 2 with 1 second left over. The upper limit keeps an
        // endless tween's loop number within int.
        loop = static_cast<int>(std::min(std::floor(q / d), static_cast<double>(std::numeric_limits<int>::max() - 1)));
        local = q - loop * d;
    }
    // Loops passed since the last step end at their end value, each with its step callback.
    while (s->completedLoops < loop) {
        if (!ApplyLoop(index, s->completedLoops, d) || gone()) return false;
        s->completedLoops++;
        Fire(index, &Callbacks::onStep);
        if (gone()) return false;
        // The children go back to their starts so that the next loop plays them and their
        // callbacks again. A Yoyo sequence plays back from where it stands and needs no rewind.
        if (s->kind == Kind::Sequence && s->loopType == LoopType::Restart) Rewind(index);
        if (gone()) return false;
    }
    if (!ApplyLoop(index, loop, local) || gone()) return false;
    Fire(index, &Callbacks::onUpdate);
    if (gone()) return false;
    // A child can be applied at its end more than once, and completed keeps its completion
    // callbacks from running again until Rewind clears it.
    if (finished && !s->completed) {
        s->completed = true;
        s->completedLoops = loop + 1;
        Fire(index, &Callbacks::onStep);
        if (gone()) return false;
        Fire(index, &Callbacks::onComplete);
        if (gone()) return false;
        // A finished child stays alive, because its sequence may still loop or play back; it goes
        // when the sequence does.
        if (s->parent == NONE) {
            Release(index);
            return false;
        }
    }
    return true;
}

bool TweenManager::ApplyLoop(std::uint32_t index, int loop, double local) {
    Slot& s = At(index);
    const double d = s.duration;
    // Odd Yoyo loops are mirrored: loop 1 of a 2 second tween at 0.5 gives x = 0.25 and is shown
    // at 0.75. A sequence would go to 1.5, moving backwards.
    const bool back = s.loopType == LoopType::Yoyo && (loop % 2) == 1;
    if (s.kind == Kind::Property) {
        // Without a duration the tween goes straight to its end value.
        float x = d > 0 ? static_cast<float>(local / d) : 1.0f;
        return ApplyProperty(index, back ? 1 - x : x);
    }
    if (s.kind == Kind::Sequence) {
        const std::uint32_t generation = s.generation;
        SequenceGoto(index, back ? d - local : local, !back);
        // SequenceGoto reports nothing, so whether a callback killed the sequence is read from the
        // slot.
        return At(index).generation == generation && At(index).state == State::Alive;
    }
    return true;
}

bool TweenManager::ApplyProperty(std::uint32_t index, float x) {
    Slot& s = At(index);
    // A delayed call has nothing to write, but its callbacks still run in ApplyAt.
    if (!s.ops) return true;
    const float e = Sample(s.ease, x);
    float v[3];
    const int count = s.axis == ALL_AXES ? s.ops->count : 1;
    if (s.shake != NONE) {
        // At the end the offset is exactly zero, so the object comes to rest where it started.
        Vec3 o = x >= 1 ? Vec3{0, 0, 0} : shakes[s.shake].Offset(e);
        for (int i = 0; i < count; ++i)
            v[i] = s.from[i] + o[i];
    } else {
        for (int i = 0; i < count; ++i)
            v[i] = s.from[i] + (s.to[i] - s.from[i]) * e;
    }
    if (s.ops->write(s, v)) return true;
    Release(Root(index)); // the subject is gone: so is the animation it was part of
    return false;
}

void TweenManager::SequenceGoto(std::uint32_t index, double u, bool forward) {
    const std::uint32_t generation = At(index).generation;
    auto gone = [&] { return At(index).generation != generation || At(index).state != State::Alive; };
    Slot& seq = At(index);
    // Backwards the children are visited in reverse, so where several move one property, the one
    // added first writes last.
    for (std::uint32_t c = forward ? seq.firstChild : seq.lastChild; c != NONE;) {
        Slot& ch = At(c);
        // Read before the callbacks run, which may change the slots.
        const std::uint32_t following = forward ? ch.next : ch.prev;
        if (ch.state == State::Alive) {
            const double cs = ch.startInParent;
            if (ch.kind == Kind::Callback) {
                // lastLocal below 0 means not yet reached. A callback therefore fires once per
                // pass, and only while the sequence moves forward.
                if (forward && u >= cs && ch.lastLocal < 0) {
                    ch.lastLocal = 0;
                    Fire(c, &Callbacks::onComplete);
                    if (gone()) return;
                }
            } else if (!(u < cs && ch.lastLocal < 0)) {
                // A child not yet reached is skipped, so it captures its start value when its turn
                // comes. After that the time is clamped to its length: with start 1 and total 2, u
                // = 5 gives 2, which finishes a child the step jumped over, and u = 0.5 gives 0.
                const double t = std::clamp(u - cs, 0.0, ChildTotal(ch));
                // A child whose time has not changed is not written again, which leaves the
                // property to later children.
                if (t != ch.lastLocal) {
                    ch.lastLocal = t;
                    if (!Alive(ch))
                        Release(Root(c));
                    else
                        (void)ApplyAt(c, t);
                    if (gone()) return;
                }
            }
        }
        c = following;
    }
}

// Runs from the last child to the first, so a property moved by several ends at the start value of
// the one added first. The captured start values are kept, and no callbacks fire.
void TweenManager::Rewind(std::uint32_t index) {
    Slot& seq = At(index);
    for (std::uint32_t c = seq.lastChild; c != NONE;) {
        Slot& ch = At(c);
        const std::uint32_t previous = ch.prev;
        if (ch.state == State::Alive) {
            if (ch.kind == Kind::Callback) {
                // Marks it as not reached, so it fires again in the next loop.
                ch.lastLocal = -1;
            } else if (ch.lastLocal >= 0) {
                if (ch.kind == Kind::Sequence)
                    Rewind(c);
                else if (Alive(ch))
                    (void)ApplyLoop(c, 0, 0);
                // Not -1: the child has just been put at its start, so SequenceGoto leaves it
                // alone until its time moves on.
                ch.lastLocal = 0;
                ch.completed = false;
                ch.completedLoops = 0;
            }
        }
        c = previous;
    }
}

// The tween may be dead when this returns, so callers check before they go on.
void TweenManager::Fire(std::uint32_t index, TweenCallback Callbacks::*which) {
    const TweenCallback& fn = CallbacksAt(index).*which;
    if (fn) fn();
}

// ---- killing -------------------------------------------------------------------

bool TweenManager::HoldsTarget(std::uint32_t index, const ObjectId& target) const {
    const Slot& s = At(index);
    // A sequence also matches through any living child, at any depth, so killing by one child's
    // target ends the whole sequence.
    if (s.target == target) return true;
    for (std::uint32_t c = s.firstChild; c != NONE; c = At(c).next)
        if (At(c).state == State::Alive && HoldsTarget(c, target)) return true;
    return false;
}

int TweenManager::Kill(const Object& target, bool complete) {
    const ObjectId id = target.Id();
    // An empty id would match the tweens that have no target.
    if (id.generation == 0) return 0;
    int killed = 0;
    ++busy;
    auto scan = [&](const std::vector<ActiveEntry>& list) {
        // Goes by index and copies the entry, because a completion callback may start tweens and
        // so add to pending during the scan.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const ActiveEntry e = list[i];
            Slot* s = Live(e.index, e.generation);
            // Children are reached through their root, so a sequence is killed and counted once.
            if (!s || s->parent != NONE || !HoldsTarget(e.index, id)) continue;
            KillSlot(e.index, complete);
            ++killed;
        }
    };
    scan(active);
    scan(pending);
    EndBusy();
    return killed;
}

int TweenManager::Kill(const Transform& target, bool complete) {
    return Kill(target.gameObject(), complete);
}

int TweenManager::KillAll() {
    int killed = 0;
    ++busy;
    for (auto* list : {&active, &pending})
        for (const ActiveEntry& e : *list)
            if (Slot* s = Live(e.index, e.generation); s && s->parent == NONE) {
                // Runs no callbacks, so neither list changes during the walk, and the slots are
                // freed in EndBusy.
                Release(e.index);
                ++killed;
            }
    EndBusy();
    return killed;
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t n = 0;
    // A sequence counts as one; children still listed until the next EndBusy are left out.
    for (auto* list : {&active, &pending})
        for (const ActiveEntry& e : *list)
            if (const Slot* s = Live(e.index, e.generation); s && s->parent == NONE) ++n;
    return n;
}

void TweenManager::KillSlot(std::uint32_t index, bool complete) {
    ++busy;
    const std::uint32_t generation = At(index).generation;
    // With the subject or link gone there is nothing to complete, and the tween just ends.
    if (complete && Alive(At(index))) {
        Slot& s = At(index);
        // Killed before its first step, so the delay is skipped and the start value read now.
        if (!s.started) {
            s.started = true;
            Capture(s);
        }
        if (s.loops >= 0) {
            // Jump to the end; the completion callbacks run on the way.
            (void)ApplyAt(index, ChildTotal(s));
        } else if (ApplyLoop(index, s.completedLoops, s.duration) && Live(index, generation)) {
            // An endless tween has no end to jump to: the loop under way is taken to its end and
            // only onComplete runs.
            Fire(index, &Callbacks::onComplete);
        }
    }
    // ApplyAt has already released a finished top-level tween, while a child or an endless tween
    // is still alive here. The saved generation tells them apart.
    if (Live(index, generation)) Release(index);
    EndBusy();
}

std::uint32_t TweenManager::Root(std::uint32_t index) const {
    while (At(index).parent != NONE)
        index = At(index).parent;
    return index;
}

// Ends a tween without callbacks; a second call on a dead slot does nothing. A dead child stays
// linked, and SequenceGoto and Rewind pass it over.
void TweenManager::Release(std::uint32_t index) {
    Slot& s = At(index);
    if (s.state != State::Alive) return;
    MarkDead(index);
    if (s.parent != NONE) return; // freed with its sequence
    if (busy > 0)
        deferredFree.push_back(index);
    else
        Free(index);
}

void TweenManager::MarkDead(std::uint32_t index) {
    Slot& s = At(index);
    if (s.state != State::Alive) return;
    s.state = State::Dead;
    // Raised at death, not on reuse, so handles stop working at once. 0 is skipped because empty
    // handles carry it.
    if (++s.generation == 0) s.generation = 1;
    activeDirty = true;
    // Children die with their sequence, so handles to them end too.
    for (std::uint32_t c = s.firstChild; c != NONE; c = At(c).next)
        MarkDead(c);
}

// Children still linked are freed first, dead ones included, which is why Release leaves a killed
// child in place.
void TweenManager::Free(std::uint32_t index) {
    Slot& s = At(index);
    for (std::uint32_t c = s.firstChild; c != NONE;) {
        std::uint32_t following = At(c).next;
        Free(c);
        c = following;
    }
    if (s.shake != NONE) freeShakes.push_back(s.shake);
    // Cleared so that the path cannot be handed back twice.
    s.shake = NONE;
    s.firstChild = s.lastChild = NONE;
    s.state = State::Free;
    freeSlots.push_back(index);
}

} // namespace platform
