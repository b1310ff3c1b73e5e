// The game under a file-size limit (ulimit -f), which it meets as a full disk: no death by
// signal, the run ends with code 1 because something it had to keep could not be written, and
// the analytics and ad-revenue files hold whole lines only.
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace {

// zadizu headless through the night with ads, under a file-size limit of `limit` bytes. Returns
// the wait status.
int RunLimited(rlim_t limit, const std::filesystem::path& dataDir) {
    const std::string script = std::string(ZADIZU_SOURCE_DIR) + "/tests/scenarios/ads_night.json";
    const std::string data = dataDir.string(), trace = (dataDir / "trace.jsonl").string();
    const pid_t child = fork();
    if (child == 0) {
        rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        execl(ZADIZU_BINARY, ZADIZU_BINARY, "headless", "--seconds", "290", "--script", script.c_str(), "--data-dir",
              data.c_str(), "--trace", trace.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(FileSizeLimit, IsAFullDiskToTheGameWholeLinesAndCodeOneNeverASignal) {
    // 16 KB: the store's shared-memory file cannot grow before the first frame. 64 KB: the store
    // works, the trace is cut.
    for (rlim_t limit : {rlim_t{16} << 10, rlim_t{64} << 10}) {
        SCOPED_TRACE(limit);
        test_support::TempDir dir{"fsize"};
        const int status = RunLimited(limit, dir.Path());
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 1);
        for (const char* name : {"analytics.jsonl", "ad-revenue.jsonl"}) {
            std::ifstream in(dir.Path() / name);
            int lines = 0;
            for (std::string line; std::getline(in, line); ++lines)
                EXPECT_TRUE(nlohmann::json::accept(line)) << name << " line " << lines;
            EXPECT_GT(lines, 0) << name;
        }
    }
}

} // namespace
