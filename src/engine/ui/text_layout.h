#pragma once

#include "engine/ui/font.h"
#include "engine/ui/text_markup.h"

#include <span>
#include <vector>

namespace engine {

enum class TextAlign : std::uint8_t { Left, Centre, Right };
enum class TextVerticalAlign : std::uint8_t { Top, Middle, Bottom };

struct TextLayoutSettings {
    float fontSize = 24.0f;      ///< canvas units
    float pixelsPerUnit = 1.0f;  ///< screen pixels per canvas unit; glyphs rasterise at size × this
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    bool wrap = true;
    float lineSpacing = 1.0f;  ///< multiplies the face's line height
    bool operator==(const TextLayoutSettings&) const = default;
};

/// One glyph quad of laid-out text, in the label's local units.
struct PlacedGlyph {
    UiBox box;
    UiBox texels;  ///< region of the font's atlas; divide by its size at draw time, since it grows
    Colour colour;
    Font* font = nullptr;
};

/// Laid-out text. Widths and heights are local units; the storage is reused between layouts.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;
    float width = 0.0f;   ///< the widest line
    float height = 0.0f;  ///< all lines

    void clear();
};

/// Lays runs out inside `rect` (local units): lines break at '\n' and, with wrapping, at the last
/// space that keeps a line inside the width (a word longer than the line is cut between
/// characters). Trailing spaces do not count toward a line's width. Glyph edges land on whole
/// screen pixels relative to the local origin, so text stays sharp.
void layoutText(const FontSet& fonts, std::span<const TextRun> runs, const UiBox& rect,
                const TextLayoutSettings& settings, TextLayout& out);

/// Decodes one UTF-8 character at `i` and moves `i` past it; malformed bytes read as U+FFFD.
char32_t decodeUtf8(std::string_view text, std::size_t& i);

}  // namespace engine
