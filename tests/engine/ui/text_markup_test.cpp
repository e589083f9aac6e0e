/*
 * Checks how markup is split into styled runs and how colour strings are read. Cases go through
 * parse(), which fixes the base style, and are compared with whole runs: text, colour, bold and
 * scale. Tags that can't be applied must survive as visible text.
 */
#include "engine/ui/text_markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

const Colour kBase = Colour::white();
const Colour kRed = Colour::hex(0xFF0000);
const Colour kGreen = Colour::hex(0x00FF00);

std::vector<TextRun> parse(const std::string& text) {
    std::vector<TextRun> runs;
    // With a base size of 20, <size=40> gives a scale of 40 / 20 = 2, while a percentage such as
    // 50% gives 0.5 directly.
    parseMarkup(text, kBase, 20.0f, runs);
    return runs;
}

TEST(TextMarkup, ColourAndBoldTagsMakeStyledRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Fields left out of an expected run take their defaults, so a run after a closing tag also
    // proves that the style ended. An empty tag pair yields no run at all.
    const Case cases[] = {
        {"<color=#ff0000>red</color> plain", {{"red", kRed}, {" plain", kBase}}},
        {"<color=#FF0000>Unsuccessful!</color>", {{"Unsuccessful!", kRed}}},
        {"<color=red>named</color>", {{"named", kRed}}},
        {"<b>bold <color=#00ff00>green</color></b> end",
         {{"bold ", kBase, true}, {"green", kGreen, true}, {" end", kBase}}},
        {"<color=#ff000080>half</color>", {{"half", Colour(1, 0, 0, 128.0f / 255.0f)}}},
        {"<size=40>big</size><size=50%>small</size>",
         {{"big", kBase, false, 2.0f}, {"small", kBase, false, 0.5f}}},
        {"<b></b>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse(c.text), c.runs);
    }
}

TEST(TextMarkup, UnknownOrUnbalancedTagsStayAsTyped) {
    // A rejected opening tag leaves its closing tag with nothing to close, so both stay in the
    // single run.
    const char* literal[] = {"a < b and c > d", "<i>not ours</i>",
                             "</color>stray",   "<color=#zzzzzz>bad</color>",
                             "unterminated <b", "<size=-3>x</size>"};
    for (const char* text : literal) {
        SCOPED_TRACE(text);
        const auto runs = parse(text);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].text, text);
        EXPECT_EQ(runs[0].colour, kBase);
    }
    // A closing tag that does not match the innermost open one is text, and the style holds.
    EXPECT_EQ(parse("<b>x</color>y</b>"), (std::vector<TextRun>{{"x</color>y", kBase, true}}));
}

TEST(TextMarkup, ParsesColourForms) {
    Colour c;
    // Short forms double each digit: 8 becomes 0x88, which is 136.
    ASSERT_TRUE(parseColour("#0f8", c));
    EXPECT_EQ(c, Colour(0, 1, 136.0f / 255.0f, 1));
    ASSERT_TRUE(parseColour("#336699cc", c));
    EXPECT_EQ(c, Colour(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0xcc / 255.0f));
    for (const char* bad : {"", "#", "#12345", "#1234567", "ff0000", "#gg0000", "purplish"})
        EXPECT_FALSE(parseColour(bad, c)) << bad;
}

}  // namespace
}  // namespace engine
