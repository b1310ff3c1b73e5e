// Remote config against a loopback server: a good document, and every way a fetch fails; the
// bounded get under it, on the test's own thread.
#include "platform/core/world.h"
#include "platform/services/bounded_http_get.h"
#include "platform/services/remote_config.h"
#include "platform/services/service_mailbox.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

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

// A TCP server on 127.0.0.1 that answers every request with the same raw bytes, written in
// pieces with a pause before each, for answers an HTTP server library would never send.
class RawServer {
public:
    RawServer(std::vector<std::string> pieces, std::chrono::milliseconds pause) {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof addr;
        EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), size), 0);
        EXPECT_EQ(::listen(listener, 4), 0);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &size);
        port = ntohs(addr.sin_port);
        thread = std::thread([this, pieces = std::move(pieces), pause] { Serve(pieces, pause); });
    }
    ~RawServer() {
        stop = true;
        thread.join();
        ::close(listener);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/config"; }

private:
    bool Wait(std::chrono::milliseconds span) {
        for (auto left = span; left.count() > 0 && !stop; left -= std::chrono::milliseconds(10))
            std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(10)));
        return !stop;
    }
    void Serve(const std::vector<std::string>& pieces, std::chrono::milliseconds pause) {
        while (!stop) {
            pollfd p{listener, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            char request[4096];
            (void)::recv(client, request, sizeof request, 0);
            for (const std::string& piece : pieces) {
                if (!Wait(pause) || ::send(client, piece.data(), piece.size(), MSG_NOSIGNAL) < 0) break;
            }
            ::close(client);
        }
    }
    int listener = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::thread thread;
};

// Each byte of text as a piece of its own.
std::vector<std::string> Bytes(const std::string& text) {
    std::vector<std::string> out;
    for (char c : text)
        out.emplace_back(1, c);
    return out;
}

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

TEST_F(RemoteConfigTest, AnswersThatAreFramedBadlyOrTooSlowlyFailAndTheDefaultsStand) {
    using std::chrono::milliseconds;
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    const std::string doc = R"({"Morva_App_open_count": 7})";
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        milliseconds pause;
        const char* reason;
    };
    const Case cases[] = {
        // Every byte well inside the read time-out, the whole well past the deadline.
        {"headers a byte at a time", Bytes(ok + "Content-Length: 2\r\n\r\n{}"), milliseconds(60),
         "took longer than 2 s"},
        {"NUL bytes after the document",
         {ok + "Content-Length: " + std::to_string(doc.size() + 3) + "\r\n\r\n" + doc + std::string(3, '\0')},
         milliseconds(0),
         "3 stray bytes after the document"},
        {"two lengths",
         {ok + "Content-Length: " + std::to_string(doc.size()) + "\r\nContent-Length: 5\r\n\r\n" + doc},
         milliseconds(0),
         "conflicting lengths"},
        {"a length beside a chunked body",
         {ok + "Content-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n"},
         milliseconds(0),
         "conflicting lengths"},
        {"a length that is no number", {ok + "Content-Length: -2\r\n\r\n{}"}, milliseconds(0), "not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawServer server(c.pieces, c.pause);
        world.log.StartCapture();
        remote.SetAddress(server.Url());
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(FetchAndActivate(), Outcome::Faulted);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2400))
            << "the deadline covers the whole request";
        EXPECT_NE(remote.info().failureDetail.find(c.reason), std::string::npos) << remote.info().failureDetail;
        ExpectDefaultsStand();
    }
}

TEST_F(RemoteConfigTest, AGzipEncodedAnswerIsDecoded) {
    // {"Morva_App_open_count": 7, "Morva_IfUseMRec": false}, gzip-compressed.
    const std::string gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xab\x56\xf2\xcd\x2f\x2a\x4b\x8c\x77\x2c\x28"
                           "\x88\xcf\x2f\x48\xcd\x8b\x4f\xce\x2f\xcd\x2b\x51\xb2\x52\x30\xd7\x51\x80\x4a\x79\xa6"
                           "\x85\x16\xa7\xfa\x06\xa5\x26\x03\x45\xd3\x12\x73\x8a\x53\x6b\x01\x68\x00\xfd\x4b\x35"
                           "\x00\x00\x00",
                           66);
    RawServer server({"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\n"
                      "Content-Length: 66\r\n\r\n" +
                      gzip},
                     std::chrono::milliseconds(0));
    remote.SetAddress(server.Url());
    ASSERT_EQ(FetchAndActivate(), Outcome::Completed) << remote.info().failureDetail;
    EXPECT_EQ(remote.GetLong("Morva_App_open_count"), 7);
    EXPECT_FALSE(remote.GetBoolean("Morva_IfUseMRec"));
}

TEST(RemoteConfigQuit, LeavingTheWorldDuringAStalledFetchWaitsAtMostHalfASecond) {
    RawServer server({"HTTP/1.1 200 OK\r\n"}, std::chrono::milliseconds(30000));
    std::optional<World> world;
    world.emplace();
    world->log.SetConsole(false);
    auto& mailbox = world->AddService<ServiceMailbox>(*world);
    auto& remote = world->AddService<RemoteConfig>(*world, mailbox);
    remote.SetAddress(server.Url());
    remote.FetchAsync(0, nullptr);
    for (int i = 0; i < 6; ++i)
        world->Step(1.0f / 60);
    ASSERT_TRUE(remote.fetchInFlight());
    const auto started = std::chrono::steady_clock::now();
    world.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(600));
}

TEST_F(RemoteConfigTest, WithoutAnAddressTheFetchFailsAtOnceAndSaysWhy) {
    remote.SetAddress("");
    EXPECT_EQ(FetchAndActivate(), Outcome::Faulted);
    // Compared in full, unlike the fragments above, since this message contains nothing that
    // varies.
    EXPECT_EQ(remote.info().failureDetail, "no remote-config address is configured");
    ExpectDefaultsStand();
}

TEST(BoundedHttpGet, TheBodyLimitHoldsToTheByteAndOnlyHttpAddressesAreAsked) {
    LoopbackServer http;
    http.server.Get("/doc", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::string(std::stoul(req.get_param_value("n")), 'x'), "application/json");
    });
    HttpGetLimits limits;
    limits.connectSeconds = 1;
    limits.readSeconds = 1;
    limits.maxBodyBytes = 1000;
    const HttpGetResult fits = BoundedHttpGet(http.Url("/doc?n=1000"), limits);
    ASSERT_TRUE(fits.ok) << fits.why;
    EXPECT_EQ(fits.body.size(), 1000u);
    for (const char* n : {"1001", "100000"}) {
        const HttpGetResult over = BoundedHttpGet(http.Url("/doc?n=") + n, limits);
        EXPECT_FALSE(over.ok) << n;
        EXPECT_TRUE(over.body.empty()) << n;
        EXPECT_EQ(over.why, "the answer is larger than 1000 bytes") << n;
    }
    for (const std::string url : {"ftp://127.0.0.1/doc", "httpx://127.0.0.1/doc", "127.0.0.1:80/doc", ""}) {
        const HttpGetResult refused = BoundedHttpGet(url, limits);
        EXPECT_FALSE(refused.ok) << url;
        EXPECT_EQ(refused.why, "the address is not an http or https URL") << url;
    }
}

TEST(BoundedHttpGet, AConnectionCutFromOutsideSaysWhyItWasCut) {
    RawServer stalled({"HTTP/1.1 200 OK\r\n"}, std::chrono::milliseconds(30000));
    HttpGetLimits limits;
    limits.readSeconds = 20; // only the cut ends it
    HttpGetHooks hooks;
    std::thread cutter;
    hooks.onSocket = [&cutter](int socket) {
        // Cut while the answer stalls, as the fetch's deadline does through its copy of the socket.
        if (cutter.joinable()) return;
        cutter = std::thread([copy = ::dup(socket)] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ::shutdown(copy, SHUT_RDWR);
            ::close(copy);
        });
    };
    hooks.whyCut = [] { return std::string("cut by the test"); };
    const auto started = std::chrono::steady_clock::now();
    const HttpGetResult cut = BoundedHttpGet(stalled.Url(), limits, hooks);
    ASSERT_TRUE(cutter.joinable());
    cutter.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_FALSE(cut.ok);
    EXPECT_EQ(cut.why, "cut by the test");

    // Nobody cut it: the client's own reason. The port was free a moment ago and nobody listens.
    hooks.onSocket = nullptr;
    hooks.whyCut = [] { return std::string(); };
    int port = 0;
    {
        LoopbackServer gone;
        port = gone.port;
    }
    const HttpGetResult refused = BoundedHttpGet("http://127.0.0.1:" + std::to_string(port) + "/", limits, hooks);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.why.rfind("the request failed: ", 0), 0u) << refused.why;
}

} // namespace
} // namespace platform
