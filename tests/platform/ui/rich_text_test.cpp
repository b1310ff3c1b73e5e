// The markup a Text draws: which characters show and with what look.
#include "platform/ui/rich_text.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(RichText, TagsAreTakenOutAndBrokenOrUnknownTagsShowAsTheyStand) {
    struct Case {
        const char* text;
        const char* visible;
    };
    // A tag that cannot be read stays in the text, and so does its closing tag. In "<<b>x</b>" the
    // first "<" is plain text and the parser starts afresh at the second, which leaves "<x".
    const Case cases[] = {
        {"plain", "plain"},
        {"<b>bold</b> and <i>italic</i>", "bold and italic"},
        {"<color=#FF8800>hex</color> <color=red>named</color> <color=\"blue\">quoted</color>", "hex named quoted"},
        {"<size=40>big</size><size=50%>small</size>", "bigsmall"},
        {"<b><i><color=yellow>nested</color></i></b>", "nested"},
        {"<u>unknown</u>", "<u>unknown</u>"},
        {"<color=#GG0000>bad hex</color>", "<color=#GG0000>bad hex</color>"},
        {"<color=nocolour>x</color>", "<color=nocolour>x</color>"},
        {"<size=-3>x</size>", "<size=-3>x</size>"},
        {"never closed <b", "never closed <b"},
        {"a < b > c", "a < b > c"},
        {"</b>stray close", "</b>stray close"},
        {"<b>crossed <i>tags</b></i>", "crossed tags</b>"}, // </i> closes the inner tag, </b> is no match
        {"<<b>x</b>", "<x"},
        {"5 <3 and <b>more</b>", "5 <3 and more"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VisibleRichText(c.text), c.visible) << c.text;
}

// Bold, colour and size pile up as tags open, and each closing tag takes off only its own layer.
// By "e" all three are closed again, so it has the base colour, size 20 and italic alone.
TEST(RichText, EachRunCarriesItsStyleColourAndSizeAndNestingRestoresTheOuterLook) {
    const std::string text = "a<b>b<color=#00FF00>c<size=200%>d</size></color></b><i>e</i>";
    std::vector<RichSpan> spans;
    const Color base{0.5f, 0.5f, 0.5f, 1};
    ParseRichText(text, base, 20, spans);
    ASSERT_EQ(spans.size(), 5u);
    // Spans hold offsets into the source with its tags, not into the visible string, so they must
    // be cut from the same text that was parsed.
    auto visible = [&](const RichSpan& s) { return text.substr(s.begin, s.end - s.begin); };
    EXPECT_EQ(visible(spans[0]), "a");
    EXPECT_EQ(spans[0].fontStyle, RICH_PLAIN);
    EXPECT_EQ(spans[0].color, base);
    EXPECT_EQ(visible(spans[1]), "b");
    EXPECT_EQ(spans[1].fontStyle, RICH_BOLD);
    EXPECT_EQ(visible(spans[2]), "c");
    EXPECT_EQ(spans[2].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(spans[2].fontStyle, RICH_BOLD);
    EXPECT_EQ(visible(spans[3]), "d");
    // A percentage is taken of the size passed in: 200% of 20 is 40.
    EXPECT_FLOAT_EQ(spans[3].size, 40);
    EXPECT_EQ(visible(spans[4]), "e");
    EXPECT_EQ(spans[4].fontStyle, RICH_ITALIC);
    EXPECT_EQ(spans[4].color, base);
    EXPECT_FLOAT_EQ(spans[4].size, 20);
}

TEST(RichText, ColoursReadInEveryForm) {
    struct Case {
        const char* value;
        bool ok;
        Color color;
    };
    // Hex digits may be in either case. Three digits are the short form, eight end in alpha (80 is
    // 128 of 255), and five are refused. Names ignore case and may stand in quotes.
    const Case cases[] = {
        {"#FF0000", true, {1, 0, 0, 1}},
        {"#00ff0080", true, {0, 1, 0, 128 / 255.0f}},
        {"#fff", true, {1, 1, 1, 1}},
        {"White", true, {1, 1, 1, 1}},
        {"'black'", true, {0, 0, 0, 1}},
        {"#12345", false, {}},
        {"", false, {}},
        {"reddish", false, {}},
    };
    for (const Case& c : cases) {
        Color out;
        EXPECT_EQ(ParseRichColor(c.value, out), c.ok) << c.value;
        // On failure only the return value is checked; what is left in the output is not part of
        // the rule.
        if (c.ok) {
            EXPECT_EQ(out, c.color) << c.value;
        }
    }
}

} // namespace
