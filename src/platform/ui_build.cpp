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

Button& button(Transform& parent, const std::string& name, const std::string& text, vec2 anchor,
               vec2 position, vec2 size, Colour colour) {
    Object& o = fixed(parent, name, anchor, position, size);
    panel(o, colour, UiTheme::cornerRadius);
    Button& b = o.addComponent<Button>();
    Object& caption = stretch(o.transform(), name + " Label");
    label(caption, text, size.y * 0.42f, UiTheme::text, TextAlign::Centre, true);
    return b;
}

}  // namespace platform::ui
