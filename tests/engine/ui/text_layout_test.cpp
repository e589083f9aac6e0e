/*
 * Checks that marked-up text turns into placed glyphs with the right widths, breaks, alignment,
 * faces and colours, and that UTF-8 decoding copes with malformed bytes. In the layout tests
 * parseMarkup makes runs from the text, and layoutText turns those into lines and glyphs with the
 * standard fonts. The fixture holds one run list and one layout, so a new layout replaces the
 * last.
 */
#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class TextLayoutTest : public testing::Test {
  protected:
    void SetUp() override {
        fonts_ = FontSet::standard().get();
        ASSERT_TRUE(fonts_->regular && fonts_->bold && fonts_->icons)
            << "the standard fonts must be installed";
    }

    // The returned reference points at layout_, so copy out what must outlive the next lay() or
    // widthOf() call.
    const TextLayout& lay(const std::string& text, UiBox rect, TextLayoutSettings s = {}) {
        parseMarkup(text, Colour::white(), s.fontSize, runs_);
        layoutText(*fonts_, runs_, rect, s, layout_);
        return layout_;
    }
    // Settings come by value, so switching wrap off stays local to the measurement.
    float widthOf(const std::string& text, TextLayoutSettings s = {}) {
        s.wrap = false;
        return lay(text, {{0, 0}, {1000, 100}}, s).width;
    }

    const FontSet* fonts_ = nullptr;
    std::vector<TextRun> runs_;
    TextLayout layout_;
};

TEST_F(TextLayoutTest, WidthFollowsTheFacesMetrics) {
    EXPECT_GT(widthOf("WWWW"), 2.0f * widthOf("iiii"));
    const float small = widthOf("Korvath Racing");
    EXPECT_GT(small, 100.0f);
    EXPECT_LT(small, 250.0f);
    TextLayoutSettings big;
    big.fontSize = 48.0f;
    EXPECT_NEAR(widthOf("Korvath Racing", big), 2.0f * small, 0.05f * small);
    // On a screen of 1.5 pixels per unit, glyphs rasterise larger but the text keeps its size.
    TextLayoutSettings dense;
    dense.pixelsPerUnit = 1.5f;
    EXPECT_NEAR(widthOf("Korvath Racing", dense), small, 0.03f * small);
    TextLayoutSettings bold;
    EXPECT_GT(widthOf("<b>Korvath Racing</b>", bold), small);
}

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
    const float twoWords = widthOf("alpha beta");
    // Two spare units leave no room for a third word, so the first break must follow "beta".
    const UiBox rect{{0, 0}, {twoWords + 2.0f, 200}};
    const TextLayout& l = lay("alpha beta gamma delta", rect);
    ASSERT_GE(l.lineWidths.size(), 2u);
    // Agreement to 0.01 means the space at the break adds nothing to the line's width.
    EXPECT_NEAR(l.lineWidths[0], twoWords, 0.01f);
    for (float w : l.lineWidths)
        EXPECT_LE(w, rect.width());
    for (const PlacedGlyph& g : l.glyphs)
        EXPECT_LE(g.box.max.x, rect.max.x + 2.0f);  // ink may overhang the advance by a pixel

    TextLayoutSettings noWrap;
    noWrap.wrap = false;
    EXPECT_EQ(lay("alpha beta gamma delta", rect, noWrap).lineWidths.size(), 1u);
    // A word longer than the line breaks between characters rather than overflowing.
    const TextLayout& cut = lay("Supercalifragilistic", {{0, 0}, {60, 200}});
    EXPECT_GT(cut.lineWidths.size(), 1u);
    for (float w : cut.lineWidths)
        EXPECT_LE(w, 60.0f);
    // Explicit newlines always break.
    EXPECT_EQ(lay("one\ntwo\n\nfour", rect, noWrap).lineWidths.size(), 4u);
}

TEST_F(TextLayoutTest, AlignsLinesAndSnapsGlyphsToPixels) {
    const UiBox rect{{-150, -50}, {150, 50}};
    TextLayoutSettings s;
    s.wrap = false;
    s.pixelsPerUnit = 1.5f;
    struct Case {
        TextAlign align;
        float expectedLeft;  // left end of the line's advance, units
    };
    const float w = lay("Pause", rect, s).width;
    for (const Case c : {Case{TextAlign::Left, -150.0f}, Case{TextAlign::Centre, -w * 0.5f},
                         Case{TextAlign::Right, 150.0f - w}}) {
        s.align = c.align;
        const TextLayout& l = lay("Pause", rect, s);
        ASSERT_FALSE(l.glyphs.empty());
        // The first glyph's ink starts within a couple of pixels of the pen.
        EXPECT_NEAR(l.glyphs.front().box.min.x, c.expectedLeft, 3.0f) << int(c.align);
        for (const PlacedGlyph& g : l.glyphs) {
            // At 1.5 pixels per unit, an edge at -148 lies on pixel -222, while one at -149 gives
            // -223.5 and fails.
            EXPECT_FLOAT_EQ(g.box.min.x * 1.5f, std::round(g.box.min.x * 1.5f));
            EXPECT_FLOAT_EQ(g.box.max.y * 1.5f, std::round(g.box.max.y * 1.5f));
        }
    }
    // Vertical alignment: top hugs the top edge, bottom the bottom one.
    s.align = TextAlign::Left;
    s.verticalAlign = TextVerticalAlign::Top;
    const float top = lay("Pg", rect, s).glyphs.front().box.max.y;
    s.verticalAlign = TextVerticalAlign::Bottom;
    // The last glyph is g, whose descender is the lowest ink; it may pass the box edge at -50 by
    // one unit.
    const float bottomInk = lay("Pg", rect, s).glyphs.back().box.min.y;
    EXPECT_LE(top, 50.0f);
    EXPECT_GT(top, 25.0f);
    EXPECT_GE(bottomInk, -51.0f);
    EXPECT_LT(bottomInk, -35.0f);
}

TEST_F(TextLayoutTest, StylesChooseFacesAndColours) {
    const TextLayout& l = lay("<color=#ff0000>A</color><b>B</b>\xee\x97\x8d", {{0, 0}, {400, 100}});
    ASSERT_EQ(l.glyphs.size(), 3u);
    EXPECT_EQ(l.glyphs[0].colour, Colour::hex(0xFF0000));
    EXPECT_EQ(l.glyphs[0].font, fonts_->regular.get());
    EXPECT_EQ(l.glyphs[1].colour, Colour::white());
    EXPECT_EQ(l.glyphs[1].font, fonts_->bold.get());
    EXPECT_EQ(l.glyphs[2].font, fonts_->icons.get());  // U+E5CD, the close icon
    // Each glyph's texels hold ink in its face's atlas.
    const PlacedGlyph& g = l.glyphs[0];
    const UiTexture& atlas = *g.font->atlas();
    // Counts texels above 128, each comparison adding 0 or 1. The texel box is half-open: its max
    // row and column are excluded.
    int ink = 0;
    for (int y = int(g.texels.min.y); y < int(g.texels.max.y); ++y)
        for (int x = int(g.texels.min.x); x < int(g.texels.max.x); ++x)
            ink += atlas.pixels[std::size_t(y * atlas.width + x)] > 128;
    EXPECT_GT(ink, 10);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    // Sequences of one to four bytes come first. Then 0xFF can't start a character and the final
    // 0xC3 lacks its second byte, so each becomes one U+FFFD.
    const std::string text = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x8f\x81\xff\xc3";
    std::vector<char32_t> out;
    // decodeUtf8 advances i itself, and must do so on bad bytes too or this loop would never end.
    for (std::size_t i = 0; i < text.size();)
        out.push_back(decodeUtf8(text, i));
    EXPECT_EQ(out, (std::vector<char32_t>{U'a', U'\u00e9', U'\u20ac', U'\U0001F3C1', U'\uFFFD', U'\uFFFD'}));
}

}  // namespace
}  // namespace engine
