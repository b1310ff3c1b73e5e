#pragma once

#include "platform/core/routine.h"
#include "platform/core/time.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;
class Log;

// Runs the timed routines and the named delayed calls of one world. Routines resume after
// every Update of a frame and before LateUpdate; a wait always resumes on a later frame than
// the one it started on. Delayed calls run just before the routines, in due-time order.
class Scheduler {
public:
    Scheduler(const Time& clock, Log& logger) : time(clock), log(logger) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Takes the routine over and runs it up to its first wait.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    std::size_t RunningCount() const;

    void Invoke(Component& owner, std::string_view name, float seconds, std::function<void()> fn);
    void CancelInvoke(const Component& owner, std::string_view name);
    void CancelAllInvokes(const Component& owner);
    bool IsInvoking(const Component& owner, std::string_view name) const;

    // Called by the world: run due delayed calls, then resume due routines.
    void RunInvokes();
    void ResumeRoutines();
    // Drops everything of an owner that is being destroyed.
    void ForgetOwner(const Component& owner);
    // Ends everything (world teardown).
    void Clear();

    const Time& time;
    Log& log;

private:
    friend struct Routine::FinalAwaiter;
    void Kill(RoutineEntry& e);
    void Compact();

    struct InvokeEntry {
        const Component* owner;
        std::string name;
        double due;
        std::uint64_t frame;
        std::uint64_t seq;
        std::function<void()> fn;
        bool cancelled = false;
    };

    std::vector<std::unique_ptr<RoutineEntry>> entries;
    std::vector<InvokeEntry> invokes;
    std::vector<std::size_t> dueInvokes;
    std::uint32_t nextId = 1;
    std::uint64_t nextInvokeSeq = 1;
    bool needsCompact = false;
    bool runningInvokes = false;
};

} // namespace platform
