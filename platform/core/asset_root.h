#pragma once

#include <filesystem>
#include <vector>

namespace platform {

// Where the game's assets folder is: $ZADIZU_ASSETS when it is set (a modder's or a test's own
// folder, taken as it is), else the first of these that holds a scene list (scene-list.json):
//   1. beside the executable: <exe dir>/../share/zadizu/assets (an install, the unpacked
//      archive, the build tree), then <exe dir>/assets (a folder carried next to the binary);
//   2. the source tree it was built from, when it is there (a developer's machine);
//   3. the install prefix the game was built for (<prefix>/share/zadizu/assets).
// `root` is empty when none of them does; `tried` lists every place looked at, in order.
struct AssetRootSearch {
    std::filesystem::path root;
    std::vector<std::filesystem::path> tried;
};

AssetRootSearch FindAssetRoot();

// The running program's own file (/proc/self/exe), or empty when the system does not say.
std::filesystem::path ExecutablePath();

} // namespace platform
