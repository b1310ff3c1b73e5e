// The player's side of the front end's choices: the selected cat's skin on the player's own cat,
// and the stored look sensitivity and difficulty when a level starts.

#include "enemies/PlayerPreferences.h"
#include "enemies/Zadizu.h"
#include "gameplay/PlayerCatSkin.h"
#include "platform/input/first_person_controller.h"
#include "platform/render/mesh_renderer.h"
#include "tests/frontend/frontend_world.h"

namespace game::test {
namespace {

// Checks that choices kept in the store reach a level when it loads: the selected cat on
// PlayerCatSkin, and sensitivity and difficulty through PlayerPreferences. The values have to be
// stored before LoadSceneText, because the components read them as the scene starts. Each case
// therefore opens a new world, fills the store, loads the scene and then compares the fields of
// the renderers, the controller or Zadizu. A stored value outside its list falls back to a default
// and logs a warning.
const char* CAT_SCENE = R"({
  "name": "Cat Test",
  "objects": [
    { "name": "Paws", "components": [ { "type": "PlayerCatSkin" } ], "children": [
      { "name": "Left", "components": [ { "type": "MeshRenderer", "mesh": "capsule" } ] },
      { "name": "Right", "active": false, "components": [ { "type": "MeshRenderer", "mesh": "capsule" } ] },
      { "name": "Eyes", "components": [ { "type": "MeshRenderer", "mesh": "sphere" } ] } ] },
    { "name": "Shop Cat", "components": [ { "type": "MeshRenderer", "mesh": "box" },
                                         { "type": "PlayerCatSkin", "skinIndex": 4 } ] }
  ]
})";

class PlayerSettingsTest : public FrontendWorld {};

TEST_F(PlayerSettingsTest, ThePlayersCatWearsTheStoredSelectedCatAndEveryCatLooksDifferent) {
    for (int selected = 0; selected < PlayerCatSkin::SKIN_COUNT; ++selected) {
        SCOPED_TRACE(selected);
        CloseWorld();
        OpenWorld(&recorder);
        // "/Paws" has no skinIndex in the scene and so takes this value; "/Shop Cat" has skinIndex
        // 4 and ignores it.
        store().SetInt("SelectedCat", selected);
        LoadSceneText(CAT_SCENE);
        Frames(1);
        const CatSkin& skin = PlayerCatSkin::SKINS[static_cast<std::size_t>(selected)];
        // The right paw is inactive in the scene, so the skin must reach inactive children as
        // well.
        for (const char* paw : {"/Paws/Left", "/Paws/Right"}) {
            auto& r = Component<platform::MeshRenderer>(paw);
            EXPECT_EQ(r.color, skin.fur) << paw;
            EXPECT_EQ(r.texture, skin.pattern) << paw;
        }
        // The eyes take the accent colour, not the fur colour of the paws.
        EXPECT_EQ(Component<platform::MeshRenderer>("/Paws/Eyes").color, skin.accent);
        // A shop model shows its own cat whatever is selected.
        EXPECT_EQ(Component<PlayerCatSkin>("/Shop Cat").appliedSkin, 4);
    }
    // Starting b at a + 1 compares each pair once. Fur alone has to differ; two cats may share a
    // pattern.
    for (int a = 0; a < PlayerCatSkin::SKIN_COUNT; ++a)
        for (int b = a + 1; b < PlayerCatSkin::SKIN_COUNT; ++b) {
            const CatSkin &x = PlayerCatSkin::SKINS[static_cast<std::size_t>(a)],
                          &y = PlayerCatSkin::SKINS[static_cast<std::size_t>(b)];
            EXPECT_FALSE(x.fur == y.fur) << a << " " << b;
        }
}

TEST_F(PlayerSettingsTest, AStoredCatOutsideTheFiveWearsTheFirstWithOneWarning) {
    store().SetInt("SelectedCat", -3);
    LoadSceneText(CAT_SCENE);
    // Two frames, so that a warning repeated on each frame would be counted twice below.
    Frames(2);
    EXPECT_EQ(Component<PlayerCatSkin>("/Paws").appliedSkin, 0);
    EXPECT_EQ(LogCount("Stored cat -3 is not one of the 5 cats"), 1);
}

const char* LEVEL_SCENE = R"({
  "name": "Preferences Test",
  "objects": [
    { "name": "Player", "components": [ { "type": "FirstPersonController", "mouseSensitivity": 2 },
        { "type": "PlayerPreferences", "controller": "/Player#FirstPersonController", "enemy": "/Zadizu#Zadizu" } ] },
    { "name": "Zadizu", "components": [ { "type": "Zadizu", "walkSpeed": 1, "runSpeed": 2.8, "detectionRadius": 5,
                                          "hideWaitSeconds": 10 } ] }
  ]
})";

TEST_F(PlayerSettingsTest, StoredSensitivityScalesTheLookAndDifficultyScalesZadizu) {
    // A negative difficulty or sensitivity means that the key is not stored for that case.
    struct Case {
        int difficulty;
        float sensitivity;
        float look, walk, run, sight, search;
    };
    // The expected values are the scene's own times a factor. On Easy the look is 2 * 0.5 = 1, the
    // run 2.8 * 0.8 = 2.24 and the search 10 * 0.6 = 6; on Hard sight is 5 * 1.3 = 6.5. The case
    // with nothing stored comes first and the others set both keys, so none depends on a value
    // left by another.
    const Case cases[] = {
        {-1, -1, 2.0f, 1.0f, 2.8f, 5.0f, 10.0f},   // nothing stored: Normal, the level's own values
        {0, 0.5f, 1.0f, 0.8f, 2.24f, 4.0f, 6.0f},  // Easy
        {2, 2.5f, 5.0f, 1.2f, 3.36f, 6.5f, 15.0f}, // Hard
        {7, 1.0f, 2.0f, 1.0f, 2.8f, 5.0f, 10.0f},  // beyond the list: Normal with a warning
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        CloseWorld();
        OpenWorld(&recorder);
        if (c.difficulty >= 0) store().SetInt("Difficulty", c.difficulty);
        if (c.sensitivity >= 0) store().SetFloat("MouseSensivity", c.sensitivity);
        LoadSceneText(LEVEL_SCENE);
        // No frame has run since the load, so the preferences must already be applied while the
        // scene loads.
        EXPECT_FLOAT_EQ(Component<platform::FirstPersonController>("/Player").mouseSensitivity, c.look);
        auto& z = Component<Zadizu>("/Zadizu");
        EXPECT_FLOAT_EQ(z.walkSpeed, c.walk);
        EXPECT_FLOAT_EQ(z.runSpeed, c.run);
        EXPECT_FLOAT_EQ(z.detectionRadius, c.sight);
        EXPECT_FLOAT_EQ(z.hideWaitSeconds, c.search);
        // A missing key is silent; only the stored 7 gives the warning.
        EXPECT_EQ(LogCount("Stored difficulty 7 is not one of the 3 levels"), c.difficulty == 7 ? 1 : 0);
    }
}

} // namespace
} // namespace game::test
