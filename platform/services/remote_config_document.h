#pragma once

#include "platform/services/remote_config.h"

#include <map>
#include <string>

namespace platform {

// A fetched remote-config document read against the keys the game knows: one JSON object of
// keys to values. Each known key's value must have the type of its default (a whole number, a
// boolean or a text); keys the game does not know are left alone. A body that is no JSON, not
// an object, holds a NUL byte or gives a known key a value of another type is refused as a
// whole, with the reason in words.
struct RemoteConfigDocument {
    bool ok = false;
    std::map<std::string, RemoteConfig::Value> values; // the known keys it sets, when ok
    std::string why;                                   // why it was refused
};

RemoteConfigDocument ParseRemoteConfigDocument(const std::string& body,
                                               const std::map<std::string, RemoteConfig::Value>& types);

} // namespace platform
