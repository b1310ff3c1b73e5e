// Every texture the shipped content names is painted by the world the game sets up: a name the
// game does not paint would leave a surface in its flat colour, with one warning in a log nobody
// reads.
#include "app/engine.h"
#include "gameplay/PlayerCatSkin.h"
#include "platform/core/world.h"
#include "platform/render/texture_library.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

// Every "texture" value under a MeshRenderer component, anywhere in the document.
void CollectTextures(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (j.value("type", "") == "MeshRenderer" && j.contains("texture") && j["texture"].is_string() &&
            !j["texture"].get<std::string>().empty())
            out.insert(j["texture"].get<std::string>());
        for (const auto& [key, value] : j.items())
            CollectTextures(value, out);
    } else if (j.is_array()) {
        for (const auto& value : j)
            CollectTextures(value, out);
    }
}

TEST(GameTextures, EveryTextureTheShippedScenesTemplatesAndCatsNameIsPainted) {
    platform::World world;
    world.log.SetConsole(false);
    app::EngineOptions options;
    options.consoleLog = false;
    options.logFile = false;
    std::string error;
    ASSERT_TRUE(app::SetupWorld(world, options, error)) << error;
    const auto* library = world.Get<platform::TextureLibrary>();
    ASSERT_NE(library, nullptr);

    std::set<std::string> names;
    const std::filesystem::path assets = std::filesystem::path(ZADIZU_SOURCE_DIR) / "assets";
    int files = 0;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : std::filesystem::directory_iterator(assets / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            CollectTextures(nlohmann::json::parse(in), names);
            ++files;
        }
    ASSERT_GT(files, 5);
    for (const game::CatSkin& skin : game::PlayerCatSkin::SKINS)
        names.insert(std::string(skin.pattern));
    // The content does name textures, with and without the prefix.
    EXPECT_TRUE(names.count("texture:Tiles") && names.count("Concrete") && names.count("FurStripes"));

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        platform::PixelImage picture;
        ASSERT_TRUE(library->Paint(name, picture));
        EXPECT_EQ(picture.width, 256);
        EXPECT_EQ(picture.height, 256);
        EXPECT_EQ(picture.rgba.size(), 256u * 256u * 4u);
    }
    platform::PixelImage none;
    EXPECT_FALSE(library->Paint("NoSuchTexture", none));
    EXPECT_TRUE(none.rgba.empty());
}

} // namespace
