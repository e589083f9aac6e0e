/*
 * Builds user-interface objects in code. stretch and fixed create a child with a rectangle, panel,
 * label and icon add a component to an object they are given, and the two button helpers combine
 * these steps. Each returns a reference to what it made, so the caller can go on adjusting it or
 * wire its click.
 */
#include "platform/ui_build.h"

#include "engine/scene/scene.h"
#include "engine/ui/ui_theme.h"

namespace platform::ui {

using namespace engine;

Object& stretch(Transform& parent, const std::string& name, vec2 min, vec2 max) {
    Object& o = parent.object().scene().createObject(name, &parent);
    UiRect& r = o.addComponent<UiRect>();
    r.anchorMin = min;
    r.anchorMax = max;
    // With no size added to the anchors, the rectangle follows the parent: min {0, 0} and max
    // {0.5, 1} cover its left half at any size.
    r.sizeDelta = vec2(0.0f);
    return o;
}

Object& fixed(Transform& parent, const std::string& name, vec2 anchor, vec2 position, vec2 size) {
    Object& o = parent.object().scene().createObject(name, &parent);
    o.addComponent<UiRect>().anchorAt(anchor, position, size);
    return o;
}

UiImage& panel(Object& object, Colour colour, float cornerRadius) {
    UiImage& image = object.addComponent<UiImage>();
    image.colour = colour;
    image.cornerRadius = cornerRadius;
    return image;
}

UiText& label(Object& object, const std::string& text, float fontSize, Colour colour, TextAlign align,
              bool bold) {
    UiText& t = object.addComponent<UiText>();
    t.text = text;
    t.fontSize = fontSize;
    t.colour = colour;
    t.align = align;
    t.bold = bold;
    return t;
}

// The background and the Button share one object, while the caption is a child stretched over it,
// so it keeps to the button's rectangle.
Button& button(Transform& parent, const std::string& name, const std::string& text, vec2 anchor,
               vec2 position, vec2 size, Colour colour) {
    Object& o = fixed(parent, name, anchor, position, size);
    panel(o, colour, UiTheme::cornerRadius);
    Button& b = o.addComponent<Button>();
    Object& caption = stretch(o.transform(), name + " Label");
    // The font follows the height alone: a button 100 units high gets size 42, however long its
    // text.
    label(caption, text, size.y * 0.42f, UiTheme::text, TextAlign::Centre, true);
    return b;
}

// The lead byte tells the length of the sequence, and each further byte carries six bits under the
// mark 0x80. The range is not tested, so the caller must pass a valid Unicode character.
std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // The icons take this branch. For 0xE5CD the top four bits give 0xEE, the middle six
        // (0x17) give 0x97 and the low six (0x0D) give 0x8D.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

UiText& icon(Object& object, char32_t codepoint, float size, Colour colour) {
    UiText& t = label(object, utf8(codepoint), size, colour, TextAlign::Centre);
    // A single glyph has nothing to break across lines and no markup to interpret.
    t.wrap = false;
    t.richText = false;
    return t;
}

Button& iconButton(Transform& parent, const std::string& name, char32_t codepoint, vec2 anchor, vec2 position,
                   float side, Colour colour) {
    Object& o = fixed(parent, name, anchor, position, {side, side});
    // A radius of half the side turns the square into a disc: side 80 gives radius 40, and the
    // glyph below is drawn at size 44, which leaves a margin around it.
    panel(o, colour, side * 0.5f);
    Button& b = o.addComponent<Button>();
    Object& glyph = stretch(o.transform(), name + " Icon");
    icon(glyph, codepoint, side * 0.55f, UiTheme::text);
    return b;
}

}  // namespace platform::ui
