/*
 * Builds menu widgets in code. A helper creates an object under the given parent, adds the panels,
 * labels and child objects that make up the widget, and returns the object or component for the
 * caller to bind. screenCanvas makes the root the others hang from, and their sizes are in its
 * layout units. Two pieces are drawn rather than assembled: medalSprite paints a texture pixel by
 * pixel, once per call, and TrackOutline emits quads each time it is populated.
 */
#include "content/screens/screen_widgets.h"

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_theme.h"
#include "platform/ui_build.h"

#include <algorithm>
#include <cmath>

namespace content::screens {

using namespace engine;
namespace ui = platform::ui;

Object& screenCanvas(Scene& scene, const std::string& name, int sortOrder) {
    Object& root = scene.createObject(name);
    auto& canvas = root.addComponent<Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    // With the height matched, a 2400 x 1080 screen scales by 1.5 and is 1600 units wide, not
    // 1280. Only the 720 units of height are fixed, so anchor widgets to the sides they belong to.
    canvas.matchWidthOrHeight = 1.0f;
    canvas.sortOrder = sortOrder;
    root.addComponent<UiRect>();
    return root;
}

Object& card(Transform& parent, const std::string& name, vec2 anchor, vec2 position, vec2 size,
             Colour colour) {
    Object& o = ui::fixed(parent, name, anchor, position, size);
    ui::panel(o, colour, UiTheme::cornerRadius);
    return o;
}

UiText& text(Transform& parent, const std::string& name, const std::string& value, vec2 anchor, vec2 position,
             vec2 size, float fontSize, Colour colour, bool bold) {
    Object& o = ui::fixed(parent, name, anchor, position, size);
    UiText& t = ui::label(o, value, fontSize, colour, TextAlign::Centre, bold);
    // The text stays on one line even when it is wider than `size`.
    t.wrap = false;
    return t;
}

Button& button(Transform& parent, const std::string& name, const std::string& iconText,
               const std::string& caption, vec2 anchor, vec2 position, vec2 size, Colour colour) {
    Object& o = ui::fixed(parent, name, anchor, position, size);
    ui::panel(o, colour, UiTheme::cornerRadius);
    Button& b = o.addComponent<Button>();
    // Icon and caption share one label, so they stay centred together at any width.
    std::string shown = iconText;
    // The gap goes in only between two non-empty parts; otherwise its spaces would push a lone
    // icon or caption off centre.
    if (!iconText.empty() && !caption.empty()) shown += "  ";
    shown += caption;
    Object& label = ui::stretch(o.transform(), name + " Label");
    // The font follows the button's height up to a cap: 50 units high gives 21, and anything above
    // about 57 gives 24.
    UiText& t =
        ui::label(label, shown, std::min(size.y * 0.42f, 24.0f), UiTheme::text, TextAlign::Centre, true);
    t.wrap = false;
    return b;
}

// The Slider sits on the row object, while track, fill and handle are children that ignore
// pointers, so a press on them reaches the row. No starting value is set here.
Slider& slider(Transform& parent, const std::string& name, vec2 anchor, vec2 position, vec2 size,
               float minValue, float maxValue) {
    Object& o = ui::fixed(parent, name, anchor, position, size);
    // The whole row takes pointers, though the track is drawn thin.
    ui::panel(o, Colour(0, 0, 0, 0.001f));
    Object& track = ui::stretch(o.transform(), name + " Track", {0.0f, 0.38f}, {1.0f, 0.62f});
    ui::panel(track, UiTheme::panelRaised, 6.0f).raycastTarget = false;
    Object& fillArea = ui::stretch(o.transform(), name + " Fill Area", {0.0f, 0.38f}, {1.0f, 0.62f});
    Object& fill = ui::stretch(fillArea.transform(), name + " Fill");
    ui::panel(fill, UiTheme::accent, 6.0f).raycastTarget = false;
    Object& handleArea = ui::stretch(o.transform(), name + " Handle Area");
    // Takes half the row's height off each end, so the handle stays inside the row at both limits.
    // A 300 x 50 row leaves 250 units of travel, and a handle 30 wide overhangs that by 15 of the
    // 25 free units.
    handleArea.getComponent<UiRect>()->sizeDelta = vec2(-size.y, 0.0f);
    Object& handle = ui::stretch(handleArea.transform(), name + " Handle");
    // The height is relative to the stretched area: 50 - 20 = 30 for a row 50 high. The corner
    // radius below is half of that, which rounds the ends fully.
    handle.getComponent<UiRect>()->sizeDelta = vec2(size.y * 0.6f, -size.y * 0.4f);
    ui::panel(handle, UiTheme::text, size.y * 0.3f).raycastTarget = false;
    Slider& s = o.addComponent<Slider>();
    s.minValue = minValue;
    s.maxValue = maxValue;
    s.fillRect = *fill.getComponent<UiRect>();
    s.handleRect = *handle.getComponent<UiRect>();
    return s;
}

Toggle& toggle(Transform& parent, const std::string& name, const std::string& caption, vec2 anchor,
               vec2 position, vec2 size) {
    Object& o = ui::fixed(parent, name, anchor, position, size);
    ui::panel(o, UiTheme::panelRaised, UiTheme::cornerRadius);
    // The radii of the box and its check are half their heights, 14 of 28 and 11 of 22, so both
    // are pill-shaped.
    Object& box = ui::fixed(o.transform(), name + " Box", {1.0f, 0.5f}, {-12.0f, 0.0f}, {40.0f, 28.0f});
    ui::panel(box, UiTheme::panel, 14.0f).raycastTarget = false;
    Object& mark = ui::stretch(box.transform(), name + " Check");
    mark.getComponent<UiRect>()->sizeDelta = vec2(-6.0f);
    auto& check = ui::panel(mark, UiTheme::accent, 11.0f);
    check.raycastTarget = false;
    Object& label = ui::stretch(o.transform(), name + " Label");
    // Narrowing by 80 and shifting left by 24 leaves 16 units free at the left and 64 at the
    // right, where the box sits. Change both values together with the box's size.
    label.getComponent<UiRect>()->sizeDelta = vec2(-80.0f, 0.0f);
    label.getComponent<UiRect>()->anchoredPosition = vec2(-24.0f, 0.0f);
    UiText& t = ui::label(label, caption, 21.0f, UiTheme::text, TextAlign::Left);
    t.wrap = false;
    Toggle& tg = o.addComponent<Toggle>();
    tg.graphic = check;
    return tg;
}

Dropdown& dropdown(Transform& parent, const std::string& name, const std::vector<std::string>& options,
                   vec2 anchor, vec2 position, vec2 size) {
    Object& o = ui::fixed(parent, name, anchor, position, size);
    ui::panel(o, UiTheme::panelRaised, UiTheme::cornerRadius);
    Object& caption = ui::stretch(o.transform(), name + " Caption");
    // As in the toggle, the two values work as a pair: 14 units stay free at the left and 42 at
    // the right, which matches the arrow's 32 plus its 10 of margin.
    caption.getComponent<UiRect>()->sizeDelta = vec2(-56.0f, 0.0f);
    caption.getComponent<UiRect>()->anchoredPosition = vec2(-14.0f, 0.0f);
    UiText& t = ui::label(caption, "", 21.0f, UiTheme::text, TextAlign::Left);
    t.wrap = false;
    Object& arrow = ui::fixed(o.transform(), name + " Arrow", {1.0f, 0.5f}, {-10.0f, 0.0f}, {32.0f, 32.0f});
    ui::label(arrow, "\uE5C5", 28.0f, UiTheme::textDim, TextAlign::Centre);
    Dropdown& d = o.addComponent<Dropdown>();
    for (const auto& option : options)
        d.options.push_back({option, nullptr});
    d.captionText = t;
    // Must follow both the options and captionText, since the caption was created empty and takes
    // its text from them.
    d.refreshShownValue();
    return d;
}

// The shade stretches over `parent` only, so pass the canvas root to cover the whole screen. The
// card is the shade's child, so hiding the shade hides the entire dialog. Callers add their
// content to the card through `cardOut`, which may be null.
Object& modal(Transform& parent, const std::string& name, vec2 cardSize, const std::string& heading,
              Object** cardOut) {
    Object& shade = ui::stretch(parent, name);
    ui::panel(shade, Colour(0.0f, 0.0f, 0.0f, 0.55f));
    Object& c = card(shade.transform(), name + " Card", {0.5f, 0.5f}, {0.0f, 0.0f}, cardSize, UiTheme::panel);
    text(c.transform(), name + " Heading", heading, {0.5f, 1.0f}, {0.0f, -34.0f}, {cardSize.x - 40.0f, 44.0f},
         30.0f, UiTheme::text, true);
    if (cardOut) *cardOut = &c;
    return shade;
}

std::shared_ptr<Sprite> medalSprite(Colour colour, bool empty) {
    constexpr int kSize = 96;
    auto texture = UiTexture::make(kSize, kSize, UiTexture::Format::Rgba8);
    const Colour rim = lerp(colour, Colour::white(), 0.45f);
    const float c = (kSize - 1) * 0.5f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;
            // Distance from the centre as a fraction of the half width: 1 at the middle of each
            // side, about 1.41 in the corners.
            const float r = std::sqrt(dx * dx + dy * dy) / c;
            // A five-pointed star: radius between 0.22 and 0.5 of the disc by angle.
            const float angle = std::atan2(dy, dx) + 1.5707963f;
            // `lobe` swings between 0 and 1 five times around the disc, with one tip pointing
            // toward row 0. Squaring it sharpens the tips: the radius is 0.52 at a tip and 0.24
            // between two, but only 0.31 where `lobe` is 0.5, against 0.38 without the square.
            const float lobe = 0.5f + 0.5f * std::cos(5.0f * angle);
            const float star = 0.24f + 0.28f * lobe * lobe;
            Colour out = Colour::clear();
            if (empty) {
                // Replaces the colour's own alpha with 0.6, and everything inside the ring stays
                // clear.
                if (r > 0.78f && r < 0.92f) out = Colour(colour.r, colour.g, colour.b, 0.6f);
            } else if (r < 0.80f) {
                out = r < star ? rim : colour;
            } else if (r < 0.96f) {
                out = rim;
            }
            // Soft edge over a pixel.
            const float edge = std::clamp((0.98f - r) * c, 0.0f, 1.0f);
            out.a *= edge;
            // Rows are packed with four bytes to a pixel, so x = 2, y = 1 starts at byte (96 + 2)
            // * 4 = 392.
            std::uint8_t* p = &texture->pixels[static_cast<std::size_t>((y * kSize + x) * 4)];
            // The clamp comes before the cast because converting a float outside the byte's range
            // is undefined.
            p[0] = static_cast<std::uint8_t>(std::clamp(out.r, 0.0f, 1.0f) * 255.0f);
            p[1] = static_cast<std::uint8_t>(std::clamp(out.g, 0.0f, 1.0f) * 255.0f);
            p[2] = static_cast<std::uint8_t>(std::clamp(out.b, 0.0f, 1.0f) * 255.0f);
            p[3] = static_cast<std::uint8_t>(std::clamp(out.a, 0.0f, 1.0f) * 255.0f);
        }
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    return sprite;
}

void TrackOutline::populate(UiDrawList& list, const UiDrawContext& context) {
    const std::size_t n = points.size();
    if (n < 2) return;
    list.setTexture(nullptr);
    const Colour c = drawColour();
    const UiBox& r = context.rect;
    const float half = width * 0.5f;
    // Corners are worked out in the widget's own units and transformed last, so the line's width
    // scales with the canvas.
    const auto toScreen = [&](vec2 local) { return vec2(context.toScreen * vec4(local, 0.0f, 1.0f)); };
    static const vec2 kUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (std::size_t i = 0; i < n; ++i) {
        const vec2 a = r.at(points[i]);
        // The modulo joins the last point back to the first, so the list need not repeat its
        // starting point.
        const vec2 b = r.at(points[(i + 1) % n]);
        const vec2 d = b - a;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Repeated points give no direction and would divide by zero below.
        if (len <= 1e-4f) continue;
        // Both vectors are half a width long. From (0, 0) to (10, 0) at width 4, `along` is (2, 0)
        // and `side` is (0, 2), so the quad covers x from -2 to 12 and y from -2 to 2.
        const vec2 along = d / len * half;
        const vec2 side(-along.y, along.x);
        // Each segment runs half a width past its ends, so joints close without gaps.
        const vec2 quad[4] = {toScreen(a - along - side), toScreen(a - along + side),
                              toScreen(b + along + side), toScreen(b + along - side)};
        list.addQuad(quad, kUv, c);
    }
}

}  // namespace content::screens
