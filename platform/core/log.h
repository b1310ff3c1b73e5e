#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel : std::uint8_t { Info, Warning, Error };

// "info", "warning", "error": the names used in traces and captures.
std::string_view LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string msg;
};

// The debug log. Components write plain lines; each line goes to every sink:
// the console, a log file in the data directory, the runner's trace, and a
// capture that tests read. A world owns one log; there is no global logger.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    // Console output (standard error) is on by default; the runner and tests turn it off.
    void SetConsole(bool on) { console = on; }
    // Appends every line to this file; returns false (and logs an error) if it cannot be opened.
    [[nodiscard]] bool OpenFile(const std::string& path);
    void CloseFile();

    // Extra sinks (the runner's trace). Returns an id for RemoveSink.
    int AddSink(Sink sink);
    void RemoveSink(int id);

    // Capture for tests: every line since the capture started.
    void StartCapture() {
        capturing = true;
        captured.clear();
    }
    const std::vector<LogLine>& Captured() const { return captured; }
    bool Contains(std::string_view msg) const;
    bool Contains(LogLevel level, std::string_view msg) const;
    void ClearCapture() { captured.clear(); }

private:
    struct FileSink;
    bool console = true;
    bool capturing = false;
    std::vector<LogLine> captured;
    std::vector<std::pair<int, Sink>> sinks;
    int nextSinkId = 1;
    std::unique_ptr<FileSink> file;
};

} // namespace platform
