#pragma once

// Writes settings into a data directory before `zadizu headless` runs on it, as an earlier launch
// of the game would have left them.

#include "platform/core/log.h"
#include "platform/store/settings_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// The supermarket's rewards of the task chain (the cold room's key, the remote), saved as earned.
inline const std::vector<std::pair<std::string, int>> SUPERMARKET_REWARDS_EARNED = {
    {"TaskReward_GamePlayTZ_Key", 1}, {"TaskReward_GamePlayTZ_Remote", 1}};

inline bool SaveSettings(const std::filesystem::path& dataDir, const std::vector<std::pair<std::string, int>>& ints,
                         const std::vector<std::pair<std::string, std::string>>& strings = {}) {
    platform::Log log;
    log.SetConsole(false);
    platform::SettingsStore store(log);
    if (!store.Open(dataDir / "settings.db")) return false;
    for (const auto& [key, value] : ints)
        store.SetInt(key, value);
    for (const auto& [key, value] : strings)
        store.SetString(key, value);
    return store.Save();
}

// Makes the data directory's store refuse every save from now on, as a full or broken disk
// would (the store must exist: run the game on the directory once first). Links sqlite3.
inline bool RefuseSaves(const std::filesystem::path& dataDir) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open((dataDir / "settings.db").c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, "CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace test_support
