#include "platform/core/asset_files.h"

#include <physfs.h>

#include <mutex>
#include <optional>

namespace platform {

namespace {

struct MountedRoot {
    std::filesystem::path root; // absolute, normalised
    std::string mountPoint;     // "/r0", "/r1", ...
};

std::mutex& MountLock() {
    static std::mutex lock;
    return lock;
}

std::vector<MountedRoot>& Mounts() {
    static std::vector<MountedRoot> mounts;
    return mounts;
}

std::filesystem::path Normal(const std::filesystem::path& p) {
    std::error_code ec;
    auto abs = std::filesystem::absolute(p, ec);
    return (ec ? p : abs).lexically_normal();
}

std::string LastError() {
    const char* why = PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
    return why ? why : "unknown error";
}

// The file system's name for a file under a mounted root, if it is under one.
std::optional<std::string> VirtualName(const std::filesystem::path& file) {
    const auto abs = Normal(file);
    std::lock_guard lock(MountLock());
    for (const auto& m : Mounts()) {
        auto rel = abs.lexically_relative(m.root);
        if (rel.empty()) continue;
        const std::string text = rel.generic_string();
        if (text == ".") return m.mountPoint;
        if (text == ".." || text.rfind("../", 0) == 0) continue;
        return m.mountPoint + "/" + text;
    }
    return std::nullopt;
}

class PhysfsStream : public AssetFiles::Stream {
public:
    explicit PhysfsStream(PHYSFS_File* f) : file(f) {}
    ~PhysfsStream() override { PHYSFS_close(file); }
    PhysfsStream(const PhysfsStream&) = delete;
    PhysfsStream& operator=(const PhysfsStream&) = delete;
    std::size_t Read(void* buffer, std::size_t bytes) override {
        const PHYSFS_sint64 n = PHYSFS_readBytes(file, buffer, bytes);
        if (n < 0) readFailed = true;
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    bool Rewind() override { return PHYSFS_seek(file, 0) != 0; }
    bool failed() const override { return readFailed; }

private:
    PHYSFS_File* file;
    bool readFailed = false;
};

class DiskStream : public AssetFiles::Stream {
public:
    explicit DiskStream(std::FILE* f) : file(f) {}
    ~DiskStream() override { std::fclose(file); }
    DiskStream(const DiskStream&) = delete;
    DiskStream& operator=(const DiskStream&) = delete;
    std::size_t Read(void* buffer, std::size_t bytes) override { return std::fread(buffer, 1, bytes, file); }
    bool Rewind() override { return std::fseek(file, 0, SEEK_SET) == 0; }
    bool failed() const override { return std::ferror(file) != 0; }

private:
    std::FILE* file;
};

} // namespace

std::filesystem::path AssetFiles::BuiltAssetsDir() {
#ifdef ZADIZU_BUILT_ASSETS_DIR
    return ZADIZU_BUILT_ASSETS_DIR;
#else
    return {};
#endif
}

bool AssetFiles::Mount(const std::filesystem::path& root, std::string& error) {
    const auto abs = Normal(root);
    std::lock_guard lock(MountLock());
    auto& mounts = Mounts();
    for (const auto& m : mounts)
        if (m.root == abs) return true;
    if (!PHYSFS_isInit() && !PHYSFS_init(nullptr)) {
        error = "cannot start the asset file system: " + LastError();
        return false;
    }
    std::error_code ec;
    const bool folder = std::filesystem::is_directory(abs, ec);
    if (!folder && !std::filesystem::is_regular_file(abs, ec)) {
        error = "there is no assets folder or archive at " + abs.string();
        return false;
    }
    const std::string point = "/r" + std::to_string(mounts.size());
    if (!PHYSFS_mount(abs.c_str(), point.c_str(), 1)) {
        error = "cannot read the assets at " + abs.string() + ": " + LastError();
        return false;
    }
    // What the build adds to the assets folder (an archive carries it inside).
    const auto built = BuiltAssetsDir();
    if (folder && !built.empty() && std::filesystem::is_directory(built, ec))
        (void)PHYSFS_mount(built.c_str(), point.c_str(), 1);
    mounts.push_back({abs, point});
    return true;
}

bool AssetFiles::Owns(const std::filesystem::path& file) {
    return VirtualName(file).has_value();
}

bool AssetFiles::Exists(const std::filesystem::path& file) {
    auto name = VirtualName(file);
    if (!name) {
        std::error_code ec;
        return std::filesystem::is_regular_file(file, ec);
    }
    PHYSFS_Stat stat;
    return PHYSFS_stat(name->c_str(), &stat) && stat.filetype == PHYSFS_FILETYPE_REGULAR;
}

std::unique_ptr<AssetFiles::Stream> AssetFiles::Open(const std::filesystem::path& file) {
    auto name = VirtualName(file);
    if (!name) {
        std::FILE* f = std::fopen(file.c_str(), "rb");
        return f ? std::make_unique<DiskStream>(f) : nullptr;
    }
    PHYSFS_File* f = PHYSFS_openRead(name->c_str());
    return f ? std::make_unique<PhysfsStream>(f) : nullptr;
}

bool AssetFiles::Read(const std::filesystem::path& file, std::string& out, std::string& error, std::size_t maxBytes) {
    out.clear();
    auto in = Open(file);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    char buffer[1 << 16];
    for (;;) {
        const std::size_t n = in->Read(buffer, sizeof buffer);
        if (n == 0) break;
        if (out.size() + n > maxBytes) {
            out.clear();
            error = "the file is larger than " + std::to_string(maxBytes >> 20) + " MB";
            return false;
        }
        out.append(buffer, n);
    }
    if (in->failed()) {
        out.clear();
        error = "cannot read the file";
        return false;
    }
    return true;
}

} // namespace platform
