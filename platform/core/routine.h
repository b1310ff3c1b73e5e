#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace platform {

class Scheduler;
struct RoutineEntry;

// A timed routine: a C++20 coroutine that waits on scaled or real seconds, the next
// frame, a condition, or another routine, and is resumed by the world's scheduler after
// every Update of a frame. Start one with Component::StartRoutine; it runs at once up to
// its first wait.
//
// A routine takes its parameters by value and keeps no reference to a caller's locals.
// A lambda that is a coroutine must capture nothing: captures die at the first suspension.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    // Awaiting a routine runs it at once (symmetric transfer); the caller resumes when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
        ~Awaiter() {
            if (child) child.destroy();
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    Awaiter operator co_await() && noexcept { return Awaiter{std::exchange(handle, {})}; }

    // Hands the coroutine frame over (to the scheduler).
    Handle Release() { return std::exchange(handle, {}); }
    bool Valid() const { return static_cast<bool>(handle); }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// Returned by StartRoutine; StopRoutine with it ends that routine. 0 means "did not start".
struct RoutineHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : std::uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, Until };

// One started routine: the stack of nested coroutine frames (outermost first) and what the
// innermost one waits for.
struct RoutineEntry {
    Scheduler* scheduler = nullptr;
    std::vector<Routine::Handle> stack;
    std::uint32_t id = 0;
    const void* owner = nullptr; // the owning component
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;
    std::uint64_t suspendFrame = 0;
    bool (*predicate)(void*) = nullptr;
    void* predicateState = nullptr;
    bool running = false;
    bool finished = false;
    bool stopped = false;
};

// Scheduler facts the awaitables need.
double SchedulerScaledTime(const Scheduler& s);
double SchedulerRealTime(const Scheduler& s);
std::uint64_t SchedulerFrame(const Scheduler& s);

// Waits the given seconds of scaled game time (frozen while the time scale is 0).
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        RoutineEntry* e = h.promise().entry;
        e->wait = WaitKind::ScaledSeconds;
        e->wakeTime = SchedulerScaledTime(*e->scheduler) + seconds;
        e->suspendFrame = SchedulerFrame(*e->scheduler);
    }
    void await_resume() const noexcept {}
};

// Waits the given seconds of unscaled time (runs on while the game is paused).
struct WaitRealSeconds {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        RoutineEntry* e = h.promise().entry;
        e->wait = WaitKind::RealSeconds;
        e->wakeTime = SchedulerRealTime(*e->scheduler) + seconds;
        e->suspendFrame = SchedulerFrame(*e->scheduler);
    }
    void await_resume() const noexcept {}
};

// Resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        RoutineEntry* e = h.promise().entry;
        e->wait = WaitKind::NextFrame;
        e->suspendFrame = SchedulerFrame(*e->scheduler);
    }
    void await_resume() const noexcept {}
};

// Resumes on the first later frame on which the predicate is true. The predicate lives in
// the coroutine frame while it waits, so waiting allocates nothing.
template <class F> struct WaitUntilAwaiter {
    F predicate;
    static bool Call(void* p) { return static_cast<bool>((*static_cast<F*>(p))()); }
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        RoutineEntry* e = h.promise().entry;
        e->wait = WaitKind::Until;
        e->predicate = &Call;
        e->predicateState = &predicate;
        e->suspendFrame = SchedulerFrame(*e->scheduler);
    }
    void await_resume() const noexcept {}
};
template <class F> WaitUntilAwaiter<F> WaitUntil(F predicate) {
    return WaitUntilAwaiter<F>{std::move(predicate)};
}

} // namespace platform
