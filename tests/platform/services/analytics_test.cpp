// The JSON-lines files beside the store (analytics events, ad-revenue reports) on a full disk,
// under a file-size limit, and when their names lead to something other than a file.
#include "platform/core/world.h"
#include "platform/services/analytics.h"
#include "platform/services/service_mailbox.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

nlohmann::ordered_json Event(int i) {
    return {{"t", i}, {"name", "level_start"}, {"params", {{"level", std::string(40, 'x')}, {"i", i}}}};
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::istringstream split(all);
    for (std::string line; std::getline(split, line);)
        lines.push_back(line);
    EXPECT_TRUE(all.empty() || all.back() == '\n') << "the file ends on a whole line";
    return lines;
}

TEST(JsonLinesFile, UnderAFileSizeLimitEveryLineIsWholeAndTheFailureToldOnce) {
    test_support::TempDir dir;
    const auto file = dir.Path() / "analytics.jsonl";
    const std::size_t lineBytes = Event(0).dump().size() + 1;
    const rlim_t limit = 1000;
    // In a child process: the limit and the ignored signal are the child's alone.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        int reports = 0, written = 0;
        JsonLinesFile lines(file, [&](const std::string&) { ++reports; });
        for (int i = 0; i < 31; ++i)
            written += lines.Append(Event(i));
        _exit(reports * 50 + written);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "not ended by a signal";
    const int expected = static_cast<int>(limit / lineBytes);
    EXPECT_EQ(WEXITSTATUS(status), 50 + expected) << "one report; every line that fits written";
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(expected));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(nlohmann::ordered_json::parse(lines[i]), Event(static_cast<int>(i)));
}

TEST(JsonLinesFile, ANameThatLeadsToNoRegularFileDropsTheLinesWithoutBlockingOrWritingThere) {
    test_support::TempDir dir;
    const auto fifo = dir.Path() / "fifo.jsonl";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const auto folder = dir.Path() / "folder.jsonl";
    std::filesystem::create_directory(folder);
    const auto full = dir.Path() / "full.jsonl";
    std::filesystem::create_symlink("/dev/full", full);
    const auto dangling = dir.Path() / "dangling.jsonl";
    std::filesystem::create_symlink(dir.Path() / "elsewhere" / "x.jsonl", dangling);
    const auto linkToFile = dir.Path() / "link.jsonl";
    std::ofstream(dir.Path() / "real.jsonl").close();
    std::filesystem::create_symlink(dir.Path() / "real.jsonl", linkToFile);
    struct Case {
        std::filesystem::path path;
        bool written;
    };
    const Case cases[] = {{fifo, false}, {folder, false}, {full, false}, {dangling, false}, {linkToFile, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        std::vector<std::string> reports;
        JsonLinesFile lines(c.path, [&](const std::string& why) { reports.push_back(why); });
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(lines.Append(Event(i)), c.written);
        EXPECT_EQ(reports.size(), c.written ? 0u : 1u);
        EXPECT_EQ(lines.linesDropped(), c.written ? 0u : 3u);
        if (!reports.empty()) {
            EXPECT_NE(reports[0].find(c.path.string()), std::string::npos) << reports[0];
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "elsewhere")) << "a dangling link creates nothing";
    EXPECT_EQ(Lines(dir.Path() / "real.jsonl").size(), 3u);
}

TEST(JsonLinesFile, TheServicesLogTheirFirstFailedWriteAsOneWarning) {
    test_support::TempDir dir;
    std::filesystem::create_directory(dir.Path() / "analytics.jsonl");
    std::filesystem::create_symlink("/dev/full", dir.Path() / "ad-revenue.jsonl");
    World world;
    world.log.SetConsole(false);
    world.log.StartCapture();
    auto& mailbox = world.AddService<ServiceMailbox>(world);
    Analytics analytics(mailbox, dir.Path(), world.log);
    AdRevenueClient revenue(dir.Path(), world.log);
    for (int i = 0; i < 4; ++i) {
        analytics.LogEvent("level_start", {{"level", 1.0}});
        revenue.LogAdRevenue("AppLovin", AdRevenueClient::MediationNetwork::ApplovinMax, 0.01, "USD", {});
    }
    EXPECT_EQ(analytics.eventsLogged(), 4u) << "the game goes on";
    ASSERT_EQ(world.log.Captured().size(), 2u);
    EXPECT_EQ(world.log.Captured()[0].level, LogLevel::Warning);
    EXPECT_EQ(world.log.Captured()[0].msg.rfind("analytics: cannot write ", 0), 0u) << world.log.Captured()[0].msg;
    EXPECT_EQ(world.log.Captured()[1].msg.rfind("ad revenue: cannot write ", 0), 0u) << world.log.Captured()[1].msg;
}

} // namespace
} // namespace platform
