// The level sequence ("CurrentLevel") and the gameplay gem wallet ("Gems") on the shipped
// progression test scene: three levels with pictures for levels 1 and 3 only.

#include "gameplay/GemsManager.h"
#include "gameplay/LevelParentManager.h"
#include "platform/ui/image.h"
#include "tests/gameplay/progression_world.h"

namespace game::test {
namespace {

// These tests play the progression scene and compare what a level change or a gem gain leaves in
// three places: the component's fields, the canvas and the settings store. The order of the setup
// matters: a stored value is seeded first, then the scene is loaded, then one frame runs, after
// which the components show what was saved. Reopen swaps the world for a new one while the saved
// values stay, so a second load shows what survived.
class LevelSequenceTest : public ProgressionWorld {
protected:
    // A negative storedLevel leaves the key alone, so the scene meets either an empty store or
    // whatever an earlier world of the same test saved.
    void Start(int storedLevel = -1) {
        if (storedLevel >= 0) store().SetInt("CurrentLevel", storedLevel);
        LoadProgressionScene();
        Frames(1);
    }
    LevelParentManager& levels() { return Component<LevelParentManager>("/LevelSequence"); }
    // Returns the zero-based index of the level shown, -1 for none and -2 for more than one. With
    // levels 1 and 3 both on, i = 0 sets active to 0 and i = 2 returns -2, so equality with an
    // index also proves the others are hidden.
    int OnlyActiveLevel() {
        int active = -1;
        for (int i = 0; i < 3; ++i) {
            if (!Shown("/Levels/Level " + std::to_string(i + 1))) continue;
            if (active >= 0) return -2;
            active = i;
        }
        return active;
    }
    std::string Picture() {
        auto& sprite = Component<platform::Image>("/Canvas/LevelImage").sprite;
        return sprite ? sprite->name : "";
    }
};

TEST_F(LevelSequenceTest, StartsAtTheStoredLevelAlone) {
    struct Case {
        int stored, level;
        const char* label;
        const char* picture;
    };
    // 2 has no picture of its own and keeps the scene's; 7 is beyond the list: back to the first.
    const Case cases[] = {{-1, 0, "Level: 1", "Circle"},
                          {1, 1, "Level: 2", "White"},
                          {2, 2, "Level: 3", "Ring"},
                          {7, 0, "Level: 1", "Circle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each row needs its own world, and the store is emptied so that nothing saved by the row
        // before reaches it.
        Reopen();
        store().DeleteAll();
        Start(c.stored);
        EXPECT_EQ(OnlyActiveLevel(), c.level);
        EXPECT_EQ(levels().currentLevelIndex, c.level);
        EXPECT_EQ(Label("/Canvas/LevelLabel"), c.label);
        EXPECT_EQ(Picture(), c.picture);
    }
    // The world of the last row is still open here. Its stored 7 counts from zero and the message
    // from one, hence level 8.
    EXPECT_TRUE(world->log.Contains(platform::LogLevel::Warning,
                                    "Saved level 8 is not in the level list (3 levels); starting from level 1."));
}

TEST_F(LevelSequenceTest, NextLevelAdvancesSavesAndLoopsWithItsLogLine) {
    Start();
    levels().NextLevel();
    EXPECT_EQ(OnlyActiveLevel(), 1);
    EXPECT_EQ(Label("/Canvas/LevelLabel"), "Level: 2");
    EXPECT_EQ(Picture(), "Circle"); // level 2 has no picture: the previous one stays
    EXPECT_EQ(store().GetInt("CurrentLevel", -1), 1);
    levels().NextLevel();
    EXPECT_EQ(Picture(), "Ring");
    // Checked on the last level, so the line found after the next step must come from the wrap.
    EXPECT_FALSE(world->log.Contains("All levels completed! Looping levels again."));

    // From index 2 the next would be 3, past the three levels, so the sequence returns to 0.
    levels().NextLevel();
    EXPECT_EQ(OnlyActiveLevel(), 0);
    EXPECT_EQ(store().GetInt("CurrentLevel", -1), 0);
    EXPECT_EQ(Label("/Canvas/LevelLabel"), "Level: 1");
    EXPECT_TRUE(world->log.Contains("All levels completed! Looping levels again."));

    // Moves on to 1 first, because a saved 0 would look the same as a first run.
    levels().NextLevel();
    Reopen(); // written through at once
    Start();
    EXPECT_EQ(OnlyActiveLevel(), 1);
}

TEST_F(LevelSequenceTest, ResetProgressGoesBackToTheFirstLevel) {
    Start(2);
    levels().ResetProgress();
    EXPECT_EQ(OnlyActiveLevel(), 0);
    EXPECT_EQ(Label("/Canvas/LevelLabel"), "Level: 1");
    EXPECT_EQ(Picture(), "Circle");
    EXPECT_EQ(store().GetInt("CurrentLevel", -1), 0);
    EXPECT_TRUE(world->log.Contains("Progress Reset! Restarting from Level 1."));
    // Reaching index 1 from here shows that the reset moved the current level too, not just the
    // one displayed.
    levels().NextLevel();
    EXPECT_EQ(OnlyActiveLevel(), 1);
}

TEST_F(LevelSequenceTest, ActivateLevelOutsideTheListKeepsTheLevelShown) {
    Start(1);
    // One index past the end and one below zero. Starting from level index 1 makes a fallback to
    // the first level visible.
    levels().ActivateLevel(5);
    levels().ActivateLevel(-1);
    EXPECT_EQ(OnlyActiveLevel(), 1);
    levels().ActivateLevel(2);
    EXPECT_EQ(OnlyActiveLevel(), 2);
    EXPECT_EQ(levels().currentLevelIndex, 1); // showing a level does not make it current
}

class GemsWalletTest : public ProgressionWorld {
protected:
    GemsManager& wallet() { return Component<GemsManager>("/Gems"); }
};

TEST_F(GemsWalletTest, GainsAddToTheSavedTotalAndAreOnDiskAtOnce) {
    store().SetInt("Gems", 10);
    LoadProgressionScene();
    Frames(1);
    EXPECT_EQ(Label("/Canvas/WalletLabel"), "Gems: 10");
    // No frame runs between the gains and the label check, so AddGems itself has to refresh the
    // text.
    for (int i = 0; i < 3; ++i)
        wallet().AddGems(1);
    EXPECT_EQ(Label("/Canvas/WalletLabel"), "Gems: 13");
    EXPECT_EQ(store().GetInt("Gems", -1), 13);
    EXPECT_EQ(store().PendingChanges(), 0u);

    // Every gain restarts the pickup sound.
    int plays = 0;
    for (const auto& s : recorder.sounds)
        plays += s.path == "/Gems" && s.op == "play" && s.clip == "Gem";
    EXPECT_EQ(plays, 3);

    // Read back by a new world over the same store file, as after the app was killed.
    platform::SettingsStore other(world->log);
    // The first store is still open at this point, so the 13 cannot come from a write made on
    // closing.
    ASSERT_TRUE(other.Open(dir.Path() / "settings.db"));
    EXPECT_EQ(other.GetInt("Gems", -1), 13);
    Reopen();
    LoadProgressionScene();
    Frames(1);
    EXPECT_EQ(Label("/Canvas/WalletLabel"), "Gems: 13");
}

TEST_F(GemsWalletTest, AGemTouchedBeforeTheWalletsFirstFrameAddsToTheSavedTotal) {
    store().SetInt("Gems", 10);
    LoadProgressionScene();
    wallet().AddGems(1); // before Start
    Frames(1);
    // 10 + 1 = 11 rules out both a total that began at 0 and a first frame that puts the saved 10
    // back over the gain.
    EXPECT_EQ(wallet().gems, 11);
    EXPECT_EQ(store().GetInt("Gems", -1), 11);
}

} // namespace
} // namespace game::test
