#pragma once

#include <filesystem>
#include <string>

namespace platform {

// An advisory lock on a file in the data directory, held for as long as the game runs, so that
// two games never write back their own copies of the same saved progress. The lock goes with
// the process: a killed game never leaves the directory locked.
class DataDirectoryLock {
public:
    DataDirectoryLock() = default;
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    // Takes the lock on dir/LOCK_FILE without waiting. False with the reason in error when
    // another game holds it or the file cannot be made.
    [[nodiscard]] bool Acquire(const std::filesystem::path& dir, std::string& error);
    bool Held() const { return fd >= 0; }

    static constexpr const char* LOCK_FILE = "zadizu.lock";

private:
    int fd = -1;
};

} // namespace platform
