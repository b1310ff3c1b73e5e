// `zadizu serve-remote-config FILE [--port N]`: a remote-config document on the loopback
// address, for trying the fetch by hand.

#include "app/runner.h"
#include "platform/core/json_input.h"

#include <httplib.h>

#include <ostream>

namespace app {

int ServeRemoteConfig(const std::filesystem::path& file, int port, std::ostream& out, std::ostream& err) {
    std::string text, error, pointer;
    if (!platform::ReadInputFile(file, text, error)) {
        err << "zadizu: " << file.string() << ": " << error << "\n";
        return EXIT_BAD_USAGE;
    }
    nlohmann::json doc;
    // The parsed document serves only as a check; what goes out is the file's own text. Valid JSON
    // that is no object, such as [1], is refused too.
    if (!platform::ParseInputJson(text, doc, pointer, error) || !doc.is_object()) {
        err << "zadizu: " << file.string() << ": " << (error.empty() ? "expected a JSON object" : error) << "\n";
        return EXIT_BAD_USAGE;
    }
    httplib::Server server;
    // Any GET path gets the text as read at the start. The handler refers to a local variable,
    // which holds because listen_after_bind() blocks until the server stops.
    server.Get(".*",
               [&text](const httplib::Request&, httplib::Response& res) { res.set_content(text, "application/json"); });
    // bind_to_any_port() returns the chosen port or -1, while bind_to_port() only says whether it
    // worked, so both are brought to a port number or -1.
    const int bound =
        port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) {
        err << "zadizu: cannot listen on 127.0.0.1:" << port << "\n";
        return EXIT_BAD_USAGE;
    }
    out << "serving " << file.string() << " on http://127.0.0.1:" << bound << "/ (Ctrl+C ends)" << std::endl;
    return server.listen_after_bind() ? EXIT_DONE : EXIT_RUNTIME_FAILURE;
}

} // namespace app
