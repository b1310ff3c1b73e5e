#include "platform/core/log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace platform {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "info";
}

namespace {
spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    }
    return spdlog::level::info;
}

// One console logger for the process; worlds only decide whether to write to it.
spdlog::logger& ConsoleLogger() {
    // Built on the first call; a local static is initialised once even when several threads arrive
    // together.
    static auto logger = [] {
        auto l = std::make_shared<spdlog::logger>("zadizu", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        l->set_pattern("[%l] %v");
        return l;
    }();
    return *logger;
}
} // namespace

// Completed ahead of the constructor and destructor because deleting the object held by file needs
// the full type.
struct Log::FileSink {
    std::shared_ptr<spdlog::logger> logger;
};

Log::Log() = default;
Log::~Log() {
    CloseFile();
}

void Log::Write(LogLevel level, std::string_view text) {
    // The text is passed as an argument, not as the format, so braces in a message are printed as
    // they are.
    if (console) ConsoleLogger().log(ToSpd(level), "{}", text);
    if (file) file->logger->log(ToSpd(level), "{}", text);
    if (capturing) captured.push_back({level, std::string(text)});
    for (auto& [id, sink] : sinks)
        sink(level, text);
}

// The log file keeps to a few MB: past LOG_FILE_BYTES it is renamed (zadizu.log to zadizu.1.log,
// that one to zadizu.2.log) and a new one started; the oldest beyond KEPT_LOG_FILES goes.
constexpr std::size_t LOG_FILE_BYTES = 4 * 1024 * 1024;
constexpr std::size_t KEPT_LOG_FILES = 3;

bool Log::OpenFile(const std::string& path) {
    CloseFile();
    try {
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, LOG_FILE_BYTES, KEPT_LOG_FILES);
        auto logger = std::make_shared<spdlog::logger>("file", sink);
        logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        logger->flush_on(spdlog::level::info);
        file = std::make_unique<FileSink>(FileSink{std::move(logger)});
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        Error("cannot open log file " + path + ": " + e.what());
        return false;
    }
}

void Log::CloseFile() {
    if (file) file->logger->flush();
    file.reset();
}

int Log::AddSink(Sink sink) {
    // Numbers are not given out again after a removal, so an old id cannot remove a newer sink.
    int id = nextSinkId++;
    sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::erase_if(sinks, [id](const auto& s) { return s.first == id; });
}

bool Log::Contains(std::string_view msg) const {
    // Compares the whole message; part of one does not match.
    return std::any_of(captured.begin(), captured.end(), [&](const LogLine& l) { return l.msg == msg; });
}

bool Log::Contains(LogLevel level, std::string_view msg) const {
    return std::any_of(captured.begin(), captured.end(),
                       [&](const LogLine& l) { return l.level == level && l.msg == msg; });
}

} // namespace platform
