// The remote-config document read against the game's defaults, without a network or a thread.
#include "platform/services/remote_config_document.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace platform {
namespace {

using Value = RemoteConfig::Value;

const std::map<std::string, Value> TYPES{{"count", std::int64_t{2}}, {"flag", true}, {"multiplier", std::string("1")}};

TEST(RemoteConfigDocument, AGoodDocumentSetsTheKnownKeysAndLeavesTheRestAlone) {
    const auto doc = ParseRemoteConfigDocument(
        R"({"count": -7, "flag": false, "multiplier": "1.5", "unknown": [1, {"deep": null}], "other": 2.5})", TYPES);
    ASSERT_TRUE(doc.ok) << doc.why;
    EXPECT_EQ(doc.values, (std::map<std::string, Value>{
                              {"count", std::int64_t{-7}}, {"flag", false}, {"multiplier", std::string("1.5")}}));

    const auto some = ParseRemoteConfigDocument(R"({"flag": true})", TYPES);
    ASSERT_TRUE(some.ok) << some.why;
    EXPECT_EQ(some.values, (std::map<std::string, Value>{{"flag", true}})) << "keys it leaves out keep their values";

    // Above the signed range the number is read as the largest there is, never as a negative.
    const auto huge = ParseRemoteConfigDocument(R"({"count": 18446744073709551615})", TYPES);
    ASSERT_TRUE(huge.ok) << huge.why;
    EXPECT_EQ(std::get<std::int64_t>(huge.values.at("count")), INT64_MAX);
}

TEST(RemoteConfigDocument, AnythingElseIsRefusedAsAWholeWithItsReason) {
    struct Case {
        std::string body;
        const char* reason;
    };
    const Case cases[] = {
        // A known key of another type: the keys before it do not count either.
        {R"({"flag": false, "count": "3"})", "\"count\" must be a whole number, got string"},
        {R"({"count": 2.5})", "\"count\" must be a whole number, got number"},
        {R"({"count": true})", "\"count\" must be a whole number, got boolean"},
        {R"({"flag": 1})", "\"flag\" must be a boolean, got number"},
        {R"({"multiplier": null})", "\"multiplier\" must be a text, got null"},
        {R"({"multiplier": ["1"]})", "\"multiplier\" must be a text, got array"},
        // Not an object of keys.
        {"[1, 2]", "not a JSON object"},
        {"\"count\"", "not a JSON object"},
        // Not JSON at all.
        {"", "not JSON"},
        {"{nope", "not JSON"},
        {R"({"count": 1} trailing)", "not JSON"},
        {R"({"count": 1e400})", "not JSON"},
        {R"({"unknown": )" + std::string(200, '[') + std::string(200, ']') + "}", "not JSON"},
        {std::string("{\"count\": 1}\0\0\0", 15), "3 stray bytes after the document"},
        {std::string("{\"count\": \0 1}", 14), "4 stray bytes after the document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 60));
        const auto doc = ParseRemoteConfigDocument(c.body, TYPES);
        EXPECT_FALSE(doc.ok);
        EXPECT_TRUE(doc.values.empty()) << "a refused document sets nothing";
        EXPECT_NE(doc.why.find(c.reason), std::string::npos) << doc.why;
    }
}

} // namespace
} // namespace platform
