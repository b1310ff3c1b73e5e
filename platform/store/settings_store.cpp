/*
 * Keeps settings in memory and writes changes to an SQLite file, one transaction per save. Opening
 * checks the file, loads its rows into values and prepares the statements; after that, reads use
 * values alone. A write updates values and notes the change in pending, which Save or the
 * destructor passes to WriteChanges. An unreadable file is renamed and a fresh one started, while
 * a merely unusable one stays in place and the session runs from memory with lostFile set. Open or
 * OpenInMemory must come before the first write.
 */
#include "platform/store/settings_store.h"

#include "platform/core/log.h"

#include <sqlite3.h>

#include <bit>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

namespace platform {

namespace {

// Bumped whenever the table changes; a file with another version is not ours.
constexpr int SCHEMA_VERSION = 1;
// The table exactly as created; SQLite keeps this text, and an existing file must
// match it. The value column has no declared type, so every value keeps the storage
// class it was bound with (INTEGER, REAL or TEXT), which is how its type is stored.
constexpr const char* CREATE_TABLE_SQL =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
// How long Save and Open wait for another connection's write lock, in milliseconds.
constexpr int BUSY_TIMEOUT_MS = 200;
// Companion files SQLite keeps next to the database; they move with it.
constexpr const char* COMPANION_SUFFIXES[] = {"-wal", "-shm", "-journal"};

// Errors that mean the bytes on disk are not a usable database (as opposed to
// I/O, permission or locking trouble, which leave the file alone).
bool IsUnreadable(int rc) {
    // Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and
    // 267 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// Runs a statement and returns the first column of its first row (empty if none).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    out.clear();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    // Later rows are still stepped through, so an error that appears after the first row reaches
    // the caller.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!first) continue;
        first = false;
        if (const unsigned char* text = sqlite3_column_text(stmt, 0))
            out.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Floats compare by bits so that -0 replaces 0 and a NaN never sneaks in as "equal".
bool SameValue(const std::variant<int, float, std::string>& a, const std::variant<int, float, std::string>& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

} // namespace

SettingsStore::SettingsStore(Log& logTo) : log(logTo) {}

SettingsStore::~SettingsStore() {
    if (db && PendingChanges() > 0) static_cast<void>(WriteChanges());
    CloseFile();
}

// Drops cached values and unsaved changes, so nothing set earlier ends up in the newly opened
// file. The store counts as open even if Open then fails, which lets the session go on from
// memory.
void SettingsStore::StartEmpty() {
    assert(!open && "SettingsStore opened twice");
    CloseFile();
    values.clear();
    pending.clear();
    pendingDeleteAll = false;
    open = true;
}

// On false the store still works from memory, but Save reports failure while changes are pending.
// The file is moved aside at most once: if the fresh one cannot be opened either, whatever the
// reason, the attempt ends.
bool SettingsStore::Open(const std::filesystem::path& file) {
    StartEmpty();
    // Until the file is open, what is set cannot be kept.
    lostFile = true;

    const std::string name = file.string();
    std::error_code ec;
    // Only regular files: SQLite would block reading a FIFO, follow a dangling link to create
    // a file elsewhere, or fail later on a directory.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::filesystem::path part = name + suffix;
        const auto link = std::filesystem::symlink_status(part, ec);
        if (link.type() == std::filesystem::file_type::not_found) continue;
        if (std::filesystem::status(part, ec).type() != std::filesystem::file_type::regular) {
            log.Error("settings store: cannot use " + part.string() + " (not a regular file" +
                      (std::filesystem::is_symlink(link) ? ", or a link to none" : "") +
                      "); settings will not be saved this session");
            return false;
        }
    }
    const std::filesystem::path dir = file.parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    if (ec) {
        log.Error("settings store: cannot create data directory " + dir.string() + " (" + ec.message() +
                  "); settings will not be saved this session");
        return false;
    }

    OpenResult result = OpenFile(file);
    if (result.status == OpenStatus::Unreadable) {
        // Closing would otherwise checkpoint into the broken file and delete its WAL.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        CloseFile();
        // A load that failed halfway has already put rows into values.
        values.clear();
        std::filesystem::path movedTo;
        std::string moveError;
        if (!MoveAside(file, movedTo, moveError)) {
            log.Error("settings store: " + name + " cannot be read (" + result.reason + ") nor moved aside (" +
                      moveError + "); settings will not be saved this session");
            return false;
        }
        log.Error("settings store: " + name + " cannot be read (" + result.reason + "); moved it to " +
                  movedTo.string() + " and starting empty");
        result = OpenFile(file);
    }
    if (result.status != OpenStatus::Ok) {
        CloseFile();
        values.clear();
        log.Error("settings store: cannot use " + name + " (" + result.reason +
                  "); settings will not be saved this session");
        return false;
    }
    path = file;
    lostFile = false;
    log.Info("settings store: opened " + name + " with " + std::to_string(values.size()) + " keys");
    return true;
}

void SettingsStore::OpenInMemory() {
    StartEmpty();
    lostFile = false;
}

// On failure db may still be open and values partly filled; the caller cleans up both. The status
// decides what happens to the file: Unreadable makes Open move it aside, Unusable leaves it where
// it is.
SettingsStore::OpenResult SettingsStore::OpenFile(const std::filesystem::path& file) {
    assert(!db && "previous file still open");
    auto fail = [this](int rc, const std::string& what) {
        // sqlite3_open_v2 can fail without giving a handle, when memory runs out, so the text then
        // comes from the code. The message is copied before the ROLLBACK, which would replace it.
        const std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (db && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return OpenResult{IsUnreadable(rc) ? OpenStatus::Unreadable : OpenStatus::Unusable, what + ": " + detail};
    };

    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot open");
    sqlite3_extended_result_codes(db, 1);
    // SQLite falls back to read-only access when it may not write the file, and still reports
    // success, so this has to be asked for.
    if (sqlite3_db_readonly(db, "main") == 1) return {OpenStatus::Unusable, "the file is read-only"};
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);

    // Read and check everything before changing anything, so that a file that is
    // moved aside keeps its bytes.
    std::string text;
    // One read transaction covers the integrity check, the schema and the rows, so they describe
    // the same state of the file even if another connection commits meanwhile.
    if ((rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc, "cannot begin");
    if ((rc = QueryText(db, "PRAGMA quick_check", text)) != SQLITE_OK) return fail(rc, "integrity check failed");
    bool empty = false;
    // quick_check answers "ok" for a sound file and otherwise lists problems, the first of which
    // becomes the reason.
    OpenResult loaded =
        text == "ok" ? CheckSchema(empty) : OpenResult{OpenStatus::Unreadable, "integrity check: " + text};
    if (loaded.status == OpenStatus::Ok && !empty) loaded = LoadValues();
    if (loaded.status != OpenStatus::Ok) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return loaded;
    }
    // The journal mode cannot change to WAL inside a transaction, so the read has to end first.
    if ((rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc, "cannot read");

    // WAL with synchronous=NORMAL: a commit is one append to the WAL without an
    // fsync, which survives a killed process; a power cut may lose the newest
    // commits but replays only whole ones.
    if ((rc = QueryText(db, "PRAGMA journal_mode=WAL", text)) != SQLITE_OK) return fail(rc, "cannot set journal mode");
    if (text != "wal")
        log.Warning("settings store: " + file.string() + " runs in journal mode '" + text + "', not wal");
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, "cannot set synchronous mode");

    // Taking the write lock proves the file and its directory can be written.
    if ((rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, "cannot lock for writing");
    if (empty) {
        // Checked again under the lock, in case another connection created it meanwhile.
        OpenResult created = CheckSchema(empty);
        // The table and its version are created in the same transaction. A table left behind with
        // version 0 would be rejected by CheckSchema at the next start and moved aside.
        const std::string create =
            std::string(CREATE_TABLE_SQL) + "; PRAGMA user_version = " + std::to_string(SCHEMA_VERSION) + ";";
        if (created.status == OpenStatus::Ok && empty &&
            (rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc, "cannot create the settings table");
        if (created.status != OpenStatus::Ok) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return created;
        }
    }
    if ((rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc, "cannot commit");

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&beginStmt, "BEGIN IMMEDIATE"},
        {&commitStmt, "COMMIT"},
        {&rollbackStmt, "ROLLBACK"},
        {&upsertStmt, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)"},
        {&deleteStmt, "DELETE FROM settings WHERE key = ?1"},
        {&deleteAllStmt, "DELETE FROM settings"},
    };
    for (const auto& [stmt, sql] : statements) {
        if ((rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr)) != SQLITE_OK)
            return fail(rc, std::string("cannot prepare '") + sql + "'");
    }
    return {OpenStatus::Ok, {}};
}

// Accepts two states: a new file with version 0 and no objects, reported through empty, or the
// expected table under SCHEMA_VERSION. A readable file in another state is Unreadable, so a
// database with version 0 and a table of its own gets moved aside too.
SettingsStore::OpenResult SettingsStore::CheckSchema(bool& empty) {
    auto fail = [this](int rc, const std::string& what) {
        return OpenResult{IsUnreadable(rc) ? OpenStatus::Unreadable : OpenStatus::Unusable,
                          what + ": " + sqlite3_errmsg(db)};
    };
    std::string version;
    std::string objects;
    int rc = QueryText(db, "PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = QueryText(db, "SELECT count(*) FROM sqlite_schema", objects);
    if (rc != SQLITE_OK) return fail(rc, "cannot read the schema");

    empty = version == "0" && objects == "0";
    if (empty) return {OpenStatus::Ok, {}};
    if (version != std::to_string(SCHEMA_VERSION))
        return {OpenStatus::Unreadable, "not a settings store (schema version " + version + ")"};
    std::string table;
    rc = QueryText(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'settings'", table);
    if (rc != SQLITE_OK) return fail(rc, "cannot read the schema");
    // The comparison is exact: changing even a space in CREATE_TABLE_SQL makes existing files
    // count as foreign.
    if (table != CREATE_TABLE_SQL) return {OpenStatus::Unreadable, "unexpected settings table '" + table + "'"};
    return {OpenStatus::Ok, {}};
}

SettingsStore::OpenResult SettingsStore::LoadValues() {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &stmt, nullptr);
    std::string problem;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            problem = LoadRow(stmt);
            // Breaking here leaves rc at SQLITE_ROW, which is how a bad row is told from a read
            // error below.
            if (!problem.empty()) break;
        }
    }
    if (problem.empty() && rc != SQLITE_DONE)
        problem = std::string("cannot read the settings table: ") + sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    if (problem.empty()) return {OpenStatus::Ok, {}};
    // A bad row is a broken file; only an I/O or lock error leaves the file in place.
    const bool unreadable = rc == SQLITE_ROW || IsUnreadable(rc);
    return {unreadable ? OpenStatus::Unreadable : OpenStatus::Unusable, problem};
}

// Returns an empty string when the load may go on, also after skipping a number, and a description
// when the file has to be given up. Types are asked for before any text is fetched, because
// fetching text can convert the value.
std::string SettingsStore::LoadRow(sqlite3_stmt* stmt) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) return "a key is not text";
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                    static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    switch (sqlite3_column_type(stmt, 1)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 number = sqlite3_column_int64(stmt, 1);
        // 3000000000, for example, is above the limit of 2147483647. It costs this one key and not
        // the rest of the file.
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            log.Warning("settings store: key '" + key + "' holds " + std::to_string(number) +
                        ", out of the integer range; reading it as absent");
            return {};
        }
        values.insert_or_assign(std::move(key), static_cast<int>(number));
        return {};
    }
    case SQLITE_FLOAT: {
        const double number = sqlite3_column_double(stmt, 1);
        // 1e39 is refused, as the largest float is about 3.4e38. An infinity passes and stays
        // infinite.
        if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max()) {
            log.Warning("settings store: key '" + key +
                        "' holds a number out of the float range; reading it as absent");
            return {};
        }
        values.insert_or_assign(std::move(key), static_cast<float>(number));
        return {};
    }
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        values.insert_or_assign(std::move(key),
                                std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))));
        return {};
    }
    default:
        return "key '" + key + "' holds a value of no known type";
    }
}

// Renames the database first, then its companions under the same new name, so the moved database
// still finds its WAL. If a step fails, Open gives up on the file and does not create a fresh one
// beside the leftovers.
bool SettingsStore::MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + UtcStamp();
    std::string target = base;
    std::error_code ec;
    // Renaming would replace an existing file, so a free name is sought: a second file moved
    // within the same second gets "-2".
    for (int n = 2; std::filesystem::exists(target, ec); ++n)
        target = base + "-" + std::to_string(n);
    std::filesystem::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    movedTo = target;
    // A stale WAL left behind would be replayed into the fresh file.
    for (const char* suffix : COMPANION_SUFFIXES) {
        const std::filesystem::path companion = file.string() + suffix;
        if (!std::filesystem::exists(companion, ec)) continue;
        std::filesystem::rename(companion, target + suffix, ec);
        if (ec) {
            error = "cannot move " + companion.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// Statements go first, because sqlite3_close refuses to close while one is unfinalized. Finalizing
// a null pointer does nothing, so this also works after an OpenFile that stopped halfway and when
// nothing is open.
void SettingsStore::CloseFile() {
    for (sqlite3_stmt** stmt : {&beginStmt, &commitStmt, &rollbackStmt, &upsertStmt, &deleteStmt, &deleteAllStmt}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db) {
        [[maybe_unused]] const int rc = sqlite3_close(db);
        assert(rc == SQLITE_OK && "a statement was left unfinalized");
    }
    db = nullptr;
    path.clear();
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

// Returns a pointer into values, or null when the key is missing or holds another type. Nothing is
// converted: an integer read through GetFloat gives the caller's default.
template <typename T> const T* SettingsStore::Find(std::string_view key) const {
    const auto it = values.find(key);
    if (it == values.end()) return nullptr;
    const T* value = std::get_if<T>(&it->second);
    if (!value) {
        if constexpr (std::is_same_v<T, int>)
            WarnWrongType(key, "an integer");
        else if constexpr (std::is_same_v<T, float>)
            WarnWrongType(key, "a number");
        else
            WarnWrongType(key, "a string");
    }
    return value;
}

// Warns once per key, whichever type is asked for, so a read repeated every frame does not flood
// the log. The key must be in values, since the lookup below is dereferenced unchecked; Find has
// made sure of that.
void SettingsStore::WarnWrongType(std::string_view key, const char* wanted) const {
    if (warnedKeys.find(key) != warnedKeys.end()) return;
    warnedKeys.emplace(std::string(key), true);
    const Value& stored = values.find(key)->second;
    const char* held = std::holds_alternative<int>(stored)     ? "an integer"
                       : std::holds_alternative<float>(stored) ? "a number"
                                                               : "a string";
    log.Warning("settings store: key '" + std::string(key) + "' holds " + held + ", not " + wanted +
                "; reading the default");
}

bool SettingsStore::Has(std::string_view key) const {
    return values.find(key) != values.end();
}

// The observer is tested before calling Notify to spare building a JSON value nobody receives. It
// hears of the call even when the value did not change.
void SettingsStore::SetInt(std::string_view key, int value) {
    Write(key, value);
    if (observer) Notify("set", key, value);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    // SQLite turns a bound NaN into NULL, which the NOT NULL column refuses, so a single NaN would
    // make the whole save fail.
    if (std::isnan(value)) {
        log.Error("settings store: SetFloat(\"" + std::string(key) + "\") got NaN; keeping the old value");
        return;
    }
    Write(key, value);
    if (observer) Notify("set", key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
    if (observer) Notify("set", key, std::string(value));
}

// Updates values for reads and pending for the next save. Setting an equal value again adds
// nothing to pending, and several changes to one key between saves collapse into the last.
void SettingsStore::Write(std::string_view key, Value value) {
    assert(open && "SettingsStore written before Open");
    auto it = values.find(key);
    if (it != values.end()) {
        if (SameValue(it->second, value)) return;
        it->second = value;
    } else {
        values.emplace(std::string(key), value);
    }
    if (auto change = pending.find(key); change != pending.end())
        change->second = std::move(value);
    else
        pending.emplace(std::string(key), std::move(value));
}

void SettingsStore::Delete(std::string_view key) {
    assert(open && "SettingsStore written before Open");
    // A key missing from the cache is missing from the file once pending changes land.
    if (auto it = values.find(key); it != values.end()) {
        values.erase(it);
        // An empty optional stands for a deletion. It replaces an unsaved set of the same key,
        // whose value is then never written.
        if (auto change = pending.find(key); change != pending.end())
            change->second.reset();
        else
            pending.emplace(std::string(key), std::nullopt);
    }
    Notify("delete", key, nullptr);
}

// Unsaved changes are dropped because the table will be emptied anyway. Values set after this
// collect in pending again and are written after the DELETE.
void SettingsStore::DeleteAll() {
    assert(open && "SettingsStore written before Open");
    values.clear();
    pending.clear();
    pendingDeleteAll = true;
    Notify("delete_all", {}, nullptr);
}

// After OpenInMemory there is no database, so success just clears the list of changes. With
// lostFile set, pending changes count as a failure. A failed save keeps pending and
// pendingDeleteAll, so the next one tries them all again.
bool SettingsStore::Save() {
    assert(open && "SettingsStore saved before Open");
    bool ok = open;
    if (!open) log.Error("settings store: Save before Open");
    if (ok && lostFile && PendingChanges() > 0) ok = false;
    if (ok && db && PendingChanges() > 0) ok = WriteChanges();
    if (ok) {
        pending.clear();
        pendingDeleteAll = false;
    } else {
        ++failedSaves;
    }
    Notify("save", {}, nullptr, ok);
    return ok;
}

// Writes the pending changes in one transaction, so the file gets all of them or none. It needs an
// open database with its statements prepared, and leaves clearing pending to Save.
bool SettingsStore::WriteChanges() {
    std::string error;
    auto check = [&](int rc, int wanted) {
        if (rc == wanted) return true;
        // The first message is the cause; a later call such as the rollback would overwrite it.
        if (error.empty()) error = sqlite3_errmsg(db);
        return false;
    };
    auto step = [&](sqlite3_stmt* stmt) {
        const bool done = check(sqlite3_step(stmt), SQLITE_DONE);
        sqlite3_reset(stmt);
        return done;
    };

    bool ok = step(beginStmt);
    // Has to run before the loop, or it would wipe the values set after DeleteAll.
    if (ok && pendingDeleteAll) ok = step(deleteAllStmt);
    for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
        const auto& [key, change] = *it;
        sqlite3_stmt* stmt = change ? upsertStmt : deleteStmt;
        // SQLITE_STATIC lets SQLite read the key's bytes in place, so pending must not change
        // until the statement has run.
        ok = check(sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8), SQLITE_OK);
        if (ok && change) {
            // The bind call chooses the storage class from which LoadRow later recovers the type,
            // so the two must be changed together.
            if (const int* number = std::get_if<int>(&*change))
                ok = check(sqlite3_bind_int(stmt, 2, *number), SQLITE_OK);
            else if (const float* real = std::get_if<float>(&*change))
                ok = check(sqlite3_bind_double(stmt, 2, *real), SQLITE_OK);
            else {
                const std::string& text = std::get<std::string>(*change);
                ok = check(sqlite3_bind_text64(stmt, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8),
                           SQLITE_OK);
            }
        }
        ok = ok && step(stmt);
    }
    ok = ok && step(commitStmt);
    if (!ok) {
        // A failed COMMIT can leave the transaction open; a failed statement always does.
        if (!sqlite3_get_autocommit(db)) step(rollbackStmt);
        log.Error("settings store: saving " + path.string() + " failed (" + error + "); keeping " +
                  std::to_string(PendingChanges()) + " changes for the next save");
    }
    return ok;
}

void SettingsStore::Notify(std::string_view op, std::string_view key, const nlohmann::json& value, bool ok) const {
    if (observer) observer(op, key, value, ok);
}

} // namespace platform
