/*
 * Lays out styled UTF-8 text as positioned glyphs. layoutText first has collectChars decode the
 * runs into characters with a face, pixel size and advance, then has breakLines split those into
 * lines, and finally places each line inside the rectangle. The work is done in screen pixels so
 * glyphs land on whole pixels, and results are divided by pixelsPerUnit at the end. The
 * intermediate lists live in a shared scratch, so layoutText must not be entered again while it
 * runs.
 */
#include "engine/ui/text_layout.h"

namespace engine {

namespace {

struct LaidChar {
    char32_t codepoint;
    Font* font;
    int pixelSize;
    float advance;  // pixels, kerning with the previous character included
    Colour colour;
};

struct Line {
    std::size_t begin, end;  // character range, end exclusive, trailing spaces included
    float width;             // pixels, trailing spaces excluded
    float ascender, descender, lineHeight;
};

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

/// Scratch kept between calls; the UI runs on one thread.
struct Scratch {
    std::vector<LaidChar> chars;
    std::vector<Line> lines;
};
Scratch& scratch() {
    static Scratch s;
    return s;
}

void collectChars(const FontSet& fonts, std::span<const TextRun> runs, const TextLayoutSettings& s,
                  std::vector<LaidChar>& chars) {
    chars.clear();
    for (const TextRun& run : runs) {
        // A font size of 22 at scale 1 and 1.5 pixels per unit gives 33 pixels. The lower bound of
        // 1 keeps tiny text from asking for size 0.
        const int px =
            std::max(1, static_cast<int>(std::lround(s.fontSize * run.sizeScale * s.pixelsPerUnit)));
        for (std::size_t i = 0; i < run.text.size();) {
            // decodeUtf8 moves i past what it read, which is why the loop has no increment.
            const char32_t cp = decodeUtf8(run.text, i);
            Font* font = fonts.faceFor(cp, run.bold);
            if (!font) continue;
            // A newline stays in the list to mark the break, but no glyph is rendered for it.
            float advance = cp == U'\n' ? 0.0f : font->glyph(cp, px).advance;
            // Kerning is defined within one face at one size, so it is skipped where either
            // changes.
            if (!chars.empty() && chars.back().font == font && chars.back().pixelSize == px)
                advance += font->kerning(chars.back().codepoint, cp, px);
            chars.push_back({cp, font, px, advance, run.colour});
        }
    }
}

float widthOf(const std::vector<LaidChar>& chars, std::size_t begin, std::size_t end) {
    // Trailing spaces are left out so that centred and right-aligned lines line up by their
    // visible characters.
    while (end > begin && isSpace(chars[end - 1].codepoint))
        --end;
    float w = 0.0f;
    for (std::size_t i = begin; i < end; ++i)
        w += chars[i].advance;
    return w;
}

void closeLine(const std::vector<LaidChar>& chars, std::size_t begin, std::size_t end, Font::Metrics base,
               std::vector<Line>& lines) {
    // Starting from the base metrics gives an empty line the height of normal text; larger
    // characters can only make the line taller. Descenders are negative, hence the min below.
    Line line{begin, end, widthOf(chars, begin, end), base.ascender, base.descender, base.lineHeight};
    for (std::size_t i = begin; i < end; ++i) {
        const Font::Metrics m = chars[i].font->metrics(chars[i].pixelSize);
        line.ascender = std::max(line.ascender, m.ascender);
        line.descender = std::min(line.descender, m.descender);
        line.lineHeight = std::max(line.lineHeight, m.lineHeight);
    }
    lines.push_back(line);
}

// Splits greedily, at newlines and, with wrap on, before the character that would overflow. With
// advances of 10 and a limit of 45, "aa bb" reaches 50 at the last b, so the first line ends after
// the space and the second restarts with the b already passed, at width 10.
void breakLines(const std::vector<LaidChar>& chars, float maxWidth, bool wrap, Font::Metrics base,
                std::vector<Line>& lines) {
    lines.clear();
    std::size_t begin = 0;
    std::size_t lastSpace = SIZE_MAX;  // index of the last space on this line
    float width = 0.0f;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const LaidChar& c = chars[i];
        if (c.codepoint == U'\n') {
            closeLine(chars, begin, i, base, lines);
            begin = i + 1;
            lastSpace = SIZE_MAX;
            width = 0.0f;
            continue;
        }
        // A space never starts a new line itself; it may hang past the limit, as closeLine does
        // not count it at the end.
        if (isSpace(c.codepoint)) {
            lastSpace = i;
            width += c.advance;
            continue;
        }
        // The check i > begin gives a character wider than the limit a line of its own instead of
        // an endless run of empty ones. The small tolerance absorbs float rounding in text that
        // fits exactly.
        if (wrap && i > begin && width + c.advance > maxWidth + 0.01f) {
            if (lastSpace != SIZE_MAX && lastSpace >= begin) {
                closeLine(chars, begin, lastSpace + 1, base, lines);
                begin = lastSpace + 1;
            } else {
                // A word longer than the line has no space to break at, so it is cut before this
                // character.
                closeLine(chars, begin, i, base, lines);
                begin = i;
            }
            lastSpace = SIZE_MAX;
            width = 0.0f;
            for (std::size_t k = begin; k < i; ++k)
                width += chars[k].advance;
        }
        width += c.advance;
    }
    // Runs even when nothing is left, so empty text yields one line and a final newline adds an
    // empty one.
    closeLine(chars, begin, chars.size(), base, lines);
}

}  // namespace

void TextLayout::clear() {
    glyphs.clear();
    lineWidths.clear();
    width = height = 0.0f;
}

// Needs i < text.size(). Bad input consumes one byte and yields U+FFFD, so a caller's loop always
// advances.
char32_t decodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return U'\uFFFD';
    }
    // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the value grows
    // from 0x2 to 0x82 to 0x20AC.
    char32_t cp = extra == 0 ? b0 : (b0 & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

void layoutText(const FontSet& fonts, std::span<const TextRun> runs, const UiBox& rect,
                const TextLayoutSettings& s, TextLayout& out) {
    out.clear();
    Font* baseFont = fonts.regular ? fonts.regular.get() : fonts.icons.get();
    if (!baseFont) return;
    const float ppu = s.pixelsPerUnit > 0.0f ? s.pixelsPerUnit : 1.0f;
    const int basePx = std::max(1, static_cast<int>(std::lround(s.fontSize * ppu)));
    const Font::Metrics base = baseFont->metrics(basePx);

    Scratch& sc = scratch();
    collectChars(fonts, runs, s, sc.chars);
    breakLines(sc.chars, rect.width() * ppu, s.wrap, base, sc.lines);

    float total = 0.0f;
    for (const Line& line : sc.lines)
        total += line.lineHeight * s.lineSpacing;
    const vec2 lo = rect.min * ppu, hi = rect.max * ppu;
    float top = hi.y;
    // With the rectangle from 0 to 100 and 40 pixels of text, the top is (0 + 100 + 40) / 2 = 70,
    // so the lines run down to 30. Text taller than the rectangle sticks out; nothing is clipped
    // here.
    if (s.verticalAlign == TextVerticalAlign::Middle)
        top = (lo.y + hi.y + total) * 0.5f;
    else if (s.verticalAlign == TextVerticalAlign::Bottom)
        top = lo.y + total;

    float lineTop = top;
    for (const Line& line : sc.lines) {
        // Only the baseline is rounded; lineTop keeps its fraction, so rounding errors do not add
        // up over many lines.
        const float baseline = std::round(lineTop - line.ascender);
        float x = lo.x;
        if (s.align == TextAlign::Centre)
            x = (lo.x + hi.x - line.width) * 0.5f;
        else if (s.align == TextAlign::Right)
            x = hi.x - line.width;
        x = std::round(x);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const LaidChar& c = sc.chars[i];
            if (c.codepoint == U'\n') continue;
            const Font::Glyph& g = c.font->glyph(c.codepoint, c.pixelSize);
            if (g.size.x > 0 && g.size.y > 0) {
                const vec2 topLeft(std::round(x) + static_cast<float>(g.bearing.x),
                                   baseline + static_cast<float>(g.bearing.y));
                const UiBox px{{topLeft.x, topLeft.y - static_cast<float>(g.size.y)},
                               {topLeft.x + static_cast<float>(g.size.x), topLeft.y}};
                // The atlas region is stored in texels, not texture coordinates, because a later
                // glyph may still make the atlas grow.
                out.glyphs.push_back({{px.min / ppu, px.max / ppu},
                                      {vec2(g.atlasPosition), vec2(g.atlasPosition + g.size)},
                                      c.colour,
                                      c.font});
            }
            x += c.advance;
        }
        out.lineWidths.push_back(line.width / ppu);
        out.width = std::max(out.width, line.width / ppu);
        lineTop -= line.lineHeight * s.lineSpacing;
    }
    out.height = total / ppu;
}

}  // namespace engine
