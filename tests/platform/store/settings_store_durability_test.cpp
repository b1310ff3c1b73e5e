#include "platform/store/settings_store.h"

#include "platform/core/log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <thread>

namespace platform {
namespace {

// CI runs a few rounds; ZADIZU_KILL_ROUNDS asks for a longer run by hand (scripts/robustness).
int Rounds() {
    const char* env = std::getenv("ZADIZU_KILL_ROUNDS");
    const int asked = env ? std::atoi(env) : 0;
    return asked > 0 ? asked : 20;
}
constexpr unsigned SEED = 20261223;
// The child gives up after this long, in case the parent never kills it.
constexpr auto CHILD_LIFETIME = std::chrono::seconds(10);

std::string TextFor(int counter) {
    return "save number " + std::to_string(counter);
}

// Written to the pipe once the child has opened the store: the kill's delay counts from then, so
// a loaded machine (a sanitizer build, parallel tests) still kills most children mid-save rather
// than while they start up.
constexpr int OPENED = -1;

// Child process: opens the store and saves counter, mirror and text together in
// a loop, writing each completed counter to the pipe, until killed.
[[noreturn]] void SaveUntilKilled(const std::filesystem::path& file, int reportFd) {
    Log log;
    log.SetConsole(false);
    SettingsStore store(log);
    if (!store.Open(file)) _exit(2);
    int counter = store.GetInt("counter");
    if (write(reportFd, &OPENED, sizeof OPENED) != sizeof OPENED) _exit(4);
    const auto deadline = std::chrono::steady_clock::now() + CHILD_LIFETIME;
    while (std::chrono::steady_clock::now() < deadline) {
        ++counter;
        store.SetInt("counter", counter);
        store.SetString("text", TextFor(counter));
        store.SetInt("mirror", counter);
        if (!store.Save()) _exit(3);
        if (write(reportFd, &counter, sizeof counter) != sizeof counter) _exit(4);
    }
    _exit(5);
}

TEST(SettingsStore, KillAtAnyMomentLeavesTheLastSaveOrTheOneBeforeNeverAMix) {
    test_support::TempDir temp{"store"};
    const std::filesystem::path file = temp.Path() / "settings.db";
    std::mt19937 rng(SEED);
    std::uniform_int_distribution<int> delayMs(1, 30);
    int known = 0; // the counter found on disk after the previous round
    int roundsWithSaves = 0;
    const int ROUNDS = Rounds();

    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveUntilKilled(file, fds[1]);
        }
        close(fds[1]);
        int opened = 0;
        ASSERT_EQ(read(fds[0], &opened, sizeof opened), static_cast<ssize_t>(sizeof opened))
            << "child never opened the store";
        ASSERT_EQ(opened, OPENED);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited on its own with code " << WEXITSTATUS(status);

        int reported = known;
        int value = 0;
        while (read(fds[0], &value, sizeof value) == sizeof value)
            reported = value;
        close(fds[0]);
        if (reported != known) ++roundsWithSaves;

        Log log;
        log.SetConsole(false);
        log.StartCapture();
        SettingsStore store(log);
        ASSERT_TRUE(store.Open(file));
        for (const LogLine& line : log.Captured())
            EXPECT_NE(line.level, LogLevel::Error) << line.msg;
        const int counter = store.GetInt("counter");
        EXPECT_EQ(store.GetInt("mirror"), counter);
        EXPECT_EQ(store.GetString("text", TextFor(0)), TextFor(counter));
        EXPECT_TRUE(counter == reported || counter == reported + 1)
            << "found " << counter << ", last reported " << reported;
        known = counter;
    }
    EXPECT_GT(roundsWithSaves, ROUNDS / 2) << "most rounds must get some saves done before the kill";

    const std::regex moved(R"(.*\.corrupt-.*)");
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
        EXPECT_FALSE(std::regex_match(entry.path().filename().string(), moved)) << entry.path();
}

} // namespace
} // namespace platform
