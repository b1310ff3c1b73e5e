#include "platform/core/log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// The log file keeps to a few MB: a long run's lines roll over into numbered older files and the
// oldest ones go.
TEST(LogFile, ALongRunRollsOverIntoAFewFilesOfAFewMegabytes) {
    test_support::TempDir dir("log-rotation");
    const fs::path log = dir.Path() / "zadizu.log";
    {
        platform::Log logger;
        logger.SetConsole(false);
        ASSERT_TRUE(logger.OpenFile(log.string()));
        const std::string line(200, 'x');
        for (int i = 0; i < 100000; ++i) // about 22 MB of log
            logger.Info(line);
        logger.CloseFile();
    }
    std::uintmax_t total = 0;
    for (const char* name : {"zadizu.log", "zadizu.1.log", "zadizu.2.log", "zadizu.3.log"}) {
        ASSERT_TRUE(fs::exists(dir.Path() / name)) << name;
        EXPECT_LE(fs::file_size(dir.Path() / name), 4u * 1024 * 1024) << name;
        total += fs::file_size(dir.Path() / name);
    }
    EXPECT_FALSE(fs::exists(dir.Path() / "zadizu.4.log"));
    EXPECT_GT(total, 12u * 1024 * 1024);
}
