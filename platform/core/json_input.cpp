#include "platform/core/json_input.h"

#include "platform/core/asset_files.h"

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace {

std::string LineAndColumn(const std::string& text, std::size_t byte) {
    const std::size_t offset = std::min<std::size_t>(byte > 0 ? byte - 1 : 0, text.size());
    int line = 1, col = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

} // namespace

std::optional<std::int64_t> WholeNumberIn(const nlohmann::json& j, std::int64_t lo, std::int64_t hi) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (hi < 0 || u > static_cast<std::uint64_t>(hi)) return std::nullopt;
        const auto v = static_cast<std::int64_t>(u);
        if (v < lo) return std::nullopt;
        return v;
    }
    if (!j.is_number_integer()) return std::nullopt;
    const auto v = j.get<std::int64_t>();
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

std::string PointerToken(std::string_view key) {
    std::string out;
    // One pass over the key keeps the "~" of a new escape from being escaped again: "a/b~" becomes
    // "a~1b~0".
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

bool ReadInputFile(const std::filesystem::path& file, std::string& out, std::string& error) {
    // The game's own files come from the asset file system (a folder or the packed archive),
    // anything else from disk.
    return AssetFiles::Read(file, out, error, MAX_INPUT_FILE_BYTES);
}

std::optional<std::string> FindTooDeep(const nlohmann::json& j, int maxDepth) {
    struct Frame {
        const nlohmann::json* value;
        std::string pointer;
        int depth;
    };
    std::vector<Frame> stack{{&j, "", 0}};
    while (!stack.empty()) {
        Frame f = std::move(stack.back());
        stack.pop_back();
        if (!f.value->is_structured()) continue;
        // The outermost value has depth 0. With maxDepth 2, "[[]]" passes, while "[[[]]]" returns
        // "/0/0".
        if (f.depth >= maxDepth) return f.pointer;
        if (f.value->is_object()) {
            for (auto it = f.value->begin(); it != f.value->end(); ++it)
                if (it->is_structured()) stack.push_back({&*it, f.pointer + "/" + PointerToken(it.key()), f.depth + 1});
        } else {
            // Pushing from the back makes the lowest index come off the stack first.
            for (std::size_t i = f.value->size(); i-- > 0;)
                if ((*f.value)[i].is_structured())
                    stack.push_back({&(*f.value)[i], f.pointer + "/" + std::to_string(i), f.depth + 1});
        }
    }
    return std::nullopt;
}

bool ParseInputJson(const std::string& text, nlohmann::json& out, std::string& pointer, std::string& error) {
    pointer.clear();
    // The parser keeps its own stack, so depth is checked on the parsed value.
    try {
        // If parse throws, the assignment does not happen and out keeps its earlier value; a depth
        // failure below sets it to null instead.
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = "invalid JSON at " + LineAndColumn(text, e.byte);
        return false;
    } catch (const nlohmann::json::out_of_range&) {
        error = "invalid JSON: a number out of range";
        return false;
    } catch (const nlohmann::json::exception& e) {
        error = std::string("invalid JSON: ") + e.what();
        return false;
    }
    if (auto deep = FindTooDeep(out)) {
        out = nullptr;
        pointer = *deep;
        error = "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
        return false;
    }
    return true;
}

bool ReadInputJson(const std::filesystem::path& file, nlohmann::json& out, std::string& pointer, std::string& error) {
    std::string text;
    // Cleared here as well, because a failed read returns before ParseInputJson could do it.
    pointer.clear();
    if (!ReadInputFile(file, text, error)) return false;
    return ParseInputJson(text, out, pointer, error);
}

} // namespace platform
