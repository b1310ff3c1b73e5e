#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

// One HTTP GET that cannot run away: connect, read and write time-outs, no redirect followed,
// no keep-alive, a body size limit on the decoded document, and headers that must say plainly
// where the body ends. It runs on the calling thread; an overall deadline is the caller's, who
// cuts the connection from elsewhere through the sockets the get hands out.
struct HttpGetLimits {
    double connectSeconds = 3;
    double readSeconds = 5;
    std::size_t maxBodyBytes = 64 * 1024;
};

struct HttpGetHooks {
    // Each socket the client opens (one per address it tries), before it connects.
    std::function<void(int socket)> onSocket;
    // Asked when the request ended without an answer: why the connection was cut (a deadline,
    // a shutdown), or empty when nobody cut it.
    std::function<std::string()> whyCut;
};

struct HttpGetResult {
    bool ok = false;  // status 200, the whole body, within the limit
    std::string body; // the decoded body when ok
    std::string why;  // what went wrong, in words, when not ok
};

// GET of an "http://host[:port][/path]" or https address, asking for JSON.
HttpGetResult BoundedHttpGet(const std::string& url, const HttpGetLimits& limits, const HttpGetHooks& hooks = {});

} // namespace platform
