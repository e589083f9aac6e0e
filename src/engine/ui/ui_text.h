#pragma once

#include "engine/ui/text_layout.h"
#include "engine/ui/ui_graphic.h"

#include <memory>
#include <string>

namespace engine {

/// A text label. With richText, colour, bold and size tags apply (see parseMarkup). Glyphs are
/// rasterised at the size they cover on screen, so labels are sharp at any resolution. Layout is
/// redone only when the text, its settings or its on-screen size change.
class UiText : public UiGraphic {
  public:
    UiText() { raycastTarget = false; }

    std::string text;
    float fontSize = 24.0f;  ///< canvas units
    bool bold = false;
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.0f;
    std::shared_ptr<FontSet> fonts;  ///< null uses FontSet::standard()

    void setText(std::string value) { text = std::move(value); }

    /// The layout of the last draw, or of the given placement when asked directly.
    const TextLayout& layout(const UiBox& rect, float pixelsPerUnit);
    /// The text with markup removed.
    std::string plainText() const;

    void populate(UiDrawList& list, const UiDrawContext& context) override;

  private:
    const FontSet* fontSet() const;

    TextLayout layout_;
    std::vector<TextRun> runs_;
    // What the cached layout was made from.
    std::string laidText_;
    TextLayoutSettings laidSettings_;
    UiBox laidRect_;
    Colour laidColour_;
    bool laidBold_ = false, laidRich_ = true, laidValid_ = false;
};

}  // namespace engine
