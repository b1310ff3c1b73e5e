#include "platform/core/asset_root.h"

#include <cstdlib>
#include <system_error>

namespace platform {

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : exe;
}

AssetRootSearch FindAssetRoot() {
    AssetRootSearch search;
    auto consider = [&search](const std::filesystem::path& dir) {
        if (dir.empty() || !search.root.empty()) return;
        search.tried.push_back(dir);
        std::error_code ec;
        if (std::filesystem::is_regular_file(dir / "scene-list.json", ec)) search.root = dir;
    };
    // A folder named by hand wins, whatever it holds: a wrong one should fail, not be skipped.
    if (const char* env = std::getenv("ZADIZU_ASSETS"); env && *env) {
        search.root = env;
        search.tried.push_back(env);
        return search;
    }
    if (auto exe = ExecutablePath(); !exe.empty()) {
        const auto dir = exe.parent_path();
        consider((dir / ".." / "share" / "zadizu" / "assets").lexically_normal());
        consider(dir / "assets");
    }
    // A program of the build tree that is not the game (a test, a benchmark) reads the tree it
    // was built from before an install that may be older; a player's machine has no such tree.
#ifdef ZADIZU_SOURCE_DIR
    consider(std::filesystem::path(ZADIZU_SOURCE_DIR) / "assets");
#endif
#ifdef ZADIZU_INSTALL_ASSETS_DIR
    consider(ZADIZU_INSTALL_ASSETS_DIR);
#endif
    return search;
}

} // namespace platform
