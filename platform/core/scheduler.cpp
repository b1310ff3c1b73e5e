#include "platform/core/scheduler.h"

#include "platform/core/component.h"
#include "platform/core/log.h"

#include <algorithm>
#include <exception>

namespace platform {

namespace {
// Frame times are floats: 100 steps of 0.01 add up to a hair under 1 s. Waits count as done
// within this margin, far below any frame, so they do not end a frame late.
constexpr double WAIT_EPSILON = 1e-5;
} // namespace

double SchedulerScaledTime(const Scheduler& s) {
    return s.time.scaledTimeExact();
}
double SchedulerRealTime(const Scheduler& s) {
    return s.time.unscaledTimeExact();
}
std::uint64_t SchedulerFrame(const Scheduler& s) {
    return s.time.frameCount();
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (entry) entry->scheduler->log.Error("routine ended by an error: " + what);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    RoutineEntry* e = h.promise().entry;
    std::coroutine_handle<> next = h.promise().continuation;
    // The finished frame is the innermost one of its entry: drop it and go on with its caller.
    if (e && !e->stack.empty() && e->stack.back() == h) {
        e->stack.pop_back();
        h.destroy();
        if (e->stack.empty()) e->finished = true;
    }
    if (next && e && !e->stopped) return next;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    RoutineEntry* e = parent.promise().entry;
    Handle c = std::exchange(child, {});
    c.promise().entry = e;
    c.promise().continuation = parent;
    e->stack.push_back(c);
    return c;
}

Scheduler::~Scheduler() {
    Clear();
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto entry = std::make_unique<RoutineEntry>();
    RoutineEntry* e = entry.get();
    e->scheduler = this;
    e->id = nextId++;
    if (nextId == 0) nextId = 1;
    e->owner = &owner;
    Routine::Handle h = routine.Release();
    h.promise().entry = e;
    e->stack.push_back(h);
    entries.push_back(std::move(entry));
    owner.routineCount++;
    e->running = true;
    e->suspendFrame = time.frameCount();
    h.resume();
    e->running = false;
    RoutineHandle handle{e->id};
    if (e->finished || e->stopped) Kill(*e);
    return handle;
}

void Scheduler::Kill(RoutineEntry& e) {
    // Let go of the owner at once: a routine stopped from inside itself (its object destroyed
    // under it) may outlive its owner until it reaches its next wait.
    if (e.owner) {
        auto* owner = const_cast<Component*>(static_cast<const Component*>(e.owner));
        owner->routineCount--;
        e.owner = nullptr;
    }
    e.stopped = true;
    if (e.running) return; // stopped from inside itself: it ends at its next wait
    // Destroy innermost first; each frame's locals die with it.
    while (!e.stack.empty()) {
        Routine::Handle h = e.stack.back();
        e.stack.pop_back();
        h.destroy();
    }
    needsCompact = true;
}

void Scheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : entries) {
        if (e && e->id == handle.id && e->owner) {
            Kill(*e);
            return;
        }
    }
}

void Scheduler::StopAll(const Component& owner) {
    if (owner.routineCount == 0) return;
    for (auto& e : entries) {
        if (e && e->owner == &owner) Kill(*e);
    }
}

std::size_t Scheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(
        entries.begin(), entries.end(), [](const auto& e) { return e && e->owner && !e->stopped && !e->finished; }));
}

void Scheduler::ResumeRoutines() {
    const std::uint64_t frame = time.frameCount();
    const double now = time.scaledTimeExact();
    const double real = time.unscaledTimeExact();
    // Index loop: routines started while resuming are appended and wait for a later frame.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        RoutineEntry* e = entries[i].get();
        if (!e || !e->owner || e->stopped) continue;
        if (e->suspendFrame >= frame) continue;
        bool ready = false;
        switch (e->wait) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            ready = true;
            break;
        case WaitKind::ScaledSeconds:
            ready = now >= e->wakeTime - WAIT_EPSILON;
            break;
        case WaitKind::RealSeconds:
            ready = real >= e->wakeTime - WAIT_EPSILON;
            break;
        case WaitKind::Until:
            ready = e->predicate(e->predicateState);
            break;
        }
        if (!ready) continue;
        e->wait = WaitKind::None;
        e->running = true;
        e->stack.back().resume();
        e = entries[i].get(); // entries may have grown; the entry itself never moves
        e->running = false;
        if (e->finished || e->stopped) Kill(*e);
    }
    if (needsCompact) Compact();
}

void Scheduler::Compact() {
    std::erase_if(entries, [](const std::unique_ptr<RoutineEntry>& e) { return !e || (!e->owner && !e->running); });
    needsCompact = false;
}

void Scheduler::ForgetOwner(const Component& owner) {
    StopAll(owner);
    CancelAllInvokes(owner);
}

void Scheduler::Clear() {
    for (auto& e : entries) {
        if (e) {
            e->running = false;
            Kill(*e);
        }
    }
    entries.clear();
    invokes.clear();
}

void Scheduler::Invoke(Component& owner, std::string_view name, float seconds, std::function<void()> fn) {
    invokes.push_back(InvokeEntry{&owner, std::string(name), time.scaledTimeExact() + std::max(0.0f, seconds),
                                  time.frameCount(), nextInvokeSeq++, std::move(fn)});
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view name) {
    for (auto& inv : invokes)
        if (inv.owner == &owner && inv.name == name) inv.cancelled = true;
}

void Scheduler::CancelAllInvokes(const Component& owner) {
    for (auto& inv : invokes)
        if (inv.owner == &owner) inv.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(invokes.begin(), invokes.end(), [&](const InvokeEntry& inv) {
        return !inv.cancelled && inv.owner == &owner && inv.name == name;
    });
}

void Scheduler::RunInvokes() {
    if (invokes.empty() || runningInvokes) return;
    const double now = time.scaledTimeExact();
    const std::uint64_t frame = time.frameCount();
    dueInvokes.clear();
    for (std::size_t i = 0; i < invokes.size(); ++i) {
        const InvokeEntry& inv = invokes[i];
        if (!inv.cancelled && inv.frame < frame && now >= inv.due - WAIT_EPSILON) dueInvokes.push_back(i);
    }
    if (!dueInvokes.empty()) {
        std::stable_sort(dueInvokes.begin(), dueInvokes.end(), [&](std::size_t a, std::size_t b) {
            return invokes[a].due < invokes[b].due ||
                   (invokes[a].due == invokes[b].due && invokes[a].seq < invokes[b].seq);
        });
        runningInvokes = true;
        // Indices stay valid while calls run: calls added meanwhile are only appended, and a
        // call cancelled by an earlier one in this batch is skipped.
        for (std::size_t i : dueInvokes) {
            if (invokes[i].cancelled) continue;
            invokes[i].cancelled = true;
            std::function<void()> fn = std::move(invokes[i].fn);
            if (fn) fn();
        }
        runningInvokes = false;
    }
    std::erase_if(invokes, [](const InvokeEntry& inv) { return inv.cancelled; });
}

} // namespace platform
