#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class Log;

// The game's only persistent state: typed settings (int32, float, string) under
// string keys, kept in one SQLite file in the data directory.
//
// Reads come from an in-memory copy of the whole store; writes change that copy
// and queue a pending change. Save() writes every pending change in one
// transaction, so after a crash the file holds the last committed Save (or, if
// the crash hit the commit itself, the one before), never a mix. The file runs
// in WAL mode with synchronous=NORMAL: a commit survives a killed process, and a
// power cut can lose the last commits but never tears one.
//
// A file that cannot be read is moved aside with a ".corrupt-<UTC time>" suffix
// and the store starts empty; a single value out of range is skipped with a
// warning; a data directory that cannot be written makes the
// store fall back to memory for the session. Nothing here throws.
//
// Needs a Log for its error lines. Main thread only; not copyable.
class SettingsStore {
public:
    // Called for every operation, for the runner's trace: op is "set", "delete",
    // "delete_all" or "save"; key is empty for delete_all/save; value is the
    // written value for set and null otherwise; ok is false for a save that failed.
    using Observer =
        std::function<void(std::string_view op, std::string_view key, const nlohmann::json& value, bool ok)>;

    explicit SettingsStore(Log& logTo);
    // Saves pending changes (without telling the observer, which may be gone by now).
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens (creating directories and the file as needed) and loads the store.
    // Returns false when the file cannot be used and the store fell back to memory;
    // the store is open either way. A broken file that was moved aside still
    // returns true: the store is persistent again, on a fresh file. Call once,
    // before any write.
    [[nodiscard]] bool Open(const std::filesystem::path& file);
    // An empty store that is never written anywhere (fallback, tests).
    void OpenInMemory();
    bool IsOpen() const { return open; }
    bool IsPersistent() const { return db != nullptr; }
    // The backing file; empty when not persistent.
    const std::filesystem::path& File() const { return path; }

    // A key that is absent or holds another type reads as the caller's default; another type
    // also logs one warning naming the key (once per key).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    // A write replaces the key's value and type. NaN cannot be stored: SetFloat
    // with NaN logs an error and leaves the key as it was.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool Has(std::string_view key) const;
    void Delete(std::string_view key);
    void DeleteAll();

    // Writes every change since the last successful Save in one transaction.
    // On failure logs an error, keeps the changes for the next Save and returns
    // false. A memory-only store has nothing to write and returns true; a store whose file could
    // not be opened (it fell back to memory, and Open said why) fails every Save that has changes,
    // so the game knows its progress is not being kept.
    [[nodiscard]] bool Save();
    // Changes that the next Save would write (a delete-all counts as one).
    std::size_t PendingChanges() const { return pending.size() + (pendingDeleteAll ? 1 : 0); }
    // Saves that failed since Open (a later success does not reset it).
    std::size_t FailedSaves() const { return failedSaves; }

    void SetObserver(Observer newObserver) { observer = std::move(newObserver); }

private:
    using Value = std::variant<int, float, std::string>;

    enum class OpenStatus { Ok, Unreadable, Unusable };
    struct OpenResult {
        OpenStatus status;
        std::string reason;
    };

    // Both ways of opening start here: no file, no values, nothing pending.
    void StartEmpty();
    OpenResult OpenFile(const std::filesystem::path& file);
    // Checks that the file holds our table; a file with no tables at all is empty.
    OpenResult CheckSchema(bool& empty);
    OpenResult LoadValues();
    // Adds one row of the settings table to values; returns what is wrong with it, if anything.
    std::string LoadRow(sqlite3_stmt* stmt);
    [[nodiscard]] bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo, std::string& error);
    bool WriteChanges();
    void CloseFile();
    void Write(std::string_view key, Value value);
    void Notify(std::string_view op, std::string_view key, const nlohmann::json& value, bool ok = true) const;
    template <typename T> const T* Find(std::string_view key) const;
    void WarnWrongType(std::string_view key, const char* wanted) const;

    Log& log;
    Observer observer;
    bool open = false;
    // Open was asked for a file and fell back to memory.
    bool lostFile = false;
    std::filesystem::path path;

    // Every key and value as the game sees it (saved state plus pending changes).
    std::map<std::string, Value, std::less<>> values;
    // Changes since the last Save, applied after pendingDeleteAll; nullopt deletes the key.
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    bool pendingDeleteAll = false;
    std::size_t failedSaves = 0;
    // Keys already reported as holding another type than asked for.
    mutable std::map<std::string, bool, std::less<>> warnedKeys;

    // Open connection and the statements Save uses, prepared once per file.
    sqlite3* db = nullptr;
    sqlite3_stmt* beginStmt = nullptr;
    sqlite3_stmt* commitStmt = nullptr;
    sqlite3_stmt* rollbackStmt = nullptr;
    sqlite3_stmt* upsertStmt = nullptr;
    sqlite3_stmt* deleteStmt = nullptr;
    sqlite3_stmt* deleteAllStmt = nullptr;
};

} // namespace platform
