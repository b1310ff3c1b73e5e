#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The game's own files as a phone's package holds them: one read-only file system over the
// assets folder or a single archive of it (a zip such as the build's assets.zip), on PhysicsFS.
// Files keep their ordinary names, the asset root joined with their place under it
// ("<root>/scenes/GamePlayTZ.scene.json"), whether the root is a folder or an archive; a root is
// mounted the first time a world uses it, and every read of a name under a mounted root goes
// through it. Nothing under a root can reach past it: "..", absolute parts and links that lead
// out are refused. A folder root also sees the files the build makes beside the sources (the
// UI font), which an archive carries itself. PhysicsFS is one per process, so the mounts are
// too; they only ever add roots, and every call is safe from any thread.
class AssetFiles {
public:
    // Mounts a folder or an archive as a root. False (with the reason) when it is neither.
    [[nodiscard]] static bool Mount(const std::filesystem::path& root, std::string& error);
    // Whether the name lies under a mounted root (so the asset file system answers for it).
    static bool Owns(const std::filesystem::path& file);
    // Whether the file exists: in the asset file system for a name it owns, else on disk.
    static bool Exists(const std::filesystem::path& file);
    // The whole file, at most maxBytes; false with a reason ("cannot open the file", "cannot
    // read the file", "the file is larger than ..."). Names it does not own are read from disk
    // (also pipes and devices).
    [[nodiscard]] static bool Read(const std::filesystem::path& file, std::string& out, std::string& error,
                                   std::size_t maxBytes);

    // A file read a piece at a time (videos).
    class Stream {
    public:
        virtual ~Stream() = default;
        // Bytes read into buffer, 0 at the end or on an error.
        virtual std::size_t Read(void* buffer, std::size_t bytes) = 0;
        virtual bool Rewind() = 0;
        // A read failed (rather than reaching the end).
        virtual bool failed() const = 0;
    };
    static std::unique_ptr<Stream> Open(const std::filesystem::path& file);

    // Where the build puts what it makes for the assets (empty when it made nothing).
    static std::filesystem::path BuiltAssetsDir();
};

} // namespace platform
