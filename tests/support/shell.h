#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

// Where window tests keep their pictures (`<artifacts>/screenshots`, made if missing); empty when
// xvfb-run is missing, so the caller skips.
inline std::filesystem::path WindowScreenshotsDir(const std::filesystem::path& artifacts) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) return {};
    const auto shots = artifacts / "screenshots";
    std::filesystem::create_directories(shots);
    return shots;
}

} // namespace test_support
