#include "platform/core/asset_files.h"
#include "platform/core/json_input.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace platform::test {

namespace fs = std::filesystem;

// The same small assets as a folder and as a zip of it, each mounted as a root.
class AssetFilesTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        folder = temp.Path() / "assets";
        fs::create_directories(folder / "scenes");
        std::ofstream(folder / "scenes" / "Tiny.scene.json") << R"({"name": "Tiny", "objects": []})";
        std::ofstream(folder / "blob.bin", std::ios::binary) << std::string(70000, 'x') << "end";
        std::ofstream(temp.Path() / "secret.txt") << "outside";
        fs::create_symlink(temp.Path() / "secret.txt", folder / "link.txt");
        archive = temp.Path() / "assets.zip";
        const std::string zip = "cd '" + folder.string() + "' && '" + ZADIZU_CMAKE + "' -E tar cf '" +
                                archive.string() + "' --format=zip scenes blob.bin";
        ASSERT_EQ(std::system(zip.c_str()), 0);
        root = GetParam() ? archive : folder;
        std::string error;
        ASSERT_TRUE(AssetFiles::Mount(root, error)) << error;
    }

    test_support::TempDir temp{"asset-files"};
    fs::path folder, archive, root;
};

TEST_P(AssetFilesTest, FilesUnderTheRootAreReadThroughIt) {
    EXPECT_TRUE(AssetFiles::Owns(root / "scenes" / "Tiny.scene.json"));
    EXPECT_TRUE(AssetFiles::Exists(root / "scenes" / "Tiny.scene.json"));
    EXPECT_FALSE(AssetFiles::Exists(root / "scenes")) << "a folder is not a file";
    EXPECT_FALSE(AssetFiles::Exists(root / "scenes" / "Missing.scene.json"));

    nlohmann::json j;
    std::string pointer, error;
    ASSERT_TRUE(ReadInputJson(root / "scenes" / "Tiny.scene.json", j, pointer, error)) << error;
    EXPECT_EQ(j["name"], "Tiny");
    EXPECT_FALSE(ReadInputJson(root / "scenes" / "Missing.scene.json", j, pointer, error));
    EXPECT_EQ(error, "cannot open the file");

    std::string bytes;
    ASSERT_TRUE(AssetFiles::Read(root / "blob.bin", bytes, error, 1 << 20)) << error;
    EXPECT_EQ(bytes.size(), 70003u);
    EXPECT_FALSE(AssetFiles::Read(root / "blob.bin", bytes, error, 65536));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    EXPECT_TRUE(bytes.empty());

    // Read in pieces, then again from the start.
    auto stream = AssetFiles::Open(root / "blob.bin");
    ASSERT_NE(stream, nullptr);
    char piece[4];
    ASSERT_EQ(stream->Read(piece, 4), 4u);
    ASSERT_TRUE(stream->Rewind());
    std::string all;
    for (std::size_t n; (n = stream->Read(piece, sizeof piece)) > 0;)
        all.append(piece, n);
    EXPECT_EQ(all.substr(all.size() - 3), "end");
}

TEST_P(AssetFilesTest, NothingLeadsOutOfTheRoot) {
    // A link in the folder to a file outside it is not followed (and an archive has none).
    EXPECT_FALSE(AssetFiles::Exists(root / "link.txt"));
    std::string bytes, error;
    EXPECT_FALSE(AssetFiles::Read(root / "link.txt", bytes, error, 1 << 20));
    // A name that leaves the root is no asset: it is the plain file it names.
    EXPECT_FALSE(AssetFiles::Owns(root / ".." / "secret.txt"));
}

INSTANTIATE_TEST_SUITE_P(FolderAndArchive, AssetFilesTest, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Archive" : "Folder"; });

TEST(AssetFiles, ARootThatIsNotThereIsNotMountedAndOtherFilesComeFromDisk) {
    test_support::TempDir temp("asset-files");
    std::string error;
    EXPECT_FALSE(AssetFiles::Mount(temp.Path() / "nowhere", error));
    EXPECT_NE(error.find("no assets folder or archive"), std::string::npos) << error;
    std::ofstream(temp.Path() / "script.json") << "[]";
    EXPECT_FALSE(AssetFiles::Owns(temp.Path() / "script.json"));
    std::string bytes;
    ASSERT_TRUE(ReadInputFile(temp.Path() / "script.json", bytes, error)) << error;
    EXPECT_EQ(bytes, "[]");
    EXPECT_FALSE(ReadInputFile(temp.Path(), bytes, error)) << "a folder opens but does not read";
    EXPECT_EQ(error, "cannot read the file");
}

} // namespace platform::test
