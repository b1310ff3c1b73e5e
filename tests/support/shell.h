#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

namespace test_support {

// A word for sh: in single quotes, each quote inside closed, escaped and reopened.
inline std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A whole file's bytes; empty when it cannot be read.
inline std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// True when every named program is on the PATH.
inline bool HaveCommands(std::initializer_list<std::string_view> names) {
    std::string check = "true";
    for (std::string_view name : names)
        check += " && command -v " + Quote(std::string(name)) + " >/dev/null 2>&1";
    return std::system(check.c_str()) == 0;
}

// The artifacts folder where window tests leave their pictures (made if missing); empty when
// xvfb-run is missing, so the caller skips.
inline std::filesystem::path WindowArtifactsDir(const std::filesystem::path& artifacts) {
    if (!HaveCommands({"xvfb-run"})) return {};
    std::filesystem::create_directories(artifacts);
    return artifacts;
}

// The same for the window tests that keep their pictures in `<artifacts>/screenshots`.
inline std::filesystem::path WindowScreenshotsDir(const std::filesystem::path& artifacts) {
    if (WindowArtifactsDir(artifacts).empty()) return {};
    const auto shots = artifacts / "screenshots";
    std::filesystem::create_directories(shots);
    return shots;
}

} // namespace test_support
