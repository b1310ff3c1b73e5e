#include "platform/services/remote_config_document.h"

#include "platform/core/json_input.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace platform {

namespace {

std::string_view TypeOf(const RemoteConfig::Value& v) {
    if (std::holds_alternative<std::int64_t>(v)) return "a whole number";
    if (std::holds_alternative<bool>(v)) return "a boolean";
    return "a text";
}

RemoteConfigDocument Refused(std::string why) {
    RemoteConfigDocument d;
    d.why = std::move(why);
    return d;
}

} // namespace

RemoteConfigDocument ParseRemoteConfigDocument(const std::string& body,
                                               const std::map<std::string, RemoteConfig::Value>& types) {
    // JSON text never holds a raw NUL; the parser would take the first as the end.
    if (const auto nul = body.find('\0'); nul != std::string::npos)
        return Refused("the answer has " + std::to_string(body.size() - nul) + " stray bytes after the document");
    nlohmann::json doc;
    std::string pointer, error;
    if (!ParseInputJson(body, doc, pointer, error)) return Refused("the answer is not JSON: " + error);
    if (!doc.is_object()) return Refused("the answer is not a JSON object");
    RemoteConfigDocument out;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        auto known = types.find(it.key());
        if (known == types.end()) continue;
        const auto& v = it.value();
        if (std::holds_alternative<std::int64_t>(known->second) && v.is_number_integer()) {
            out.values[it.key()] =
                v.is_number_unsigned() && v.get<std::uint64_t>() > INT64_MAX ? INT64_MAX : v.get<std::int64_t>();
        } else if (std::holds_alternative<bool>(known->second) && v.is_boolean()) {
            out.values[it.key()] = v.get<bool>();
        } else if (std::holds_alternative<std::string>(known->second) && v.is_string()) {
            out.values[it.key()] = v.get<std::string>();
        } else {
            return Refused("\"" + it.key() + "\" must be " + std::string(TypeOf(known->second)) + ", got " +
                           std::string(v.type_name()));
        }
    }
    out.ok = true;
    return out;
}

} // namespace platform
