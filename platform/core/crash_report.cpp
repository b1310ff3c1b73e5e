#include "platform/core/crash_report.h"

#include <backward.hpp>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include <ucontext.h>

namespace platform {

namespace {

// Set before the handlers go in and read only by them.
char logPath[4096] = {};

constexpr int SIGNALS[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Writes the report. Not strictly async-signal-safe (stdio, the symbol lookup): the process is
// going down anyway, and a partial report beats none.
void Report(const char* what, void* errorAddress) {
    std::FILE* log = logPath[0] ? std::fopen(logPath, "a") : nullptr;
    std::FILE* out = log ? log : stderr;
    char when[32] = "";
    std::time_t now = std::time(nullptr);
    if (std::tm tm{}; localtime_r(&now, &tm)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &tm);
    std::fprintf(out, "%s.000 [critical] the game crashed: %s\n", when, what);
    backward::StackTrace trace;
    if (errorAddress)
        trace.load_from(errorAddress, 64);
    else
        trace.load_here(64);
    trace.skip_n_firsts(errorAddress ? 0 : 3); // the report's own frames
    backward::Printer printer;
    printer.color_mode = backward::ColorMode::never;
    printer.address = true;
    printer.print(trace, out);
    std::fflush(out);
    if (log) {
        std::fclose(log);
        std::fprintf(stderr, "zadizu: the game crashed (%s); the backtrace is in %s\n", what, logPath);
    }
}

void OnSignal(int sig, siginfo_t* info, void* context) {
    // Once only: a second fault inside the report ends the process with the default action.
    for (int s : SIGNALS)
        std::signal(s, SIG_DFL);
    void* at = nullptr;
#if defined(__x86_64__)
    if (context) at = reinterpret_cast<void*>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    if (context) at = reinterpret_cast<void*>(static_cast<ucontext_t*>(context)->uc_mcontext.pc);
#endif
    (void)info;
    const char* name = sigabbrev_np(sig);
    std::string what = std::string("SIG") + (name ? name : "?");
    // An abort comes from the program itself: the trace from here shows who called it.
    Report(what.c_str(), sig == SIGABRT ? nullptr : at);
    std::raise(sig);
}

void OnTerminate() {
    std::string what = "an exception nobody caught";
    if (auto e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            what += std::string(": ") + ex.what();
        } catch (...) {
        }
    }
    Report(what.c_str(), nullptr);
    for (int s : SIGNALS)
        std::signal(s, SIG_DFL);
    std::abort();
}

} // namespace

void CrashReport::Install(const std::filesystem::path& logFile) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' own reports of a fault are the better ones: their handlers stay.
    (void)logFile;
    return;
#endif
    const std::string path = logFile.string();
    std::snprintf(logPath, sizeof logPath, "%s", path.size() < sizeof logPath ? path.c_str() : "");
    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int s : SIGNALS)
        sigaction(s, &action, nullptr);
    // A stack of its own, so a stack overflow can still be reported.
    static std::vector<char> altStack(64 * 1024);
    stack_t stack{};
    stack.ss_sp = altStack.data();
    stack.ss_size = altStack.size();
    sigaltstack(&stack, nullptr);
    std::set_terminate(OnTerminate);
}

bool CrashReport::Force(const std::string& kind) {
    if (kind == "segv") {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    } else if (kind == "abort") {
        std::abort();
    } else if (kind == "exception") {
        throw std::runtime_error("a crash asked for on the command line");
    }
    return false;
}

} // namespace platform
