#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Limits on what the game reads from files it did not write itself (scenes, templates,
// scripts, recipes): no file drives memory or recursion past these.
inline constexpr std::size_t MAX_INPUT_FILE_BYTES = 32u << 20;
// Arrays and objects inside one another; deeper values are refused before anything walks them.
inline constexpr int MAX_JSON_DEPTH = 128;

// Escapes one JSON pointer token ("~" -> "~0", "/" -> "~1").
std::string PointerToken(std::string_view key);

// The value of a JSON whole number when it lies in lo..hi, judged on the number as written:
// one stored unsigned (above the signed range, such as 18446744073709551615) is never read as
// a negative. Fractions, texts and everything else: none.
std::optional<std::int64_t> WholeNumberIn(const nlohmann::json& j, std::int64_t lo, std::int64_t hi);

// Reads a whole file of at most MAX_INPUT_FILE_BYTES (also from pipes and devices); a file
// under a mounted asset root through the asset file system. On failure
// returns false with a message ("cannot open the file", "larger than 32 MB").
bool ReadInputFile(const std::filesystem::path& file, std::string& out, std::string& error);

// The JSON pointer of the first value nested deeper than maxDepth, if any. Walks without
// recursion, so any depth is safe.
std::optional<std::string> FindTooDeep(const nlohmann::json& j, int maxDepth = MAX_JSON_DEPTH);

// Parses text into out. Every failure (syntax, a number out of range such as 1e400, nesting
// past MAX_JSON_DEPTH) returns false and sets pointer ("" for syntax) and error (with the
// line and column of a syntax error). Never throws.
bool ParseInputJson(const std::string& text, nlohmann::json& out, std::string& pointer, std::string& error);

// ReadInputFile and ParseInputJson in one.
bool ReadInputJson(const std::filesystem::path& file, nlohmann::json& out, std::string& pointer, std::string& error);

} // namespace platform
