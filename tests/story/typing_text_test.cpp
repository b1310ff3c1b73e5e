// The reusable typewriter label.
#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "story/TypingText.h"
#include "tests/story/story_world.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace game::test {
namespace {

class Typing : public StoryWorld {
protected:
    // A label with the typewriter (0.1 s a character) and a click sound beside it.
    bool LoadLabel(const std::string& message, bool onAwake = true) {
        // The scene is built as JSON and dumped, so any message is escaped properly. The library
        // turns a braced list into an object when every element is a pair beginning with a string,
        // and into an array otherwise, so adding or dropping one pair of braces changes the
        // scene's shape.
        const nlohmann::json scene = {
            {"name", "Typing"},
            {"objects",
             {{{"name", "Click"}, {"components", {{{"type", "AudioSource"}, {"clip", "clip:Click"}}}}},
              {{"name", "Canvas"},
               {"components", {{{"type", "Canvas"}}}},
               {"children",
                {{{"name", "Label"},
                  {"components",
                   {{{"type", "Text"}},
                    {{"type", "TypingText"},
                     {"fullMessage", message},
                     {"typingSpeed", 0.1},
                     {"typingSound", "/Click#AudioSource"},
                     {"startTypingOnAwake", onAwake}}}}}}}}}}};
        return LoadInlineScene(scene.dump());
    }
    TypingText& typing() { return Component<TypingText>("/Canvas/Label"); }
    std::string Shown() { return Label("/Canvas/Label"); }
    int Clicks() {
        int n = 0;
        for (std::size_t at = played.find("Click;"); at != std::string::npos; at = played.find("Click;", at + 1))
            ++n;
        return n;
    }
};

TEST_F(Typing, TypesOneCharacterEachStepWithAClickForEveryOne) {
    ASSERT_TRUE(LoadLabel("Night one"));
    EXPECT_EQ(Shown(), "N") << "the first character comes at once";
    Run(0.1);
    EXPECT_EQ(Shown(), "Ni");
    // The first of the nine characters costs no time, so the last comes after eight steps, at 0.8
    // s.
    Run(0.7);
    EXPECT_EQ(Shown(), "Night one");
    EXPECT_EQ(Clicks(), 9) << "the sound restarts on every character, playing or not";
}

TEST_F(Typing, AMarkupTagGoesInWholeSoNoHalfTagIsEverShown) {
    // Each step shows one more visible character; tags come with the character after them, and a
    // "<" that no ">" closes is an ordinary character.
    ASSERT_TRUE(LoadLabel("Go <color=#FF4040>now</color> a<b"));
    const std::vector<std::string> steps{"G",
                                         "Go",
                                         "Go ",
                                         "Go <color=#FF4040>n",
                                         "Go <color=#FF4040>no",
                                         "Go <color=#FF4040>now",
                                         "Go <color=#FF4040>now</color> ",
                                         "Go <color=#FF4040>now</color> a",
                                         "Go <color=#FF4040>now</color> a<",
                                         "Go <color=#FF4040>now</color> a<b"};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(Shown(), steps[i]) << "step " << i;
        Run(0.1);
    }
    EXPECT_EQ(Clicks(), 10) << "a tag costs no time and makes no click";
}

TEST_F(Typing, StartingAgainTypesOnlyTheNewMessageFromItsFirstCharacter) {
    ASSERT_TRUE(LoadLabel("first message"));
    Run(0.5);
    typing().StartTyping("two");
    EXPECT_EQ(Shown(), "t");
    Run(0.1);
    EXPECT_EQ(Shown(), "tw");
    // The old message's thirteen characters would take 1.2 s in all, so two more seconds would
    // bring out anything its typing still had to add.
    Run(2);
    EXPECT_EQ(Shown(), "two");
    EXPECT_EQ(typing().fullMessage, "two");
}

TEST_F(Typing, StoppingHalfwayShowsTheWholeMessageAndTypesNoMore) {
    ASSERT_TRUE(LoadLabel("halfway there"));
    Run(0.5);
    typing().StopTyping();
    EXPECT_EQ(Shown(), "halfway there");
    EXPECT_FALSE(typing().typingCoroutine);
    const int clicks = Clicks();
    // This is longer than the rest of the message would have needed, so typing that went on would
    // add clicks.
    Run(2);
    EXPECT_EQ(Shown(), "halfway there");
    EXPECT_EQ(Clicks(), clicks);
    typing().StopTyping(); // stopping again does nothing
    EXPECT_EQ(Shown(), "halfway there");
}

TEST_F(Typing, TypingStandsStillWhileTimeIsFrozen) {
    ASSERT_TRUE(LoadLabel("frozen"));
    Run(0.1);
    EXPECT_EQ(Shown(), "fr");
    world->SetTimeScale(0);
    // Frames are still stepped here, but scaled time does not move. Afterwards 0.1 s brings just
    // one more letter, so the frozen seconds are not made up.
    Run(3);
    EXPECT_EQ(Shown(), "fr");
    world->SetTimeScale(1);
    Run(0.1);
    EXPECT_EQ(Shown(), "fro");
}

TEST_F(Typing, AnEmptyMessageDoesNotStartAndStartTypingEmptyClearsTheLabel) {
    ASSERT_TRUE(LoadLabel(""));
    EXPECT_FALSE(typing().typingCoroutine);
    // With old text in place, an empty label afterwards can only come from StartTyping.
    Component<platform::Text>("/Canvas/Label").SetText("old");
    typing().StartTyping("");
    EXPECT_EQ(Shown(), "");
}

TEST_F(Typing, WithoutStartOnAwakeTheLabelWaitsAndAMultiByteCharacterIsNeverSplit) {
    ASSERT_TRUE(LoadLabel("caf\xC3\xA9!", false));
    EXPECT_EQ(Shown(), "");
    // The accented letter takes two bytes in UTF-8. Typing by bytes would show a lone \xC3 first;
    // here both bytes come at once and the "t" follows 0.1 s later.
    typing().StartTyping("\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(Shown(), "\xC3\xA9");
    Run(0.1);
    EXPECT_EQ(Shown(), "\xC3\xA9t");
}

} // namespace
} // namespace game::test
