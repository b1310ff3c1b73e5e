#include "platform/services/bounded_http_get.h"

#include <httplib.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace platform {

namespace {

// A Content-Length header's value: digits only, no sign, no list.
std::optional<std::uint64_t> DeclaredLength(const std::string& text) {
    if (text.empty() || text.size() > 19 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoull(text);
}

// Why the headers of an answer cannot be trusted, or empty. Two lengths that disagree, or a
// length beside a chunked body, leave it open where the document ends.
std::string CheckFraming(const httplib::Headers& headers) {
    std::optional<std::uint64_t> length;
    const auto [first, last] = headers.equal_range("Content-Length");
    for (auto it = first; it != last; ++it) {
        const auto declared = DeclaredLength(it->second);
        if (!declared) return "the answer gives a length that is not a number (\"" + it->second + "\")";
        if (length && *length != *declared) return "the answer gives conflicting lengths";
        length = declared;
    }
    if (length && headers.count("Transfer-Encoding")) return "the answer gives conflicting lengths";
    return {};
}

std::pair<time_t, time_t> SecondsAndMicros(double s) {
    const auto whole = static_cast<time_t>(s);
    return {whole, static_cast<time_t>((s - static_cast<double>(whole)) * 1e6)};
}

HttpGetResult Failed(std::string why) {
    HttpGetResult r;
    r.why = std::move(why);
    return r;
}

} // namespace

HttpGetResult BoundedHttpGet(const std::string& url, const HttpGetLimits& limits, const HttpGetHooks& hooks) {
    // "scheme://host[:port]" and the path after it.
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos ||
        (url.compare(0, schemeEnd, "http") != 0 && url.compare(0, schemeEnd, "https") != 0))
        return Failed("the address is not an http or https URL");
    const auto pathStart = url.find('/', schemeEnd + 3);
    const std::string origin = pathStart == std::string::npos ? url : url.substr(0, pathStart);
    const std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    httplib::Client client(origin);
    if (!client.is_valid()) return Failed("the address cannot be used");
    auto [cs, cu] = SecondsAndMicros(limits.connectSeconds);
    auto [rs, ru] = SecondsAndMicros(limits.readSeconds);
    client.set_connection_timeout(cs, cu);
    client.set_read_timeout(rs, ru);
    client.set_write_timeout(rs, ru);
    client.set_follow_location(false);
    client.set_keep_alive(false);
    // The client decodes the encodings it asks for (gzip, deflate, brotli); the body limit
    // applies to the decoded document.
    client.set_decompress(true);
    if (hooks.onSocket) client.set_socket_options([&hooks](socket_t sock) { hooks.onSocket(sock); });

    std::string body, framing;
    bool tooBig = false;
    int status = 0;
    auto result = client.Get(
        path, httplib::Headers{{"Accept", "application/json"}},
        [&](const httplib::Response& r) {
            status = r.status;
            if (r.status != 200) return false; // anything else is not read
            framing = CheckFraming(r.headers);
            return framing.empty();
        },
        [&](const char* data, std::size_t n) {
            if (body.size() + n > limits.maxBodyBytes) {
                tooBig = true;
                return false;
            }
            body.append(data, n);
            return true;
        });
    if (tooBig) return Failed("the answer is larger than " + std::to_string(limits.maxBodyBytes) + " bytes");
    if (!framing.empty()) return Failed(framing);
    if (status >= 300 && status < 400)
        return Failed("the server redirected (status " + std::to_string(status) + "); redirects are not followed");
    if (status != 0 && status != 200) return Failed("the server answered with status " + std::to_string(status));
    if (!result) {
        std::string cut = hooks.whyCut ? hooks.whyCut() : std::string();
        return Failed(!cut.empty() ? std::move(cut) : "the request failed: " + httplib::to_string(result.error()));
    }
    // A declared length counts the bytes as sent; only an unencoded body can be held against
    // it here (the client itself refuses an encoded body that ends early).
    const std::string encoding = result->get_header_value("Content-Encoding");
    if (const auto& headers = result->headers;
        headers.count("Content-Length") && (encoding.empty() || encoding == "identity")) {
        const std::string& declared = headers.find("Content-Length")->second;
        if (declared != std::to_string(body.size()))
            return Failed("the answer was cut short (" + std::to_string(body.size()) + " of " + declared + " bytes)");
    }
    HttpGetResult ok;
    ok.ok = true;
    ok.body = std::move(body);
    return ok;
}

} // namespace platform
