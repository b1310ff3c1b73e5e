#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace test_support {

// A fresh directory of its own under the system temp directory ("zadizu-<what>-XXXXXX"), removed
// with everything in it. Each one is new, so two checkouts testing at once never share one.
class TempDir {
public:
    explicit TempDir(std::string_view what = "test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("zadizu-" + std::string(what) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory " + pattern);
        dir = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return dir; }

private:
    std::filesystem::path dir;
};

} // namespace test_support
