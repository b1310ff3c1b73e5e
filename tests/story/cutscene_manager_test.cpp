// The scripted intro: its opening, the three continue buttons, the typewriter's markup rule, the
// skip button and the final load.
#include "frontend/FrontendState.h"
#include "frontend/Splash_Screen.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "story/CutsceneManager.h"
#include "tests/story/story_world.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace game::test {
namespace {

using Json = nlohmann::json;

// Drives the intro cutscene in a small scene built in memory and steps it through time, checking
// what shows, sounds and loads at which second. LoadIntro names the objects that the later checks
// look up by path, so a renamed object has to change in both places. Run, RunUntil and UntilLine
// then advance the time, while Cameras, Line and LineShown read the state. The button handlers are
// called directly on the component with no frame in between, so what a test expects straight after
// such a call has to happen inside the handler itself.
class Intro : public StoryWorld {
protected:
    // The intro with its 21 lines (line i is lines[i], "x" where not given), every reference set.
    // A line given as null has no text label.
    bool LoadIntro(std::vector<Json> lines = {}, float typingSpeed = 0.05f) {
        // Lines passed in keep their places and the rest are filled with "x", so a test gives just
        // the first lines it cares about. At the default speed such a filler line takes 0.05 s of
        // typing and a 1 s pause.
        lines.resize(21, "x");
        Json canvas = {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", Json::array()}};
        Json lineRefs = Json::array();
        for (int i = 0; i < 21; ++i) {
            Json line = {{"name", "Line" + std::to_string(i)}, {"active", false}};
            // A null line still gets its object and its reference, so the cutscene can show it but
            // finds no label to type into.
            if (!lines[i].is_null()) line["components"] = {{{"type", "Text"}, {"text", lines[i]}}};
            canvas["children"].push_back(line);
            lineRefs.push_back("/Canvas/Line" + std::to_string(i));
        }
        for (const char* panel : {"Conversation", "GhostPanel", "TapNext1", "TapNext2", "LetsStart", "Loading", "Skip"})
            canvas["children"].push_back({{"name", panel}, {"active", false}});
        Json objects = Json::array();
        for (const char* name :
             {"Zira", "Camera1", "DoorCamera", "GoInsideCam", "InnerCam", "RoomCam", "Ghost1", "Ghost2", "Ghost3"})
            objects.push_back({{"name", name}, {"active", false}});
        // Unlike the objects above, the lights are not marked inactive, so the cutscene itself has
        // to switch them off.
        objects.push_back({{"name", "Light1"}});
        objects.push_back({{"name", "Light2"}});
        // The door begins in a third state, so reaching "Door Open" or "Door Close" proves that
        // the cutscene asked for it.
        objects.push_back({{"name", "Door"},
                           {"components",
                            {{{"type", "Animator"},
                              {"defaultState", "Shut"},
                              {"states", {{{"name", "Shut"}}, {{"name", "Door Open"}}, {{"name", "Door Close"}}}}}}}});
        Json sounds = {{"name", "Sounds"}, {"children", Json::array()}};
        // The five sources share one clip, so the tests tell the sounds apart by object name, as
        // in "Slam;" or "Laugh;".
        for (const char* name : {"Bg1", "Bg2", "Slam", "Laugh", "Click"})
            sounds["children"].push_back(
                {{"name", name}, {"components", {{{"type", "AudioSource"}, {"clip", "clip:Click"}}}}});
        objects.push_back(sounds);
        objects.push_back(canvas);
        objects.push_back({{"name", "Intro"},
                           {"components",
                            {{{"type", "CutsceneManager"},
                              {"zira", "/Zira"},
                              {"conversationPanel", "/Canvas/Conversation"},
                              {"textObjects", lineRefs},
                              {"camera1", "/Camera1"},
                              {"doorCamera", "/DoorCamera"},
                              {"goInsideCam", "/GoInsideCam"},
                              {"innerCam", "/InnerCam"},
                              {"roomCam", "/RoomCam"},
                              {"ghostPanel", "/Canvas/GhostPanel"},
                              {"tapNextBtn1", "/Canvas/TapNext1"},
                              {"tapNextBtn2", "/Canvas/TapNext2"},
                              {"letsStartBtn", "/Canvas/LetsStart"},
                              {"loadingPanel", "/Canvas/Loading"},
                              {"SkipBtn", "/Canvas/Skip"},
                              {"Ghost1", "/Ghost1"},
                              {"Ghost2", "/Ghost2"},
                              {"Ghost3", "/Ghost3"},
                              {"DirectionalLight1", "/Light1"},
                              {"DirectionalLight2", "/Light2"},
                              {"bg1", "/Sounds/Bg1#AudioSource"},
                              {"bg2", "/Sounds/Bg2#AudioSource"},
                              {"doorCloseSFX", "/Sounds/Slam#AudioSource"},
                              {"ghostLaugh", "/Sounds/Laugh#AudioSource"},
                              {"typingSound", "/Sounds/Click#AudioSource"},
                              {"doorAnimator", "/Door#Animator"},
                              {"typingSpeed", typingSpeed}}}}});
        const Json scene = {{"name", "CutScene"}, {"objects", objects}};
        return LoadInlineScene(scene.dump());
    }

    CutsceneManager& intro() { return Component<CutsceneManager>("/Intro"); }
    std::string Line(int i) { return Label("/Canvas/Line" + std::to_string(i)); }
    bool LineShown(int i) { return Shown("/Canvas/Line" + std::to_string(i)); }
    // Seconds of play until line i shows (from now), or -1.
    double UntilLine(int i, double maxSeconds) {
        // The line is looked at before the first step, so one that already shows gives 0. A caller
        // must therefore test for >= 0, with -1 left for the timeout.
        double t = 0;
        for (; t < maxSeconds; t += DT) {
            if (LineShown(i)) return t;
            Frames(1);
        }
        return -1;
    }
    // Which of the five camera set-ups are on, in order, as a string of 0 and 1.
    std::string Cameras() {
        // The digits follow the order of the list below: "01000" is the door camera alone, "00010"
        // the inner camera alone. Comparing the whole string also catches a camera that was left
        // on.
        std::string on;
        for (const char* cam : {"/Camera1", "/DoorCamera", "/GoInsideCam", "/InnerCam", "/RoomCam"})
            on += Shown(cam) ? '1' : '0';
        return on;
    }
};

TEST_F(Intro, WithoutInputTheOpeningStopsAtTheFirstContinueButtonAndSkipShowsAtThirtySeconds) {
    FrontendState::Of(*world).cutSceneShow = true;
    ASSERT_TRUE(LoadIntro()) << LogText();
    Frames(1);
    EXPECT_FALSE(FrontendState::Of(*world).cutSceneShow) << "the intro plays once per run";
    EXPECT_TRUE(Shown("/Zira"));
    EXPECT_FALSE(Shown("/Light2"));
    EXPECT_EQ(Cameras(), "00000");

    double t = 0;
    while (!Shown("/Canvas/TapNext1") && t < 40) {
        Frames(1);
        t += DT;
    }
    ASSERT_TRUE(Shown("/Canvas/TapNext1"));
    // 13 one-letter lines of 1.05 s each and 18.0 s of waits around them.
    EXPECT_NEAR(t, 31.65, 0.3);
    EXPECT_EQ(Cameras(), "00001") << "the room camera is the one left on";
    EXPECT_TRUE(Shown("/Canvas/Skip")) << "the skip button showed at 30 s";
    EXPECT_TRUE(Shown("/Canvas/GhostPanel"));
    EXPECT_TRUE(Shown("/Light1"));
    EXPECT_TRUE(Shown("/Light2"));
    EXPECT_TRUE(LineShown(12));
    EXPECT_FALSE(LineShown(11)) << "each line replaces the one before";
    EXPECT_TRUE(played.find("Bg1;") < played.find("Slam;"));
    EXPECT_TRUE(played.find("Slam;") < played.find("Bg2;"));
    EXPECT_FALSE(Component<platform::AudioSource>("/Sounds/Bg1").isPlaying());

    Run(20);
    EXPECT_FALSE(LineShown(13)) << "nothing goes on without the button";
    EXPECT_FALSE(Shown("/Canvas/TapNext2"));
    EXPECT_FALSE(InGameplay());
}

TEST_F(Intro, TheSkipButtonShowsThirtySecondsAfterTheStart) {
    ASSERT_TRUE(LoadIntro());
    // The two runs bracket the moment closely: hidden at 29.9 s, shown by 30.02 s.
    Run(29.9);
    EXPECT_FALSE(Shown("/Canvas/Skip"));
    Run(0.12);
    EXPECT_TRUE(Shown("/Canvas/Skip"));
}

TEST_F(Intro, TheContinueButtonsRunTheGhostsAndTheLastOneLoadsTheLevelFiveSecondsLater) {
    ASSERT_TRUE(LoadIntro());
    ASSERT_TRUE(RunUntil([&] { return Shown("/Canvas/TapNext1"); }, 40));
    intro().OnTapNextButton1();
    EXPECT_FALSE(Shown("/Canvas/TapNext1"));
    EXPECT_TRUE(LineShown(13));
    ASSERT_TRUE(RunUntil([&] { return Shown("/Canvas/TapNext2"); }, 5));
    EXPECT_TRUE(LineShown(14));

    intro().OnTapNextButton2();
    EXPECT_TRUE(LineShown(15));
    ASSERT_TRUE(RunUntil([&] { return Shown("/Ghost1"); }, 3));
    EXPECT_FALSE(Shown("/Canvas/GhostPanel"));
    std::string order;
    while (!Shown("/Canvas/GhostPanel") && order.size() < 1000) {
        // Index 6 of "/Ghost1" is its digit. A digit is added when it differs from the last one,
        // so a ghost that stays for many frames counts once, while one that returns or overlaps
        // another for several frames gives something like "1212" and fails.
        for (const char* g : {"/Ghost1", "/Ghost2", "/Ghost3"})
            if (Shown(g) && (order.empty() || order.back() != g[6])) order += g[6];
        Frames(1);
    }
    EXPECT_EQ(order, "123") << "the ghosts come one after another";
    ASSERT_TRUE(RunUntil([&] { return played.find("Laugh;") != std::string::npos; }, 10));
    EXPECT_TRUE(LineShown(19));
    ASSERT_TRUE(RunUntil([&] { return Shown("/Canvas/LetsStart"); }, 6));
    EXPECT_TRUE(LineShown(20));

    intro().OnLetsStartButton();
    EXPECT_FALSE(Shown("/Canvas/LetsStart"));
    EXPECT_TRUE(Shown("/Canvas/Loading"));
    // The load is due 5 s after the button, so it must not have happened at 4.9 s and must have
    // happened by 5.02 s.
    Run(4.9);
    EXPECT_FALSE(InGameplay());
    Run(0.12);
    EXPECT_TRUE(InGameplay());
}

TEST_F(Intro, TheDoorOpensAndCloses) {
    ASSERT_TRUE(LoadIntro());
    auto& door = Component<platform::Animator>("/Door");
    // The cameras are read in the frame where the door state is first seen, which ties the camera
    // change to the door's move.
    ASSERT_TRUE(RunUntil([&] { return door.currentState() == "Door Open"; }, 30));
    EXPECT_EQ(Cameras(), "01000");
    ASSERT_TRUE(RunUntil([&] { return door.currentState() == "Door Close"; }, 10));
    EXPECT_EQ(Cameras(), "00010");
    EXPECT_FALSE(Shown("/Light1")) << "the lights go down as the door slams";
}

// How long the first line takes (from its showing to the second line's, less the 0.5 s between
// them) and what it shows on the way.
TEST_F(Intro, TagsAppearWholeAndCostNoTime) {
    struct Case {
        const char* line;
        int typed;             // characters that cost 0.1 s each
        const char* afterOne;  // the label while the first character's wait runs
        const char* afterLast; // the label once typed
    };
    // A tag runs from "<" to the next ">" and is added whole together with the character after it.
    // In the second case h, i, the space, y, o and u cost time, which makes 6. An unclosed tag is
    // taken to the end of the line, so "ab<i never closed" costs 2, and in "<<b>x" the first "<"
    // opens a tag that ends at the ">", so the x alone costs time.
    const Case cases[] = {
        {"<b>abc</b>", 3, "<b>a", "<b>abc</b>"},
        {"<color=#FF0000>hi</color> you", 6, "<color=#FF0000>h", "<color=#FF0000>hi</color> you"},
        {"<i><b>ok</b></i>", 2, "<i><b>o", "<i><b>ok</b></i>"},
        {"ab<i never closed", 2, "a", "ab<i never closed"},
        {"<<b>x", 1, "<<b>x", "<<b>x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The scene is loaded anew for each case, because the line has to be typed from the start.
        // The slower 0.1 s per character keeps the steps well apart from the tolerance of 0.05 s.
        ASSERT_TRUE(LoadIntro({c.line}, 0.1f));
        Frames(1);
        ASSERT_GE(UntilLine(0, 6), 0);
        EXPECT_EQ(Line(0), c.afterOne);
        const double typing = c.typed * 0.1;
        Run(typing + 0.01);
        EXPECT_EQ(Line(0), c.afterLast);
        // The line takes typed x 0.1 s + 1 s, then 0.5 s until the next.
        EXPECT_NEAR(UntilLine(1, 5) + typing + 0.02, typing + 1 + 0.5, 0.05);
    }
}

TEST_F(Intro, ALineWithoutALabelWarnsAndGoesOnWithoutItsPause) {
    ASSERT_TRUE(LoadIntro({nullptr}));
    ASSERT_GE(UntilLine(0, 6), 0);
    EXPECT_EQ(LogCount("Missing Text component on textObjects[0]"), 1);
    // With no label, both the typing time and the 1 s pause fall away, so the next line comes
    // after the gap alone.
    EXPECT_NEAR(UntilLine(1, 3), 0.5, 0.05) << "only the 0.5 s between the lines";
}

TEST_F(Intro, TheKeyClickStartsOnlyWhenNotAlreadyPlaying) {
    // The click clip is longer than a letter, so a line of many letters starts it only a few times.
    ASSERT_TRUE(LoadIntro({"abcdefghijklmnopqrstuvwxyz"}, 0.01f));
    ASSERT_GE(UntilLine(0, 6), 0);
    // Earlier sounds are dropped so that the count covers the next 0.3 s, in which the 26 letters
    // at 0.01 s each finish typing.
    played.clear();
    Run(0.3);
    int clicks = 0;
    // The search resumes one character past the last match, so each start in the log is counted
    // once.
    for (std::size_t at = played.find("Click;"); at != std::string::npos; at = played.find("Click;", at + 1))
        ++clicks;
    EXPECT_GE(clicks, 1);
    EXPECT_LT(clicks, 26);
}

TEST_F(Intro, SkipDuringLineFiveStopsTheTypingAndLoadsTheLevelFiveSecondsLater) {
    ASSERT_TRUE(LoadIntro({"", "", "", "", "", "a long fifth line that is still typing"}));
    ASSERT_GE(UntilLine(5, 30), 0);
    // At 0.05 s a letter, 0.2 s types a handful of the 38 characters, so the skip lands in the
    // middle of the line.
    Run(0.2);
    intro().SkipButton();
    // Line returns a copy, so this keeps the text as it stood at the skip. The rest would need
    // less than 2 s, so an unchanged label 4.9 s later shows that the typing really stopped.
    const std::string halfTyped = Line(5);
    EXPECT_FALSE(halfTyped.empty());
    EXPECT_LT(halfTyped.size(), std::string("a long fifth line that is still typing").size());
    EXPECT_TRUE(Shown("/Canvas/Loading"));
    Run(4.9);
    EXPECT_EQ(Line(5), halfTyped) << "the typing stopped where it stood";
    EXPECT_FALSE(LineShown(6));
    EXPECT_FALSE(InGameplay());
    Run(0.12);
    EXPECT_TRUE(InGameplay());
}

TEST_F(Intro, SkipAfterLetsStartRestartsTheFiveSecondWait) {
    ASSERT_TRUE(LoadIntro());
    // The handler is called without playing up to its button, since the test is about the two
    // waits and not the lines before them.
    intro().OnLetsStartButton();
    Run(3);
    intro().SkipButton();
    // This is 7.9 s after the first button, well past the 5 s at which its own load would have
    // come. The level loads at about 8 s, counted from the skip.
    Run(4.9);
    EXPECT_FALSE(InGameplay()) << "the first load was stopped with everything else";
    Run(0.12);
    EXPECT_TRUE(InGameplay());
}

} // namespace
} // namespace game::test
