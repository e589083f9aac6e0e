#include "platform/house_ad_views.h"

#include "engine/scene/scene.h"
#include "engine/ui/ui_theme.h"
#include "platform/ui_build.h"

namespace platform {

using namespace engine;
namespace ui = platform::ui;

namespace {

Colour shade(const Colour& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

/// A box given by fractions of its parent: x0, y0 to x1, y1.
Object& box(Object& parent, const std::string& name, float x0, float y0, float x1, float y1, Colour colour,
            float radius = 0.0f) {
    Object& o = ui::stretch(parent.transform(), name, {x0, y0}, {x1, y1});
    ui::panel(o, colour, radius).raycastTarget = false;
    return o;
}

void drawCar(Object& area, const HouseCreative& c, float radius) {
    const Colour glass = Colour::hex(0x1B2430);
    const Colour tyre = Colour::hex(0x15161A);
    box(area, "Shadow", 0.02f, 0.0f, 0.98f, 0.1f, {0, 0, 0, 0.35f}, radius);
    box(area, "Body", 0.0f, 0.12f, 1.0f, 0.52f, c.paint, radius);
    box(area, "Stripe", 0.0f, 0.3f, 1.0f, 0.34f, shade(c.paint, 0.7f));
    const float cabinTop = 0.52f + 0.46f * c.roofHeight;
    Object& cabin = box(area, "Cabin", 0.24f, 0.48f, 0.74f, cabinTop, shade(c.paint, 0.85f), radius);
    box(cabin, "Window", 0.1f, 0.18f, 0.9f, 0.86f, glass, radius * 0.6f);
    box(area, "Head Lamp", 0.93f, 0.34f, 1.0f, 0.44f, Colour::hex(0xFFF3C4), radius * 0.5f);
    box(area, "Tail Lamp", 0.0f, 0.34f, 0.04f, 0.44f, Colour::hex(0xFF3B30), radius * 0.5f);
    for (float x : {0.14f, 0.7f}) {
        Object& wheel = box(area, "Wheel", x, -0.08f, x + 0.18f, 0.3f, tyre, 999.0f);
        box(wheel, "Rim", 0.28f, 0.28f, 0.72f, 0.72f, Colour::hex(0xC9CED6), 999.0f);
    }
}

void drawScene(Object& area, const HouseCreative& c, bool compact) {
    const float r = compact ? 4.0f : UiTheme::cornerRadius;
    box(area, "Sky", 0, 0, 1, 1, c.sky, r);
    box(area, "Sun", 0.72f, 0.62f, 0.86f, 0.9f, Colour::hex(0xFFF1B8, 0.9f), 999.0f);
    box(area, "Hills", 0.0f, 0.3f, 1.0f, 0.48f, shade(c.ground, 0.8f));
    box(area, "Ground", 0.0f, 0.0f, 1.0f, 0.34f, c.ground);
    box(area, "Road", 0.0f, 0.08f, 1.0f, 0.26f, Colour::hex(0x3A3D44));
    for (int i = 0; i < 6; ++i) {
        const float x = 0.04f + 0.17f * static_cast<float>(i);
        box(area, "Road Line", x, 0.165f, x + 0.08f, 0.18f, Colour::hex(0xF2F2F2));
    }
    const float half = c.bodyLength * 0.5f;
    Object& car = ui::stretch(area.transform(), "Car", {0.5f - half, 0.14f}, {0.5f + half, 0.5f});
    drawCar(car, c, compact ? 3.0f : 14.0f);
}

}  // namespace

void drawCreative(Object& area, const HouseCreative& c, bool compact) {
    if (compact) {
        box(area, "Backdrop", 0, 0, 1, 1, UiTheme::panelRaised, 4.0f);
        Object& picture = ui::stretch(area.transform(), "Picture", {0.0f, 0.0f}, {0.36f, 1.0f});
        drawScene(picture, c, true);
        Object& words = ui::stretch(area.transform(), "Words", {0.39f, 0.5f}, {0.98f, 0.95f});
        ui::label(words, "Korvath Racing: " + c.car, 15.0f, UiTheme::text, TextAlign::Left, true);
        Object& sub = ui::stretch(area.transform(), "Track", {0.39f, 0.05f}, {0.98f, 0.5f});
        ui::label(sub, "Race it at " + c.track, 12.0f, UiTheme::accent, TextAlign::Left);
        return;
    }
    drawScene(area, c, false);
    Object& title = ui::stretch(area.transform(), "Headline", {0.05f, 0.78f}, {0.95f, 0.95f});
    ui::label(title, "The " + c.car, 44.0f, Colour::hex(0x10131A), TextAlign::Left, true);
    Object& sub = ui::stretch(area.transform(), "Tagline", {0.05f, 0.66f}, {0.95f, 0.78f});
    ui::label(sub, "Take it round " + c.track + " in Korvath Racing", 24.0f, Colour::hex(0x10131A),
              TextAlign::Left);
    Object& badge = box(area, "Play Now", 0.72f, 0.04f, 0.96f, 0.16f, UiTheme::accent, UiTheme::cornerRadius);
    Object& caption = ui::stretch(badge.transform(), "Play Now Label");
    ui::label(caption, "PLAY NOW", 22.0f, UiTheme::text, TextAlign::Centre, true);
}

Ref<Object> buildFullScreenAdView(Object& overlay, AdFormat format, const HouseCreative& creative,
                                  std::function<void()> onClose) {
    Object& view = ui::stretch(overlay.transform(), std::string("Advert ") + toString(format));
    ui::panel(view, {0.02f, 0.02f, 0.03f, 0.96f});  // takes every pointer below it
    Object& area = ui::stretch(view.transform(), "Creative", {0.08f, 0.1f}, {0.92f, 0.86f});
    drawCreative(area, creative, false);
    Object& tag = ui::fixed(view.transform(), "Advert Tag", {0, 1}, {24, -20}, {260, 40});
    ui::label(tag, format == AdFormat::AppOpen ? "Welcome back: advert" : "Advert", 20.0f, UiTheme::textDim,
              TextAlign::Left);
    if (format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial) {
        Object& count = ui::fixed(view.transform(), "Reward Count", {0.5f, 1}, {0, -20}, {420, 44});
        ui::label(count, "Reward in ...", 26.0f, UiTheme::accent, TextAlign::Centre, true);
    }
    Button& close = ui::button(view.transform(), "Advert Close", "X", {1, 1}, {-20, -20},
                               {UiTheme::touchTarget + 8, UiTheme::touchTarget + 8}, UiTheme::panelRaised);
    close.onClick.addListener(std::move(onClose));
    return view;
}

void setRewardText(const Ref<Object>& view, const std::string& text) {
    Object* v = view.get();
    if (!v) return;
    for (Transform* child : v->transform().children())
        if (child->object().name() == "Reward Count")
            if (auto* label = child->object().getComponent<UiText>()) label->text = text;
}

vec2 anchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return {0.5f, 1.0f};
        case AdPosition::Bottom:
            return {0.5f, 0.0f};
        case AdPosition::TopLeft:
            return {0.0f, 1.0f};
        case AdPosition::TopRight:
            return {1.0f, 1.0f};
        case AdPosition::BottomLeft:
            return {0.0f, 0.0f};
        case AdPosition::BottomRight:
            return {1.0f, 0.0f};
        case AdPosition::Center:
            return {0.5f, 0.5f};
    }
    return {0.5f, 1.0f};
}

Ref<Object> buildBannerFrame(Object& overlay, AdFormat format, AdSize size, AdPosition position) {
    Object& frame =
        ui::fixed(overlay.transform(), std::string("Advert ") + toString(format), anchorOf(position), {0, 0},
                  {static_cast<float>(size.width), static_cast<float>(size.height)});
    ui::panel(frame, UiTheme::panel, 4.0f);
    return frame;
}

void fillBanner(Object& frame, AdFormat format, const HouseCreative& creative) {
    for (Transform* child : frame.transform().children())
        child->object().scene().destroy(child->object());
    Object& area = ui::stretch(frame.transform(), "Creative");
    drawCreative(area, creative, format == AdFormat::Banner);
}

Ref<Object> buildConsentForm(Object& overlay, std::function<void(bool)> onAnswer) {
    Object& shade = ui::stretch(overlay.transform(), "Consent Form");
    ui::panel(shade, {0, 0, 0, 0.6f});
    Object& card = ui::fixed(shade.transform(), "Consent Card", {0.5f, 0.5f}, {0, 0}, {640, 360});
    ui::panel(card, UiTheme::panelRaised, UiTheme::cornerRadius);
    Object& heading = ui::fixed(card.transform(), "Consent Heading", {0.5f, 1}, {0, -28}, {580, 48});
    ui::label(heading, "Your privacy", 32.0f, UiTheme::text, TextAlign::Centre, true);
    Object& body = ui::fixed(card.transform(), "Consent Text", {0.5f, 0.5f}, {0, 20}, {560, 160});
    ui::label(body,
              "Korvath Racing shows adverts of its own cars and tracks. Accept to let them use what you "
              "play to choose what to show, or decline to see adverts chosen without it.",
              21.0f, UiTheme::textDim, TextAlign::Centre);
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(onAnswer));
    ui::button(card.transform(), "Consent Decline", "Decline", {0.5f, 0}, {-130, 36}, {220, 56},
               UiTheme::panel)
        .onClick.addListener([answer] { (*answer)(false); });
    ui::button(card.transform(), "Consent Accept", "Accept", {0.5f, 0}, {130, 36}, {220, 56}, UiTheme::accent)
        .onClick.addListener([answer] { (*answer)(true); });
    return shade;
}

Ref<Object> buildInspector(Object& overlay, std::function<void()> onClose) {
    Object& card = ui::fixed(overlay.transform(), "Ad Inspector", {0.5f, 0.5f}, {0, 0}, {600, 420});
    ui::panel(card, UiTheme::panelRaised, UiTheme::cornerRadius);
    Object& heading = ui::fixed(card.transform(), "Inspector Heading", {0.5f, 1}, {0, -26}, {540, 44});
    ui::label(heading, "Ad inspector", 30.0f, UiTheme::text, TextAlign::Left, true);
    Object& lines = ui::fixed(card.transform(), "Inspector Lines", {0.5f, 0.5f}, {0, -10}, {540, 280});
    UiText& text = ui::label(lines, "", 22.0f, UiTheme::text, TextAlign::Left);
    text.verticalAlign = TextVerticalAlign::Top;
    ui::button(card.transform(), "Inspector Close", "X", {1, 1}, {-16, -16},
               {UiTheme::touchTarget, UiTheme::touchTarget}, UiTheme::panel)
        .onClick.addListener(std::move(onClose));
    return card;
}

void setInspectorText(Object& inspector, const std::string& text) {
    // The first label is the heading; the lines come second.
    auto labels = inspector.getComponentsInChildren<UiText>();
    if (labels.size() > 1) labels[1]->text = text;
}

}  // namespace platform
