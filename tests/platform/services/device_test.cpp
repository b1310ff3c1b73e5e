#include "platform/core/world.h"
#include "platform/services/device.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace platform::test {

class DeviceTest : public ::testing::Test {
protected:
    // The world keeps the service and the fixture only points at it, so the pointer must not be
    // used after the world is gone.
    DeviceTest() {
        world.log.SetConsole(false);
        world.log.StartCapture();
        device = &world.AddService<Device>(world);
    }
    World world;
    Device* device = nullptr;
};

TEST_F(DeviceTest, OnlyHttpAndHttpsLinksReachTheSinkUnchanged) {
    struct Case {
        std::string url;
        bool opened;
    };
    // The scheme is matched in any letter case and needs "://" followed by a host. Spaces and
    // shell characters inside the link are accepted, because it is passed on as it stands, while a
    // leading space or an embedded newline gets it refused.
    const Case cases[] = {
        {"http://example.com", true},
        {"https://example.com/store?id=1", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"hTtP://user@host:8080/p#frag", true},
        {"https://x.test/a b; rm -rf ~ $(id) `id` | & > /tmp/x", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"http//x", false},
        {"http:x", false},
        {"http:/x", false},
        {"https://", false},
        {"https:///path", false},
        {"ftp://example.com", false},
        {" https://example.com", false},
        {"https://example.com\nhttps://other", false},
        {"", false},
        {":", false},
    };
    std::vector<std::string> links;
    device->SetLinkSink([&](const std::string& url) { links.push_back(url); });
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        // Cleared for each link, so that the check below speaks of this one alone.
        world.log.ClearCapture();
        device->OpenURL(c.url);
        if (c.opened) expected.push_back(c.url);
        // Covers both directions at once: a link that opens must also leave the log empty.
        EXPECT_EQ(world.log.Captured().empty(), c.opened) << c.url; // every refusal is logged
    }
    // Compares order and exact text, so a link that was trimmed, escaped or lowercased on its way
    // would fail here.
    EXPECT_EQ(links, expected);
    world.log.ClearCapture();
    device->OpenURL("javascript:alert(1)");
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning,
                                   "OpenURL refused \"javascript:alert(1)\": only http and https links are opened"));
}

TEST_F(DeviceTest, OpenerGetsTheLinkAsOneArgumentWithoutAShell) {
    test_support::TempDir temp("device");
    const std::filesystem::path& dir = temp.Path();
    std::filesystem::path opener = dir / "opener";
    std::filesystem::path out = dir / "args";
    std::filesystem::path canary = dir / "canary";
    {
        std::ofstream script(opener);
        // The script writes its argument count and its first argument on separate lines. A link
        // split at its spaces would give a count above 1.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    // The file must be executable, or it could not be started as the opener.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    device->SetOpener(opener.string());

    // Either touch command would create the canary file if a shell read the link, so its absence
    // at the end shows that none did.
    std::string url = "https://x.test/a b;touch " + canary.string() + " $(touch " + canary.string() + ")";
    device->OpenURL(url);
    // The opener runs as its own process. Reading its output before it has ended could find the
    // file missing or half written.
    device->WaitForOpeners();
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(canary));

    device->SetOpener((dir / "no-such-opener").string());
    device->OpenURL("https://x.test");
    // The warning is looked for without waiting, so a failed start has to be known by the time
    // OpenURL returns.
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "OpenURL could not start " + (dir / "no-such-opener").string() +
                                                          ": No such file or directory"));
    std::filesystem::remove_all(dir);
}

TEST_F(DeviceTest, QualityLevelsClampAndDefaultToMedium) {
    EXPECT_EQ(device->qualityLevel(), 2);
    EXPECT_EQ(device->qualityName(), "Medium");
    EXPECT_EQ(Device::qualityLevelCount(), 6u);
    // Out-of-range levels go to the nearest end: 99 becomes the last of the six levels and -3 the
    // first.
    device->SetQualityLevel(99);
    EXPECT_EQ(device->qualityName(), "Ultra");
    device->SetQualityLevel(-3);
    EXPECT_EQ(device->qualityName(), "Very Low");
}

TEST_F(DeviceTest, StateTheFrontEndAndRunnerRead) {
    EXPECT_EQ(device->internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    device->SetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(device->internetReachability(), NetworkReachability::NotReachable);

    EXPECT_FALSE(device->quitRequested());
    // Quit only leaves a request to be read. The call returns and the process goes on, as the rest
    // of the test relies on.
    device->Quit();
    EXPECT_TRUE(device->quitRequested());

    EXPECT_GT(device->systemMemorySize(), 0);
    // The first figure depends on the machine and is only required to be positive. The one set
    // here replaces it exactly.
    device->SetSystemMemorySize(3072);
    EXPECT_EQ(device->systemMemorySize(), 3072);

    EXPECT_EQ(device->sleepTimeout(), Device::SLEEP_SYSTEM_SETTING);
    device->SetSleepTimeout(Device::SLEEP_NEVER);
    EXPECT_EQ(device->sleepTimeout(), -1);
}

} // namespace platform::test

namespace platform::test {

// The machine's reachability from a routing table and interface states written to a temporary
// directory in the kernel's own formats.
TEST(MachineReachability, ADefaultRouteOnAnInterfaceThatIsUpIsTheNetwork) {
    struct Interface {
        std::string name, state;
    };
    struct Case {
        std::string routes; // lines after the header: interface, destination
        std::vector<Interface> interfaces;
        NetworkReachability expected;
    };
    // A destination of 00000000 marks the default route. The cases show that it must exist and
    // that its interface must not be down, though "unknown" is good enough for ppp0. With a
    // carrier and a local interface both up, the local one wins even when it is listed second.
    const Case cases[] = {
        {"eth0 00000000\neth0 0000A8C0\n", {{"eth0", "up"}}, NetworkReachability::ReachableViaLocalAreaNetwork},
        {"wwan0 00000000\n", {{"wwan0", "up"}}, NetworkReachability::ReachableViaCarrierDataNetwork},
        {"ppp0 00000000\n", {{"ppp0", "unknown"}}, NetworkReachability::ReachableViaCarrierDataNetwork},
        {"wwan0 00000000\nwlan0 00000000\n",
         {{"wwan0", "up"}, {"wlan0", "up"}},
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"eth0 00000000\n", {{"eth0", "down"}}, NetworkReachability::NotReachable},
        {"eth0 0000A8C0\n", {{"eth0", "up"}}, NetworkReachability::NotReachable},
        {"", {}, NetworkReachability::NotReachable},
        {"../../etc 00000000\n", {}, NetworkReachability::NotReachable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routes);
        // A new directory for each case keeps the interfaces of an earlier one from being found.
        test_support::TempDir dir("reach");
        // The stream is a temporary that closes at the end of the statement, so the table is fully
        // on disk before it is read.
        std::ofstream(dir.Path() / "route") << "Iface\tDestination\tGateway\tFlags\n" << c.routes;
        for (const auto& i : c.interfaces) {
            std::filesystem::create_directories(dir.Path() / "net" / i.name);
            std::ofstream(dir.Path() / "net" / i.name / "operstate") << i.state << "\n";
        }
        EXPECT_EQ(ReadMachineReachability(dir.Path() / "route", dir.Path() / "net"), c.expected);
    }
    // Missing files count as no network instead of raising an error.
    EXPECT_EQ(ReadMachineReachability("/nonexistent/route", "/nonexistent"), NetworkReachability::NotReachable);
}

TEST_F(DeviceTest, FollowingTheMachineEndsWithAFixedState) {
    device->FollowMachineReachability(0.05);
    // Compared with a direct reading of the same machine, so the test holds with or without a
    // network.
    EXPECT_EQ(device->internetReachability(), ReadMachineReachability());
    device->SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(device->internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

// The system's URL opener, when the front end sets one, gets the http and https links instead of
// a spawned program; its failures are warnings.
TEST_F(DeviceTest, TheSystemsUrlOpenerGetsOnlyHttpLinks) {
    std::vector<std::string> opened;
    bool works = true;
    device->SetOpener("/no/such/program"); // never started while the system's opener is set
    device->SetUrlOpener([&](const std::string& url, std::string& why) {
        opened.push_back(url);
        why = "no browser";
        return works;
    });
    device->OpenURL("https://x.test/privacy");
    device->OpenURL("file:///etc/passwd");
    works = false;
    device->OpenURL("http://x.test/more");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://x.test/privacy", "http://x.test/more"}));
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "OpenURL could not open \"http://x.test/more\": no browser"));
    EXPECT_FALSE(world.log.Contains(LogLevel::Warning, "OpenURL could not start"));
}

// Any network probe can stand behind the device: a phone's connectivity service as well as the
// Linux routing table. Its readings reach the game once a frame, at the latch.
TEST_F(DeviceTest, AFollowedProbesReadingsReachTheGameAtTheLatch) {
    struct Probe : NetworkProbe {
        std::atomic<int> state{static_cast<int>(NetworkReachability::ReachableViaCarrierDataNetwork)};
        NetworkReachability Read() override { return static_cast<NetworkReachability>(state.load()); }
    };
    auto probe = std::make_unique<Probe>();
    Probe* seen = probe.get();
    device->FollowMachineReachability(std::move(probe), 0.05);
    EXPECT_EQ(device->internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    seen->state = static_cast<int>(NetworkReachability::NotReachable);
    bool changed = false;
    for (int i = 0; i < 200 && !changed; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        changed = device->LatchMachineReachability();
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(device->internetReachability(), NetworkReachability::NotReachable);
}

} // namespace platform::test
