/*
 * Turns a text widget into glyph quads for the draw list. populate asks layout for placed glyphs,
 * and layout keeps its last result until one of the values it compares changes.
 */
#include "engine/ui/ui_text.h"

namespace engine {

const FontSet* UiText::fontSet() const {
    return fonts ? fonts.get() : FontSet::standard().get();
}

const TextLayout& UiText::layout(const UiBox& rect, float pixelsPerUnit) {
    TextLayoutSettings settings{fontSize, pixelsPerUnit, align, verticalAlign, wrap, lineSpacing};
    // A new property that affects the layout must join both this test and the copies below, or a
    // change to it would leave the old glyphs showing.
    if (laidValid_ && laidText_ == text && laidSettings_ == settings && laidRect_ == rect &&
        laidColour_ == colour && laidBold_ == bold && laidRich_ == richText)
        return layout_;
    if (richText) {
        parseMarkup(text, colour, fontSize, runs_);
    } else {
        runs_.clear();
        runs_.push_back({text, colour, false, 1.0f});
    }
    // Bold on the widget overrides the markup, run by run.
    if (bold)
        for (TextRun& r : runs_)
            r.bold = true;
    layoutText(*fontSet(), runs_, rect, settings, layout_);
    laidText_ = text;
    laidSettings_ = settings;
    laidRect_ = rect;
    laidColour_ = colour;
    laidBold_ = bold;
    laidRich_ = richText;
    laidValid_ = true;
    return layout_;
}

std::string UiText::plainText() const {
    if (!richText) return text;
    std::vector<TextRun> runs;
    parseMarkup(text, colour, fontSize, runs);
    std::string out;
    for (const TextRun& r : runs)
        out += r.text;
    return out;
}

void UiText::populate(UiDrawList& list, const UiDrawContext& context) {
    const TextLayout& l = layout(context.rect, context.pixelsPerUnit);
    for (const PlacedGlyph& g : l.glyphs) {
        // Set for each glyph, since neighbouring glyphs may come from different fonts.
        list.setTexture(g.font->atlas().get());
        addLocalRect(list, context, g.box, g.font->uv(g.texels), g.colour * tint());
    }
}

}  // namespace engine
