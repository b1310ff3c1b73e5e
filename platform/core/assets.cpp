#include "platform/core/assets.h"

#include "platform/core/asset_files.h"
#include "platform/core/asset_root.h"
#include "platform/core/log.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

std::filesystem::path DefaultAssetRoot() {
    return FindAssetRoot().root;
}

AssetCatalog::AssetCatalog(Log& logger) : log(logger) {
    SetRoot(DefaultAssetRoot());
}

void AssetCatalog::SetRoot(std::filesystem::path root) {
    assetRoot = std::move(root);
    // A root that is not there is not mounted: reading its files fails as for any missing file.
    std::string ignored;
    (void)AssetFiles::Mount(assetRoot, ignored);
}

void AssetCatalog::RegisterKind(std::string kind, Loader loader) {
    std::lock_guard lock(mutex);
    loaders[std::move(kind)] = std::move(loader);
}

bool AssetCatalog::HasKind(std::string_view kind) const {
    std::lock_guard lock(mutex);
    return loaders.find(kind) != loaders.end();
}

void AssetCatalog::Add(std::string kind, std::string name, std::shared_ptr<const void> asset) {
    std::lock_guard lock(mutex);
    cache[{std::move(kind), std::move(name)}] = std::move(asset);
}

std::shared_ptr<const void> AssetCatalog::Find(std::string_view kind, std::string_view name, std::string* error) const {
    std::lock_guard lock(mutex);
    auto key = std::make_pair(std::string(kind), std::string(name));
    // Cached entries win before the other checks, so assets put in with Add need no loader and
    // their names aren't restricted.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto lit = loaders.find(kind);
    if (lit == loaders.end()) {
        if (error) *error = "unknown asset kind \"" + std::string(kind) + "\"";
        return nullptr;
    }
    // Names become file names under the assets folder: nothing may lead out of it.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name.front() == '.') {
        if (error) *error = "invalid asset name \"" + std::string(name) + "\"";
        return nullptr;
    }
    // An asset that needs itself while it loads (templates naming each other) is a cycle.
    if (std::find(loading.begin(), loading.end(), key) != loading.end()) {
        if (error)
            *error = "\"" + key.first + ":" + key.second + "\" refers to itself (directly or through other files)";
        return nullptr;
    }
    // Pushed before the call so that a nested Find for the same key sees it and stops.
    loading.push_back(key);
    std::string why;
    auto asset = lit->second(name, *this, why);
    loading.pop_back();
    // A failure isn't cached, so the next Find for this key tries the loader again.
    if (!asset) {
        if (error) *error = why.empty() ? "unknown asset \"" + std::string(kind) + ":" + std::string(name) + "\"" : why;
        return nullptr;
    }
    cache.emplace(std::move(key), asset);
    return asset;
}

// Compares addresses across the whole cache; an asset that isn't in it gives an empty name.
std::string AssetCatalog::NameOf(const void* asset) const {
    std::lock_guard lock(mutex);
    for (const auto& [key, value] : cache)
        if (value.get() == asset) return key.second;
    return {};
}

} // namespace platform
