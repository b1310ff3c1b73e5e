// Remote config against a loopback server: a good document, and every way a fetch fails.
#include "platform/core/world.h"
#include "platform/services/remote_config.h"
#include "platform/services/service_mailbox.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

using Outcome = RemoteConfig::TaskOutcome;

// An HTTP server on 127.0.0.1 with a free port, answering on its own thread.
class LoopbackServer {
public:
    // The port is bound before the thread starts, so Url is right from then on. The wait lets no
    // test send a request before the server is running.
    LoopbackServer() {
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        // Raised first, so that a handler still stalling leaves its loop and join does not have to
        // sit out the whole delay. A thread that was not joined would end the process when
        // destroyed.
        stop = true;
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path = "/config") const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    httplib::Server server;
    int port = 0;
    // Atomic because the test's thread writes it while a handler reads it on a server thread.
    std::atomic<bool> stop{false};

private:
    std::thread thread;
};

// Gives each test its own world, service and server. The server is declared last and so destroyed
// first, which ends its threads before the world and the service go away.
class RemoteConfigTest : public ::testing::Test {
protected:
    RemoteConfigTest()
        : mailbox(world.AddService<ServiceMailbox>(world)), remote(world.AddService<RemoteConfig>(world, mailbox)) {
        world.log.SetConsole(false);
        world.log.StartCapture();
        remote.SetHoldClock(true);
        RemoteConfig::Limits limits;
        // Short limits keep the failing cases quick: a silent server is given up after half a
        // second, and a body above 1024 bytes is refused.
        limits.connectSeconds = 1;
        limits.readSeconds = 0.5;
        limits.totalSeconds = 2;
        limits.maxBodyBytes = 1024;
        remote.SetLimits(limits);
        // The defaults also give each key its type, here an integer, a boolean and a string. Their
        // values differ from those the good document sends, so a read shows which of the two is in
        // force.
        std::map<std::string, RemoteConfig::Value> defaults{
            {"Morva_App_open_count", std::int64_t{2}}, {"Morva_IfUseMRec", true}, {"Morva_revenue_multiplier", "1"}};
        remote.SetDefaultsAsync(defaults, nullptr);
    }
    // Fetches and activates; returns the fetch outcome.
    Outcome FetchAndActivate() {
        std::optional<Outcome> outcome;
        remote.FetchAsync(0, [&](Outcome o) { outcome = o; });
        // Steps the world because the answer is delivered during a step, and stops at the first
        // one that brings it.
        for (int i = 0; i < 10 && !outcome; ++i)
            world.Step(1.0f / 60);
        EXPECT_TRUE(outcome) << "the fetch answers within its limits";
        if (outcome == Outcome::Completed) {
            remote.ActivateAsync(nullptr);
            world.Step(1.0f / 60);
        }
        // Canceled stands for no answer at all. The expectation above has then already failed, and
        // no test here expects that outcome.
        return outcome.value_or(Outcome::Canceled);
    }
    int FailureLines() const {
        int n = 0;
        // Adds one for each line that begins with the prefix, as the comparison yields 0 or 1.
        for (const auto& l : world.log.Captured())
            n += l.msg.rfind("remote config: fetch failed:", 0) == 0;
        return n;
    }
    // Checks what must hold after a failed fetch. It expects exactly one failure line, so the
    // capture has to start afresh before each fetch that is checked.
    void ExpectDefaultsStand() {
        EXPECT_EQ(remote.GetLong("Morva_App_open_count"), 2);
        EXPECT_TRUE(remote.GetBoolean("Morva_IfUseMRec"));
        EXPECT_EQ(remote.GetString("Morva_revenue_multiplier"), "1");
        EXPECT_EQ(remote.info().lastFetchStatus, RemoteConfig::LastFetchStatus::Failure);
        EXPECT_EQ(FailureLines(), 1);
    }
    World world;
    ServiceMailbox& mailbox;
    RemoteConfig& remote;
    LoopbackServer http;
};

TEST_F(RemoteConfigTest, AGoodDocumentIsFetchedAndReadAfterActivation) {
    http.server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
        // The extra key has no default and holds an array, yet it does not make the document fail.
        res.set_content(R"({"Morva_App_open_count": 3, "Morva_IfUseMRec": false, "Morva_revenue_multiplier": "1.5",
                            "Morva_unknown": [1]})",
                        "application/json");
    });
    remote.SetAddress(http.Url());
    std::optional<Outcome> outcome;
    remote.FetchAsync(0, [&](Outcome o) { outcome = o; });
    EXPECT_TRUE(remote.fetchInFlight());
    EXPECT_FALSE(outcome) << "never inside the call";
    // One step is enough to bring the answer, although the server works on another thread.
    world.Step(1.0f / 60);
    ASSERT_EQ(outcome, Outcome::Completed);
    EXPECT_EQ(remote.GetLong("Morva_App_open_count"), 2) << "fetched values wait for activation";
    remote.ActivateAsync(nullptr);
    // Read without another step: the new values count as soon as ActivateAsync returns.
    EXPECT_EQ(remote.GetLong("Morva_App_open_count"), 3);
    EXPECT_FALSE(remote.GetBoolean("Morva_IfUseMRec"));
    EXPECT_EQ(remote.GetString("Morva_revenue_multiplier"), "1.5");
    EXPECT_EQ(remote.info().lastFetchStatus, RemoteConfig::LastFetchStatus::Success);
}

TEST_F(RemoteConfigTest, EveryBadAnswerFailsWithItsReasonAndTheDefaultsStand) {
    struct Case {
        const char* path;
        const char* reason;
    };
    http.server.Get("/array",
                    [](const httplib::Request&, httplib::Response& r) { r.set_content("[1,2]", "application/json"); });
    http.server.Get("/garbage",
                    [](const httplib::Request&, httplib::Response& r) { r.set_content("{nope", "application/json"); });
    // The number arrives as a string while the default is an integer. It is refused, not
    // converted.
    http.server.Get("/type", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(R"({"Morva_App_open_count": "3"})", "application/json");
    });
    // The target would fail as well, but with "not a JSON object". Getting "redirect" as the
    // reason shows that the redirect was not followed.
    http.server.Get("/redirect",
                    [this](const httplib::Request&, httplib::Response& r) { r.set_redirect(http.Url("/array")); });
    http.server.Get("/error", [](const httplib::Request&, httplib::Response& r) {
        // The body is a valid JSON object, so the status alone must make the fetch fail.
        r.status = 503;
        r.set_content("{}", "application/json");
    });
    http.server.Get("/huge", [](const httplib::Request&, httplib::Response& r) {
        // More than 4096 bytes against a limit of 1024. It is well-formed JSON with a known key,
        // so only its size can be at fault.
        r.set_content("{\"Morva_revenue_multiplier\": \"" + std::string(4096, '1') + "\"}", "application/json");
    });
    // Stalls for up to 30 times 100 ms, three seconds in all, which is longer than both the read
    // limit of 0.5 s and the total of 2 s.
    http.server.Get("/stall", [this](const httplib::Request&, httplib::Response&) {
        for (int i = 0; i < 30 && !http.stop; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100)); // past the read time-out
    });
    http.server.Get("/short", [](const httplib::Request&, httplib::Response& r) {
        // Promises 200 bytes, sends 10 and hangs up.
        r.set_content_provider(200, "application/json", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            // The second call comes with offset 10, and returning false there drops the connection
            // with 190 bytes still owed.
            if (offset > 0) return false;
            sink.write("{\"Morva_Ap", 10);
            return true;
        });
    });
    // Each reason is a fragment to be found in the failure detail, so the full wording may change
    // around it.
    const Case cases[] = {
        {"/array", "not a JSON object"}, {"/garbage", "not JSON"}, {"/type", "\"Morva_App_open_count\" must be"},
        {"/redirect", "redirect"},       {"/error", "status 503"}, {"/huge", "larger than 1024 bytes"},
        {"/stall", "request failed"},    {"/short", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts the capture again for each path, or the failure lines of earlier cases would be
        // counted too.
        world.log.StartCapture();
        remote.SetAddress(http.Url(c.path));
        EXPECT_EQ(FetchAndActivate(), Outcome::Faulted);
        EXPECT_NE(remote.info().failureDetail.find(c.reason), std::string::npos) << remote.info().failureDetail;
        ExpectDefaultsStand();
    }
}

TEST_F(RemoteConfigTest, WithoutAnAddressTheFetchFailsAtOnceAndSaysWhy) {
    remote.SetAddress("");
    EXPECT_EQ(FetchAndActivate(), Outcome::Faulted);
    // Compared in full, unlike the fragments above, since this message contains nothing that
    // varies.
    EXPECT_EQ(remote.info().failureDetail, "no remote-config address is configured");
    ExpectDefaultsStand();
}

} // namespace
} // namespace platform
