/*
 * Drives the settings store against real files and checks what a later launch would find. Most
 * tests write through one store, save or destroy it, then open a second one on the same path and
 * read back. Damage, foreign schemas and locks come from outside the store, through raw bytes or a
 * plain SQLite connection. One captured log is shared by the stores of a test, so its error lines
 * add up until they are cleared, and their count shows whether a problem was reported once or
 * repeatedly.
 */
#include "platform/store/settings_store.h"

#include "platform/core/log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace platform {
namespace {

// Returns the errors captured since the last clear, in the order they were logged. Warnings are
// left out.
std::vector<std::string> ErrorLines(const Log& log) {
    std::vector<std::string> lines;
    for (const LogLine& line : log.Captured())
        if (line.level == LogLevel::Error) lines.push_back(line.msg);
    return lines;
}

// Binary mode keeps each byte as it is. A file that cannot be opened gives an empty string, not an
// error.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The directory must already exist, because a stream that fails
// to open drops the bytes silently. The stream closes before the function returns.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The same seed gives the same bytes on each run, so a failure caused by the damage can be
// repeated.
std::string RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(rng() & 0xff);
    return bytes;
}

// Runs SQL on the file through a plain connection, bypassing the store.
void RawSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message, so it must be released with its own function, which accepts
    // null when there was no error.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Holds the log and the path that successive stores share, so that each test can play several
// launches of the game on one file.
class SettingsStoreTest : public ::testing::Test {
protected:
    SettingsStoreTest() {
        log.SetConsole(false);
        log.StartCapture();
    }

    // A new store on the test file, as the next launch of the game would see it.
    std::unique_ptr<SettingsStore> OpenStore() {
        // The caller owns the store. Destroying it writes changes that were not saved, so when the
        // pointer is reset matters to what the next store reads.
        auto store = std::make_unique<SettingsStore>(log);
        EXPECT_TRUE(store->Open(file));
        EXPECT_TRUE(store->IsPersistent());
        return store;
    }

    Log log;
    test_support::TempDir temp{"store"};
    // The "data" directory does not exist yet, so the first Open has to create it. The path is
    // built from temp, which therefore must be declared before it.
    std::filesystem::path file = temp.Path() / "data" / "settings.db";
};

// Comparing bit patterns tells -0 from 0, which == on floats treats as equal.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

TEST_F(SettingsStoreTest, TypedReadsReturnTheStoredValueOrTheCallersDefault) {
    constexpr int DEF_INT = -7;
    constexpr float DEF_FLOAT = -7.5f;
    const std::string DEF_STRING = "default";
    const float INF = std::numeric_limits<float>::infinity();
    const float DENORMAL = std::numeric_limits<float>::denorm_min();
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end after "a".
    const std::string BYTES("a\0b\xff", 4);

    // One column for each typed read. A column holding the caller's default means that the key
    // exists with another type, and no conversion is made: 3.f does not read as an int, nor does
    // the string "12".
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    const Case cases[] = {
        {"int", 42, DEF_FLOAT, DEF_STRING},
        {"int_min", std::numeric_limits<int>::min(), DEF_FLOAT, DEF_STRING},
        {"int_max", std::numeric_limits<int>::max(), DEF_FLOAT, DEF_STRING},
        {"float", DEF_INT, 0.1f, DEF_STRING},
        {"whole_float", DEF_INT, 3.f, DEF_STRING},
        {"negative_zero", DEF_INT, -0.f, DEF_STRING},
        {"infinity", DEF_INT, INF, DEF_STRING},
        {"denormal", DEF_INT, DENORMAL, DEF_STRING},
        {"string", DEF_INT, DEF_FLOAT, "hello"},
        {"numeric_string", DEF_INT, DEF_FLOAT, "12"},
        {"empty_string", DEF_INT, DEF_FLOAT, ""},
        {"bytes", DEF_INT, DEF_FLOAT, BYTES},
        {"unicode", DEF_INT, DEF_FLOAT, "\xe3\x83\x89\xe3\x82\xa2"},
        {"int_then_string", DEF_INT, DEF_FLOAT, "now text"},
        {"", 5, DEF_FLOAT, DEF_STRING},
        {"absent", DEF_INT, DEF_FLOAT, DEF_STRING},
    };

    // Used twice with the same table, first on values held by the live store and then on those
    // read back from disk, so both paths must agree.
    auto check = [&](const SettingsStore& store, const char* when) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(when) + ", key '" + c.key + "'");
            EXPECT_EQ(store.GetInt(c.key, DEF_INT), c.asInt);
            EXPECT_EQ(Bits(store.GetFloat(c.key, DEF_FLOAT)), Bits(c.asFloat)) << store.GetFloat(c.key, DEF_FLOAT);
            EXPECT_EQ(store.GetString(c.key, DEF_STRING), c.asString);
            // A key whose stored value is an empty string still counts as present. Of the table's
            // keys only "absent" was never set.
            EXPECT_EQ(store.Has(c.key), std::string_view(c.key) != "absent");
        }
    };

    auto store = OpenStore();
    store->SetInt("int", 42);
    store->SetInt("int_min", std::numeric_limits<int>::min());
    store->SetInt("int_max", std::numeric_limits<int>::max());
    store->SetFloat("float", 0.1f);
    store->SetFloat("whole_float", 3.f);
    store->SetFloat("negative_zero", 0.f);
    // Follows a write of 0 to the same key. A store that skipped writes comparing equal to the old
    // value would lose the sign here.
    store->SetFloat("negative_zero", -0.f);
    store->SetFloat("infinity", INF);
    store->SetFloat("denormal", DENORMAL);
    store->SetString("string", "hello");
    store->SetString("numeric_string", "12");
    store->SetString("empty_string", "");
    store->SetString("bytes", BYTES);
    store->SetString("unicode", "\xe3\x83\x89\xe3\x82\xa2");
    store->SetInt("int_then_string", 1);
    // The later write also changes the type, so reading the key as an int must now give the
    // default instead of 1.
    store->SetString("int_then_string", "now text");
    store->SetInt("", 5);
    // NaN cannot be stored: refused with an error, the old value stays.
    store->SetFloat("float", std::numeric_limits<float>::quiet_NaN());
    // The refusal is the one error so far. The check that follows expects "float" to read as 0.1
    // still.
    EXPECT_EQ(ErrorLines(log).size(), 1u);
    check(*store, "before saving");

    ASSERT_TRUE(store->Save());
    // Destroys the first store, so the second check can only see what reached the file.
    store.reset();
    check(*OpenStore(), "after reopening");
}

TEST_F(SettingsStoreTest, DeleteAndDeleteAllAreSavedInTheOrderTheyWereMade) {
    auto store = OpenStore();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    ASSERT_TRUE(store->Save());

    store->Delete("b");
    // Deleting a key that does not exist is no error, as the empty error list at the end confirms.
    store->Delete("never_written");
    // Three changes to one key, of which the last must win. If deletions were applied after
    // writes, "c" would be gone instead of 31.
    store->SetInt("c", 30);
    store->Delete("c");
    store->SetInt("c", 31);
    // The opposite case: if deletions were applied before writes, "d" would come back as 4.
    store->SetInt("d", 4);
    store->Delete("d");
    EXPECT_FALSE(store->Has("b"));
    EXPECT_FALSE(store->Has("d"));
    ASSERT_TRUE(store->Save());
    // The new store is opened before the assignment destroys the old one, so both exist for a
    // moment. The old one was just saved and has nothing left to write.
    store = OpenStore();
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_FALSE(store->Has("b"));
    EXPECT_EQ(store->GetInt("c"), 31);
    EXPECT_FALSE(store->Has("d"));

    store->DeleteAll();
    EXPECT_FALSE(store->Has("a"));
    // Written after DeleteAll but before the save, so it must survive while the older keys go.
    store->SetString("after", "x");
    ASSERT_TRUE(store->Save());
    store = OpenStore();
    EXPECT_FALSE(store->Has("a"));
    EXPECT_FALSE(store->Has("c"));
    EXPECT_EQ(store->GetString("after"), "x");
    EXPECT_TRUE(ErrorLines(log).empty());
}

TEST_F(SettingsStoreTest, ReopeningShowsSavedValuesAndUnsavedOnesOnlyOnceTheStoreIsDestroyed) {
    auto writer = OpenStore();
    writer->SetInt("saved", 1);
    ASSERT_TRUE(writer->Save());
    // Changes a key that is already on disk, so the reader below must see the old value 1 and not
    // this one.
    writer->SetInt("saved", 5);
    writer->SetInt("unsaved", 2);

    {
        // Opened while the writer is still alive, as a second view of the file. It sees what was
        // saved and nothing that is still pending.
        auto reader = OpenStore();
        EXPECT_EQ(reader->GetInt("saved"), 1);
        EXPECT_FALSE(reader->Has("unsaved"));
    }

    // The destructor writes the pending changes, so leaving without a last Save loses neither
    // value.
    writer.reset();
    auto reader = OpenStore();
    EXPECT_EQ(reader->GetInt("saved"), 5);
    EXPECT_EQ(reader->GetInt("unsaved"), 2);
}

TEST_F(SettingsStoreTest, UnreadableFileIsMovedAsideAndStoreStartsEmpty) {
    // The table layout and version that the store accepts. The cases built on it add a single
    // deviation each, so that deviation must be the reason for the refusal.
    const std::string ours = "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                             "PRAGMA user_version = 1;";
    // damage creates the bad file at the given path. staleWal also puts a garbage write-ahead log
    // beside it.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
        bool staleWal;
    };
    const Case cases[] = {
        {"garbage bytes", [](const auto& f) { WriteBytes(f, RandomBytes(8192, 1)); }, true},
        {"pages overwritten in the middle",
         [this](const auto& f) {
             {
                 // The inner scope closes the store before the file is read and damaged, so no
                 // open connection can write to it afterwards.
                 SettingsStore store(log);
                 ASSERT_TRUE(store.Open(f));
                 for (int i = 0; i < 300; ++i)
                     store.SetString("key" + std::to_string(i), std::string(400, 'v'));
                 ASSERT_TRUE(store.Save());
             }
             std::string bytes = ReadBytes(f);
             // 300 values of 400 bytes are 120000 bytes, well above these 81920, so there are
             // enough pages to hit the middle.
             ASSERT_GT(bytes.size(), 20u * 4096u);
             // Rounds a third of the size down to a page start. A file of 122880 bytes gives
             // 40960, the start of the eleventh page. The first page with the file header stays
             // intact, so the file still looks like a database when opened.
             const std::size_t from = bytes.size() / 3 / 4096 * 4096;
             // Exactly four pages are swapped for as many random bytes, so the length of the file
             // does not give the damage away.
             bytes.replace(from, 4 * 4096, RandomBytes(4 * 4096, 2));
             WriteBytes(f, bytes);
         },
         false},
        {"file cut short",
         [this](const auto& f) {
             {
                 SettingsStore store(log);
                 ASSERT_TRUE(store.Open(f));
                 for (int i = 0; i < 300; ++i)
                     store.SetString("key" + std::to_string(i), std::string(400, 'v'));
                 ASSERT_TRUE(store.Save());
             }
             // The header survives, but the second half of the pages it counts is missing.
             std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
         },
         false},
        {"another program's database", [](const auto& f) { RawSql(f, "CREATE TABLE scores (name, points);"); }, false},
        {"settings table of another shape",
         [](const auto& f) { RawSql(f, "CREATE TABLE settings (key TEXT, value TEXT); PRAGMA user_version = 1;"); },
         false},
        {"newer schema version", [&](const auto& f) { RawSql(f, ours + "PRAGMA user_version = 2;"); }, false},
        {"value of no known type",
         [&](const auto& f) { RawSql(f, ours + "INSERT INTO settings VALUES ('key0', x'00ff');"); }, false},
    };
    // The name ends in eight digits, T, six digits and Z. The whole name has to match, so a moved
    // "-wal" file beside it is not counted.
    const std::regex movedName(R"(settings\.db\.corrupt-\d{8}T\d{6}Z)");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the files of the case before, including the one that was moved aside, or the
        // count of moved files would grow.
        std::filesystem::remove_all(file.parent_path());
        std::filesystem::create_directories(file.parent_path());
        c.damage(file);
        if (c.staleWal) WriteBytes(file.string() + "-wal", RandomBytes(1000, 3));
        // Taken before the store opens, since opening moves the file and puts a new one in its
        // place.
        const std::string original = ReadBytes(file);
        // Several damage steps open stores on the same log, so their lines must go before errors
        // are counted.
        log.ClearCapture();

        auto store = OpenStore();
        // Several cases put "key0" into the file. Not finding it shows that nothing was carried
        // over from the damaged data.
        EXPECT_FALSE(store->Has("key0"));
        const auto errors = ErrorLines(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];

        std::vector<std::string> moved;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
            if (std::regex_match(entry.path().filename().string(), movedName)) moved.push_back(entry.path().string());
        ASSERT_EQ(moved.size(), 1u);
        // Tested as a plain condition, so a mismatch does not print kilobytes of binary data.
        EXPECT_TRUE(ReadBytes(moved[0]) == original) << "the moved file keeps its bytes";
        if (c.staleWal) {
            // The log must move along under the matching name. Left behind, it would lie beside
            // the new database as if it belonged to it.
            EXPECT_TRUE(std::filesystem::exists(moved[0] + "-wal"));
        }

        // The replacement must be a working file: it takes a save, reopens with the value, and
        // adds no second error.
        store->SetInt("fresh", 1);
        ASSERT_TRUE(store->Save());
        store = OpenStore();
        EXPECT_EQ(store->GetInt("fresh"), 1);
        EXPECT_EQ(ErrorLines(log).size(), 1u);
    }
}

TEST_F(SettingsStoreTest, UnusableDataDirectoryFallsBackToMemory) {
    // prepare sets up the obstacle at the path. needsNonRoot marks the case that relies on
    // permission bits.
    struct Case {
        const char* name;
        std::filesystem::path file;
        std::function<void()> prepare;
        bool needsNonRoot;
    };
    const std::filesystem::path root = temp.Path();
    // The obstacles lie in the parent, in the file itself or in its side file. The FIFO differs in
    // how it could go wrong: opening one can block until the other end is opened, so a careless
    // open would hang instead of failing.
    const Case cases[] = {
        {"parent is a regular file", root / "blocker" / "sub" / "settings.db",
         [&] { WriteBytes(root / "blocker", "x"); }, false},
        {"path is a directory", root / "folder.db", [&] { std::filesystem::create_directories(root / "folder.db"); },
         false},
        {"dangling symbolic link", root / "dangling.db",
         [&] { std::filesystem::create_symlink(root / "nowhere" / "target.db", root / "dangling.db"); }, false},
        {"a FIFO", root / "fifo.db", [&] { ASSERT_EQ(mkfifo((root / "fifo.db").c_str(), 0600), 0); }, false},
        {"its WAL is a directory", root / "walled" / "settings.db",
         [&] { std::filesystem::create_directories(root / "walled" / "settings.db-wal"); }, false},
        {"read-only directory", root / "locked" / "settings.db",
         [&] {
             std::filesystem::create_directories(root / "locked");
             // Mode 0500 lets the owner list and enter the directory but create nothing in it.
             chmod((root / "locked").c_str(), 0500);
         },
         true},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && geteuid() == 0) continue; // root writes through any permission bits
        c.prepare();
        log.ClearCapture();

        SettingsStore store(log);
        // Open reports failure although the store is usable afterwards: it is open, but only in
        // memory, and a caller must ask IsPersistent to tell the difference.
        EXPECT_FALSE(store.Open(c.file));
        EXPECT_TRUE(store.IsOpen());
        EXPECT_FALSE(store.IsPersistent());
        const auto errors = ErrorLines(log);
        ASSERT_EQ(errors.size(), 1u);
        // The error names the path that is in the way. For a blocked parent that is the regular
        // file, not the settings file below it. Making one side a std::string compares the text
        // instead of the pointers.
        EXPECT_NE(errors[0].find(c.name == std::string("parent is a regular file") ? (root / "blocker").string()
                                                                                   : c.file.string()),
                  std::string::npos)
            << errors[0];

        // The game plays on with the value, but no save claims to have kept it.
        store.SetInt("volume", 3);
        // Save must not claim success for a value that will be lost. The change stays pending and
        // the attempt counts as a failed save.
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(store.GetInt("volume"), 3);
        EXPECT_EQ(store.PendingChanges(), 1u);
        EXPECT_EQ(store.FailedSaves(), 1u);
        EXPECT_EQ(ErrorLines(log).size(), 1u) << "said once, at Open";
    }
    EXPECT_TRUE(std::filesystem::is_directory(root / "folder.db")) << "a directory is never moved aside";
}

TEST_F(SettingsStoreTest, FailedSaveReturnsFalseAndKeepsChangesForTheNextSave) {
    // block makes saves fail while the store is open, and unblock must undo it completely, as the
    // same store then has to save successfully.
    struct Case {
        const char* name;
        std::function<void()> block;
        std::function<void()> unblock;
    };
    // Kept outside the cases because one lambda opens the connection and another closes it.
    sqlite3* other = nullptr;
    rlimit oldLimit{};
    const Case cases[] = {
        {"another connection holds the write lock",
         [&] {
             ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
             // BEGIN IMMEDIATE takes the write lock at once, without writing anything, and holds
             // it until the COMMIT.
             ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         [&] {
             sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
             sqlite3_close(other);
         }},
        {"a write inside the transaction is refused",
         [&] {
             // The trigger refuses inserts but not deletions, so the save gets as far as clearing
             // the table and fails at the first value. That deletion has to be rolled back.
             RawSql(file, "CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'refused'); END;");
         },
         [&] { RawSql(file, "DROP TRIGGER refuse;"); }},
        {"the disk is full",
         [&] {
             // Writes past the current size of the WAL fail as they would on a full disk.
             std::signal(SIGXFSZ, SIG_IGN);
             // With the signal ignored, a write past the limit returns an error instead of killing
             // the test process.
             getrlimit(RLIMIT_FSIZE, &oldLimit);
             rlimit limit = oldLimit;
             // The log may be rewritten up to its present size but not grow. The 64 KiB value is
             // there to need more room than that.
             limit.rlim_cur = std::filesystem::file_size(file.string() + "-wal");
             // The limit applies to the whole process, so it has to be lifted before anything else
             // writes a large file.
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         [&] {
             // The limit goes back before the signal gets its default action, so no write can meet
             // the limit while the signal is deadly.
             setrlimit(RLIMIT_FSIZE, &oldLimit);
             std::signal(SIGXFSZ, SIG_DFL);
         }},
    };
    const std::string big(64 * 1024, 'b');

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(file.parent_path());
        auto store = OpenStore();
        store->SetInt("kept", 1);
        ASSERT_TRUE(store->Save());
        // Makes three pending changes with the two writes after it: one deletion of everything and
        // two values. The count of 3 below refers to these.
        store->DeleteAll();
        store->SetInt("a", 2);
        store->SetString("big", big);
        log.ClearCapture();

        std::vector<bool> saves;
        // The observer hears the other operations too, so only saves are kept, each with its
        // result.
        store->SetObserver([&](std::string_view op, std::string_view, const nlohmann::json&, bool ok) {
            if (op == "save") saves.push_back(ok);
        });
        c.block();
        // Two attempts under the same obstacle. A transaction left over from the first would make
        // the second fail with a different message, which the comparison of the two errors would
        // show.
        EXPECT_FALSE(store->Save());
        EXPECT_FALSE(store->Save()) << "a failed save must not leave a transaction open";
        c.unblock();
        EXPECT_EQ(store->FailedSaves(), 2u);

        const auto errors = ErrorLines(log);
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(errors[0], errors[1]) << "the second save fails for the same reason, not on a leftover transaction";
        // Nothing was dropped by the failures, and reads go on showing the changed state: "a" is 2
        // and "kept" is gone, although the disk still has the old data.
        EXPECT_EQ(store->PendingChanges(), 3u);
        EXPECT_EQ(store->GetInt("a"), 2);
        EXPECT_FALSE(store->Has("kept"));
        EXPECT_TRUE(store->Save());
        EXPECT_EQ(store->PendingChanges(), 0u);
        EXPECT_EQ(saves, (std::vector<bool>{false, false, true})) << "the observer hears which saves failed";
        EXPECT_EQ(store->FailedSaves(), 2u) << "a later success does not hide the failures";
        // The observer refers to the local list, so it is detached before the store is replaced.
        store->SetObserver(nullptr);

        store = OpenStore();
        // Read through a new store, so the retried save is shown to have written the deletion and
        // both values.
        EXPECT_EQ(store->GetInt("a"), 2);
        EXPECT_EQ(store->GetString("big"), big);
        EXPECT_FALSE(store->Has("kept"));
    }
}

TEST_F(SettingsStoreTest, AValueOfAnotherTypeOrOutOfRangeWarnsOnceNamingTheKeyAndKeepsTheFile) {
    std::filesystem::create_directories(file.parent_path());
    // The table and version are what the store expects, so only the values are wrong. The value
    // column has no declared type, so each literal keeps its own: text, real or integer.
    RawSql(file, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                 "PRAGMA user_version = 1;"
                 "INSERT INTO settings VALUES ('Gems', 'many'), ('Coins', 2.5), ('Keys', 4294967296),"
                 "('Tiny', -4294967296), ('Huge', 1e300), ('Level', 3);");
    log.ClearCapture();
    auto store = OpenStore();
    EXPECT_TRUE(ErrorLines(log).empty()) << "one bad value does not move the whole file aside";
    EXPECT_EQ(store->GetInt("Level"), 3);

    struct Case {
        const char* key;
        int asInt;
    };
    // 4294967296 is 2 to the power of 32, and cutting it to 32 bits would also give 0. The
    // warnings counted below are what tell a refused value from a truncated one.
    const Case cases[] = {{"Gems", 0}, {"Coins", 0}, {"Keys", 0}, {"Tiny", 0}, {"Huge", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each key is read twice on purpose: both reads return the default, but only one may warn.
        EXPECT_EQ(store->GetInt(c.key), c.asInt);
        EXPECT_EQ(store->GetInt(c.key), c.asInt);
    }
    for (const Case& c : cases) {
        // Counts warnings that contain the key in single quotes, so another key's message is not
        // mistaken for this one.
        int mentions = 0;
        for (const LogLine& line : log.Captured())
            mentions +=
                line.level == LogLevel::Warning && line.msg.find(std::string("'") + c.key + "'") != std::string::npos;
        EXPECT_EQ(mentions, 1) << c.key;
    }
    // A write of the right type replaces the bad value, and a newly opened store reads it back.
    store->SetInt("Gems", 7);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(OpenStore()->GetInt("Gems"), 7);
}

TEST_F(SettingsStoreTest, ObserverSeesEveryOperationInOrder) {
    SettingsStore store(log);
    // Memory was asked for here, so Save below succeeds, unlike in a store that fell back to
    // memory because its file was unusable.
    store.OpenInMemory();
    std::vector<std::string> seen;
    store.SetObserver([&](std::string_view op, std::string_view key, const nlohmann::json& value, bool) {
        // dump writes the value as JSON, so strings appear in quotes and operations without a
        // value show null.
        seen.push_back(std::string(op) + " '" + std::string(key) + "' " + value.dump());
    });

    store.SetInt("i", 3);
    store.SetFloat("f", 0.5f);
    store.SetString("s", "x");
    // Repeats a value that is already set. It must still be reported, as must the deletion of a
    // missing key below.
    store.SetInt("i", 3);
    store.Delete("i");
    store.Delete("missing");
    EXPECT_TRUE(store.Save());
    store.DeleteAll();
    EXPECT_TRUE(store.Save());

    // Saves and delete_all concern no single key, so theirs is empty. The observer gets one entry
    // for each call, with nothing merged or left out.
    const std::vector<std::string> expected = {
        "set 'i' 3",    "set 'f' 0.5",        "set 's' \"x\"", "set 'i' 3", "delete 'i' null", "delete 'missing' null",
        "save '' null", "delete_all '' null", "save '' null",
    };
    EXPECT_EQ(seen, expected);
}

} // namespace
} // namespace platform
