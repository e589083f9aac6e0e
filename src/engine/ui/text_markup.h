#pragma once

#include "engine/core/colour.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A stretch of text with one style, as rich text markup describes it.
struct TextRun {
    std::string text;  ///< UTF-8
    Colour colour;
    bool bold = false;
    float sizeScale = 1.0f;  ///< multiplies the label's font size
    bool operator==(const TextRun&) const = default;
};

/// Splits rich text into runs. Understood tags, which nest:
///   <color=#RRGGBB>, <color=#RRGGBBAA>, <color=red> (a few names) ... </color>
///   <b> ... </b>
///   <size=N> ... </size>  (N in the label's units, or N% of its size)
/// Anything else in angle brackets, and closing tags with nothing open, stay as literal text, so
/// a stray '<' in a message shows as typed. Adjacent runs of the same style are merged; empty
/// runs are dropped. `out` is cleared first and its storage reused.
void parseMarkup(std::string_view text, const Colour& base, float baseSize, std::vector<TextRun>& out);

/// Parses "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name; false for anything else.
bool parseColour(std::string_view text, Colour& out);

}  // namespace engine
