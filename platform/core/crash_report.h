#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The crash report of a running game: a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL)
// or an exception nobody caught appends a symbolised backtrace to the log file and tells the
// player on standard error where it is, then the process dies of the signal as it would have.
// A signal's handler is the process's, not a world's: the zadizu command installs it once,
// tests do not, and a sanitizer build keeps the sanitizers' handlers.
class CrashReport {
public:
    // Reports into logFile (appended) from now on. Calling it again moves the report elsewhere.
    static void Install(const std::filesystem::path& logFile);

    // Crashes the process on purpose, for checking the report: "segv" (a write through a null
    // pointer), "abort" or "exception" (an uncaught std::runtime_error). False for another kind.
    static bool Force(const std::string& kind);
};

} // namespace platform
