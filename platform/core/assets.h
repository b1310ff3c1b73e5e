#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Log;

// The assets a world can name in scene files ("clip:Door", "sprite:Crosshair",
// "template:Tin"): each kind has a loader that makes the asset from the assets folder on first
// use; generated assets are added directly. Loaded assets are shared and immutable. Lookups
// may come from a background scene load as well as the main thread: one lock guards the cache
// (held while an asset loads, so two threads never load the same asset twice).
class AssetCatalog {
public:
    // Makes one asset, or returns null with a reason in error.
    using Loader = std::function<std::shared_ptr<const void>(std::string_view name, const AssetCatalog& catalog,
                                                             std::string& error)>;

    explicit AssetCatalog(Log& log);

    // The assets folder or archive (FindAssetRoot unless SetRoot is given another; empty when there
    // is none). It is mounted in the asset file system, through which every file under it is read.
    const std::filesystem::path& root() const { return assetRoot; }
    void SetRoot(std::filesystem::path root);

    void RegisterKind(std::string kind, Loader loader);
    bool HasKind(std::string_view kind) const;
    void Add(std::string kind, std::string name, std::shared_ptr<const void> asset);

    // The asset, loaded on first use; null (with the reason in error) if there is none.
    std::shared_ptr<const void> Find(std::string_view kind, std::string_view name, std::string* error = nullptr) const;
    template <class T> std::shared_ptr<const T> Get(std::string_view kind, std::string_view name) const {
        return std::static_pointer_cast<const T>(Find(kind, name));
    }
    // Name of a loaded asset, for traces ("Door" for the clip loaded as "clip:Door").
    std::string NameOf(const void* asset) const;

    Log& log;

private:
    std::filesystem::path assetRoot;
    mutable std::recursive_mutex mutex; // loaders look up the assets they need through Find
    std::map<std::string, Loader, std::less<>> loaders;
    mutable std::map<std::pair<std::string, std::string>, std::shared_ptr<const void>, std::less<>> cache;
    // Assets being loaded right now, outermost first (the cycle guard).
    mutable std::vector<std::pair<std::string, std::string>> loading;
};

// Default assets folder: FindAssetRoot's answer (empty when nothing was found).
std::filesystem::path DefaultAssetRoot();

} // namespace platform
