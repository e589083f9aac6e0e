/*
 * Builds the object trees for house adverts, banners, the consent form and the inspector, and
 * updates their words later. The builders hang a named tree under the overlay and return a handle
 * to its root, while button presses leave through the callbacks passed in. No state is kept here:
 * the setters find their labels again by object name, so those names tie builder and setter
 * together. A banner takes two steps, first the empty frame and then its filling, which can be
 * repeated. Pictures are stacked from plain boxes and discs, so the order of the calls decides
 * what covers what.
 */
#include "platform/house_ad_views.h"

#include "engine/scene/scene.h"
#include "engine/ui/ui_rect_mask.h"
#include "engine/ui/ui_theme.h"
#include "platform/ui_build.h"

#include <algorithm>

namespace platform {

using namespace engine;
namespace ui = platform::ui;

namespace {

// Scales the colour channels and leaves alpha alone. Factors above 1 brighten, so each channel is
// capped: 0.8 shaded by 1.35 would be 1.08 and becomes 1.0.
Colour shade(const Colour& c, float f) {
    return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), c.a};
}

// Replaces the alpha instead of multiplying it, so any transparency the colour already had is
// lost.
Colour withAlpha(const Colour& c, float a) {
    return {c.r, c.g, c.b, a};
}

/// Cards over other screens are opaque, so nothing behind them competes with their words.
constexpr Colour kCard{0.13f, 0.14f, 0.17f, 1.0f};

/// A box placed in units from the parent's bottom-left corner; it takes no pointers.
Object& rect(Object& parent, const std::string& name, float x, float y, float w, float h, Colour colour,
             float radius = 0.0f) {
    Object& o = ui::fixed(parent.transform(), name, {0, 0}, {x, y}, {w, h});
    ui::panel(o, colour, radius).raycastTarget = false;
    return o;
}

/// A circle of diameter d centred at (cx, cy).
Object& disc(Object& parent, const std::string& name, float cx, float cy, float d, Colour colour) {
    // Turns the centre into the bottom-left corner that rect expects. A corner radius of half the
    // side is what makes the square round.
    return rect(parent, name, cx - d * 0.5f, cy - d * 0.5f, d, d, colour, d * 0.5f);
}

/// A box given by fractions of its parent: x0, y0 to x1, y1.
Object& box(Object& parent, const std::string& name, float x0, float y0, float x1, float y1, Colour colour,
            float radius = 0.0f) {
    // Unlike rect, this follows its parent when the parent changes size, since only fractions are
    // stored.
    Object& o = ui::stretch(parent.transform(), name, {x0, y0}, {x1, y1});
    ui::panel(o, colour, radius).raycastTarget = false;
    return o;
}

UiText& text(Object& parent, const std::string& name, vec2 anchor, vec2 position, vec2 size,
             const std::string& value, float fontSize, Colour colour, TextAlign align, bool bold) {
    Object& o = ui::fixed(parent.transform(), name, anchor, position, size);
    return ui::label(o, value, fontSize, colour, align, bold);
}

/// The small "Ad" badge every advert carries.
void adBadge(Object& parent, vec2 anchor, vec2 position, float height) {
    // All measures follow from the height, so one number sizes the badge: a height of 30 gives a
    // box 51 wide and letters of 18.6.
    Object& badge = ui::fixed(parent.transform(), "Ad Badge", anchor, position, {height * 1.7f, height});
    ui::panel(badge, Colour::hex(0xF2C94C), height * 0.25f).raycastTarget = false;
    Object& caption = ui::stretch(badge.transform(), "Ad Badge Label");
    ui::label(caption, "Ad", height * 0.62f, Colour::hex(0x15161A), TextAlign::Centre, true);
}

/// The call to action: an accent button with a play icon before its words.
void callToAction(Object& parent, const std::string& name, vec2 anchor, vec2 position, vec2 size,
                  const std::string& words) {
    // The pill's panel is left out of pointer hits like the rest of the creative, and no listener
    // is attached to it.
    Object& cta = ui::fixed(parent.transform(), name, anchor, position, size);
    ui::panel(cta, UiTheme::accent, size.y * 0.5f).raycastTarget = false;
    Object& caption = ui::stretch(cta.transform(), name + " Label");
    UiText& label = ui::label(caption, ui::utf8(ui::icons::playArrow) + " " + words, size.y * 0.42f,
                              Colour::hex(0x15161A), TextAlign::Centre, true);
    // Keeps icon and words on one line even in a narrow pill, such as the 70 unit one in a banner.
    label.wrap = false;
}

}  // namespace

// Every measure is a multiple of the length, so the car keeps its proportions at any size. The
// rear end is at ground.x and the nose at ground.x + length. Parts are added back to front, and
// moving a call changes what it hides.
void drawCarSide(Object& parent, const HouseCreative& c, vec2 ground, float length) {
    const float L = length;
    const float x0 = ground.x, y0 = ground.y;
    const Colour glass = Colour::hex(0x1B2430);
    const float wheel = 0.18f * L;
    // The axle sits half a wheel above the ground line, so the tyres just touch it. For a length
    // of 100 the wheels are 18 across, with centres at 19 and 80 along the car and 9 up.
    const float rearWheel = x0 + 0.19f * L, frontWheel = x0 + 0.8f * L, axle = y0 + wheel * 0.5f;

    rect(parent, "Car Shadow", x0 - 0.03f * L, y0 - 0.02f * L, 1.06f * L, 0.04f * L, {0, 0, 0, 0.4f},
         0.02f * L);
    // Greenhouse first, so the body's shoulder overlaps its foot.
    const float roof = (0.1f + 0.09f * c.roofHeight) * L;
    // The cabin starts at 0.17 L although the body reaches up to 0.22 L, so its lowest 0.05 L is
    // hidden later. With roofHeight 0.5 and a length of 100 the cabin is 14.5 high and spans 17 to
    // 31.5.
    const float cabinX = x0 + 0.25f * L, cabinW = 0.47f * L, cabinY = y0 + 0.17f * L;
    Object& cabin = rect(parent, "Cabin", cabinX, cabinY, cabinW, roof, shade(c.paint, 0.9f),
                         std::min(0.075f * L, roof * 0.8f));
    const float inset = 0.018f * L;
    const float glassH = roof - 0.05f * L - inset;
    // The windows are children of the cabin, so they are measured from its corner. Starting 0.05 L
    // up puts their lower edge exactly at the body's top. For a length of 100 they span 3.24 to
    // 21.18 and 21.62 to 43.76 of the cabin's 47, which leaves equal outer margins and a thin
    // pillar between them.
    rect(cabin, "Rear Window", inset * 1.8f, 0.05f * L, cabinW * 0.42f - inset, glassH, glass, 0.04f * L);
    rect(cabin, "Front Window", cabinW * 0.46f, 0.05f * L, cabinW * 0.54f - inset * 1.8f, glassH, glass,
         0.04f * L);
    // The default roofHeight of 0.5 gets no wing. The post spans 0.18 L to 0.26 L and must come
    // before the body, which covers its foot up to 0.22 L.
    if (c.roofHeight < 0.45f) {
        // Low cars carry a rear wing.
        rect(parent, "Wing Post", x0 + 0.06f * L, y0 + 0.18f * L, 0.03f * L, 0.08f * L,
             Colour::hex(0x15161A));
        rect(parent, "Wing", x0 - 0.01f * L, y0 + 0.25f * L, 0.17f * L, 0.028f * L, shade(c.paint, 0.55f),
             0.012f * L);
    }
    // Drawn after cabin and wing post to hide their feet, and before the stripes, lamps and wheels
    // that lie on top of it.
    rect(parent, "Body", x0, y0 + 0.055f * L, L, 0.165f * L, c.paint, 0.06f * L);
    rect(parent, "Shoulder", x0 + 0.05f * L, y0 + 0.19f * L, 0.88f * L, 0.014f * L, shade(c.paint, 1.35f),
         0.007f * L);
    rect(parent, "Side Stripe", x0 + 0.02f * L, y0 + 0.13f * L, 0.96f * L, 0.018f * L, shade(c.paint, 0.62f));
    rect(parent, "Sill", x0 + 0.12f * L, y0 + 0.055f * L, 0.76f * L, 0.03f * L, shade(c.paint, 0.45f),
         0.012f * L);
    rect(parent, "Head Lamp", x0 + L - 0.045f * L, y0 + 0.155f * L, 0.045f * L, 0.03f * L,
         Colour::hex(0xFFF3C4), 0.012f * L);
    rect(parent, "Tail Lamp", x0, y0 + 0.155f * L, 0.03f * L, 0.03f * L, Colour::hex(0xFF3B30), 0.01f * L);
    // Each wheel is stacked from the largest disc to the smallest. The arch is wider than the tyre
    // and would hide it if it were added later.
    for (float cx : {rearWheel, frontWheel}) {
        disc(parent, "Wheel Arch", cx, axle + 0.008f * L, wheel * 1.12f, Colour::hex(0x0C0D10));
        disc(parent, "Tyre", cx, axle, wheel, Colour::hex(0x1A1B1F));
        disc(parent, "Rim", cx, axle, wheel * 0.64f, Colour::hex(0xC9CED6));
        disc(parent, "Rim Shade", cx, axle, wheel * 0.44f, Colour::hex(0x80868F));
        disc(parent, "Hub", cx, axle, wheel * 0.16f, Colour::hex(0xE6E9EE));
    }
}

void drawCreativePicture(Object& area, const HouseCreative& c, vec2 size) {
    // The mask clips what runs past the picture's edges, such as the hill centred at 1.02 W and
    // the last road dash. The layout works from the size argument and never reads the area's own,
    // so callers must pass the size they gave the area.
    area.addComponent<UiRectMask>();
    const float W = size.x, H = size.y;
    rect(area, "Sky", 0, 0, W, H, c.sky, std::min(8.0f, H * 0.1f));
    rect(area, "Sky Top", 0, H * 0.7f, W, H * 0.3f, withAlpha(shade(c.sky, 0.8f), 0.55f));
    rect(area, "Haze", 0, H * 0.3f, W, H * 0.14f, {1, 1, 1, 0.16f});
    disc(area, "Sun Glow", W * 0.82f, H * 0.56f, H * 0.3f, Colour::hex(0xFFF1B8, 0.18f));
    disc(area, "Sun", W * 0.82f, H * 0.56f, H * 0.16f, Colour::hex(0xFFF1B8, 0.92f));
    // Hills: wide discs whose tops rise over the horizon.
    const Colour far = shade(c.ground, 0.72f);
    // A hill's top is its centre plus half its diameter, here 0.3 H + 0.09 W. In the 848 by 380
    // picture that is about 190, well over the ground's top edge at 129. The ground is added
    // afterwards and hides the lower parts of the discs.
    disc(area, "Hill", W * 0.18f, H * 0.3f - W * 0.22f, W * 0.62f, far);
    disc(area, "Hill", W * 0.62f, H * 0.3f - W * 0.3f, W * 0.8f, shade(c.ground, 0.82f));
    disc(area, "Hill", W * 1.02f, H * 0.3f - W * 0.2f, W * 0.55f, far);
    rect(area, "Ground", 0, 0, W, H * 0.34f, c.ground);
    rect(area, "Road", 0, H * 0.05f, W, H * 0.22f, Colour::hex(0x34373E));
    rect(area, "Road Edge", 0, H * 0.255f, W, std::max(1.0f, H * 0.012f), Colour::hex(0xE8E8E8));
    rect(area, "Road Edge", 0, H * 0.05f, W, std::max(1.0f, H * 0.012f), Colour::hex(0xE8E8E8));
    // The minimum of 8 keeps dashes readable in small pictures, where a width of 110 would give
    // 7.7, and keeps the loop's step above zero. A width of 848 gives dashes of about 59 every 113
    // units, eight in all.
    const float dash = std::max(8.0f, W * 0.07f);
    for (float x = W * 0.02f; x < W; x += dash * 1.9f)
        rect(area, "Road Line", x, H * 0.155f, dash, std::max(1.0f, H * 0.012f),
             Colour::hex(0xF2F2F2, 0.85f));

    // The width normally decides: 0.62 * 0.85 * 848 is about 447, far below the cap of 912 for a
    // height of 380. The cap serves wide, low pictures. At 2.4 H a car with roofHeight 1 is 0.864
    // H tall, so standing at 0.1 H it still ends inside the picture.
    const float length = std::min(c.bodyLength * 0.85f * W, 2.4f * H);
    const float carX = W * 0.52f - length * 0.5f, carY = H * 0.1f;
    // Speed streaks behind the car.
    for (int i = 0; i < 3; ++i) {
        // Higher streaks are shorter, at 0.5, 0.38 and 0.26 of the car's length. All of them end
        // at the same distance behind the rear, because the width is subtracted from the start.
        const float y = carY + length * (0.1f + 0.07f * static_cast<float>(i));
        const float w = length * (0.5f - 0.12f * static_cast<float>(i));
        rect(area, "Speed Line", carX - w - length * 0.06f, y, w, std::max(1.0f, length * 0.012f),
             {1, 1, 1, 0.45f}, length * 0.006f);
    }
    drawCarSide(area, c, {carX, carY}, length);
}

Ref<Object> buildFullScreenAdView(Object& overlay, AdFormat format, const HouseCreative& creative,
                                  std::function<void()> onClose) {
    // The view does not remove itself: the close button only calls onClose, and the tree stays
    // until its owner destroys it.
    Object& view = ui::stretch(overlay.transform(), std::string("Advert ") + toString(format));
    ui::panel(view, {0.02f, 0.02f, 0.03f, 0.97f});  // takes every pointer below it
    box(view, "Glow", 0, 0, 1, 1, withAlpha(creative.sky, 0.1f));

    // A fixed card, so it fits 4:3 and wide screens just show more of the backdrop.
    const vec2 card{860, 520};
    Object& frame = ui::fixed(view.transform(), "Creative", {0.5f, 0.5f}, {0, -6}, card);
    ui::panel(frame, UiTheme::panelRaised, UiTheme::cornerRadius).raycastTarget = false;
    Object& picture = ui::fixed(frame.transform(), "Picture", {0.5f, 1}, {0, -6}, {card.x - 12, 380});
    drawCreativePicture(picture, creative, {card.x - 12, 380});
    // The band is a child of the picture and added after the car, so it tints the top of the scene
    // and shares its mask. The kicker takes 14 to 40 from the top and the headline 40 to 96, which
    // fits the band's 104.
    Object& band = ui::fixed(picture.transform(), "Headline Band", {0.5f, 1}, {0, 0}, {card.x - 12, 104});
    ui::panel(band, {0.02f, 0.03f, 0.05f, 0.5f}).raycastTarget = false;
    const bool welcome = format == AdFormat::AppOpen;
    text(band, "Kicker", {0, 1}, {28, -14}, {600, 26}, welcome ? "WELCOME BACK" : "NEW IN THE GARAGE", 18.0f,
         UiTheme::accent, TextAlign::Left, true);
    text(band, "Headline", {0, 1}, {28, -40}, {760, 56}, "The " + creative.car, 46.0f, UiTheme::text,
         TextAlign::Left, true);

    Object& brand = ui::fixed(frame.transform(), "Brand", {0, 0}, {28, 24}, {520, 90});
    text(brand, "Tagline", {0, 1}, {0, 0}, {520, 36}, "Take it round " + creative.track, 26.0f, UiTheme::text,
         TextAlign::Left, true);
    text(brand, "Brand Line", {0, 0}, {0, 8}, {520, 30},
         ui::utf8(ui::icons::flag) + "  Korvath Racing \xc2\xb7 free to play", 20.0f, UiTheme::textDim,
         TextAlign::Left, false);
    callToAction(frame, "Play Now", {1, 0}, {-28, 34}, {230, 64}, "PLAY NOW");

    // The badge is 51 wide at this height and ends at 75, so the tag starting at 84 clears it by
    // 9. Changing the height moves that edge.
    adBadge(view, {0, 1}, {24, -24}, 30.0f);
    if (welcome)
        text(view, "Advert Tag", {0, 1}, {84, -24}, {360, 30}, "Thanks for playing", 20.0f, UiTheme::textDim,
             TextAlign::Left, false);
    // setRewardText looks up "Reward Count Text" and "Reward Icon" by name, so a rename here must
    // be made there too. Other formats have neither object, and for them that call changes
    // nothing.
    if (format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial) {
        Object& count = ui::fixed(view.transform(), "Reward Count", {0.5f, 1}, {0, -20}, {320, 50});
        ui::panel(count, UiTheme::panel, 25.0f).raycastTarget = false;
        Object& glyph = ui::fixed(count.transform(), "Reward Icon", {0, 0.5f}, {14, 0}, {36, 36});
        ui::icon(glyph, ui::icons::timer, 28.0f, UiTheme::accent);
        Object& words = ui::fixed(count.transform(), "Reward Count Text", {0, 0.5f}, {56, 0}, {250, 40});
        ui::label(words, "Reward in ...", 24.0f, UiTheme::text, TextAlign::Left, true);
    }
    // Present from the start in every format, so a rewarded advert can also be closed before its
    // count ends. It is added last, above the rest of the view.
    Button& close = ui::iconButton(view.transform(), "Advert Close", ui::icons::close, {1, 1}, {-22, -22},
                                   UiTheme::touchTarget + 8, UiTheme::panelRaised);
    close.onClick.addListener(std::move(onClose));
    return view;
}

namespace {

// Searches depth first and returns the first match, or null if there is none. The root's own name
// is not tested, and of several objects with the same name only the first is reachable.
Object* findNamed(Transform& root, const std::string& name) {
    for (Transform* child : root.children()) {
        if (child->object().name() == name) return &child->object();
        if (Object* found = findNamed(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

// An empty handle is ignored, so a late count update needs no check by the caller.
void setRewardText(const Ref<Object>& view, const std::string& value) {
    Object* v = view.get();
    if (!v) return;
    if (Object* words = findNamed(v->transform(), "Reward Count Text"))
        if (auto* label = words->getComponent<UiText>()) label->text = value;
    // The icon follows from the wording: text that starts with "Reward in" shows the timer,
    // anything else the check mark. Rewording the countdown without changing this prefix would
    // show the check mark too early.
    if (Object* glyph = findNamed(v->transform(), "Reward Icon"))
        if (auto* label = glyph->getComponent<UiText>())
            label->text = ui::utf8(value.rfind("Reward in", 0) == 0 ? ui::icons::timer : ui::icons::check);
}

// In both axes 0 is left or bottom, 0.5 the middle and 1 right or top.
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
    // Reached only by a value outside the listed positions, which is then treated as top centre.
    return {0.5f, 1.0f};
}

Ref<Object> buildBannerFrame(Object& overlay, AdFormat format, AdSize size, AdPosition position) {
    // One pixel of the advert size becomes one canvas unit, and the zero offset sets the frame
    // flush with its edge or corner.
    Object& frame =
        ui::fixed(overlay.transform(), std::string("Advert ") + toString(format), anchorOf(position), {0, 0},
                  {static_cast<float>(size.width), static_cast<float>(size.height)});
    ui::panel(frame, UiTheme::panel, 6.0f);
    return frame;
}

void fillBanner(Object& frame, AdFormat format, const HouseCreative& creative) {
    // Clears the previous creative, so a refresh does not pile up on it. The frame's own panel is
    // a component of the frame and not a child, so it stays.
    for (Transform* child : frame.transform().children())
        child->object().scene().destroy(child->object());
    // The whole layout derives from this size, so the frame must carry a UiRect; there is no null
    // check.
    const vec2 size = frame.getComponent<UiRect>()->size();
    Object& area = ui::stretch(frame.transform(), "Creative");
    ui::panel(area, UiTheme::panelRaised, 6.0f).raycastTarget = false;
    if (format == AdFormat::Banner) {
        // Picture on the left, the words beside it, the call to action at the right.
        const vec2 pictureSize{size.y * 2.2f, size.y};
        Object& picture = ui::fixed(area.transform(), "Picture", {0, 0.5f}, {0, 0}, pictureSize);
        drawCreativePicture(picture, creative, pictureSize);
        // The words get what picture and button leave over. A 320 by 50 banner has a picture 110
        // wide, so the words start at 118 and are 320 - 118 - 70 - 12 = 120 wide. At that height a
        // frame of 200 or less would leave them no room.
        const float wordsX = pictureSize.x + 8.0f;
        const float ctaW = 70.0f;
        const float wordsW = size.x - wordsX - ctaW - 12.0f;
        text(area, "Headline", {0, 1}, {wordsX, -4}, {wordsW, size.y * 0.5f}, "The " + creative.car, 16.0f,
             UiTheme::text, TextAlign::Left, true);
        text(area, "Tagline", {0, 0}, {wordsX, 4}, {wordsW, size.y * 0.42f}, creative.track, 12.0f,
             UiTheme::textDim, TextAlign::Left, false);
        callToAction(area, "Play Now", {1, 0.5f}, {-6, 0}, {ctaW, size.y * 0.62f}, "PLAY");
        adBadge(area, {0, 1}, {3, -3}, 13.0f);
        return;
    }
    // Medium rectangle: picture above, words and call to action below.
    const vec2 pictureSize{size.x - 8.0f, size.y * 0.56f};
    Object& picture = ui::fixed(area.transform(), "Picture", {0.5f, 1}, {0, -4}, pictureSize);
    drawCreativePicture(picture, creative, pictureSize);
    // Offsets run down from the picture's lower edge. In a 300 by 250 frame the picture is 140
    // high, the headline spans 150 to 178 from the top, the tagline 178 to 200, and the button
    // starts at 202. A lower frame would make tagline and button overlap.
    text(area, "Headline", {0, 1}, {12, -pictureSize.y - 10}, {size.x - 24, 28}, "The " + creative.car, 22.0f,
         UiTheme::text, TextAlign::Left, true);
    text(area, "Tagline", {0, 1}, {12, -pictureSize.y - 38}, {size.x - 24, 22},
         "Race it at " + creative.track, 15.0f, UiTheme::textDim, TextAlign::Left, false);
    callToAction(area, "Play Now", {0.5f, 0}, {0, 10}, {size.x - 24, 38}, "PLAY NOW");
    adBadge(area, {0, 1}, {8, -8}, 18.0f);
}

Ref<Object> buildConsentForm(Object& overlay, std::function<void(bool)> onAnswer) {
    // The dimmed panel covers the whole overlay, and there is no close button: the form offers
    // only its two answers. Taking it down afterwards is left to the owner of the callback.
    Object& dim = ui::stretch(overlay.transform(), "Consent Form");
    ui::panel(dim, {0, 0, 0, 0.66f});
    Object& card = ui::fixed(dim.transform(), "Consent Card", {0.5f, 0.5f}, {0, 0}, {660, 430});
    ui::panel(card, kCard, UiTheme::cornerRadius);
    // Measured from the bottom, 426 + 4 meets the card's height of 430, so the strip lies along
    // the top edge. It must move if the card's height changes.
    rect(card, "Consent Accent", 0, 426, 660, 4, UiTheme::accent, 2.0f);
    Object& badge = ui::fixed(card.transform(), "Consent Icon Badge", {0.5f, 1}, {0, -30}, {72, 72});
    ui::panel(badge, withAlpha(UiTheme::accent, 0.16f), 36.0f).raycastTarget = false;
    Object& glyph = ui::stretch(badge.transform(), "Consent Icon");
    ui::icon(glyph, ui::icons::shield, 42.0f, UiTheme::accent);
    text(card, "Consent Heading", {0.5f, 1}, {0, -114}, {600, 44}, "Your privacy", 32.0f, UiTheme::text,
         TextAlign::Centre, true);
    text(card, "Consent Text", {0.5f, 1}, {0, -164}, {580, 110},
         "Korvath Racing shows adverts for its own cars and tracks. Accept to let them use what you play "
         "to choose what to show, or decline to see adverts chosen without it.",
         21.0f, UiTheme::textDim, TextAlign::Centre, false);
    text(card, "Consent Small Print", {0.5f, 0}, {0, 108}, {580, 26},
         "The game plays the same either way. Your answer is kept on this device.", 16.0f, UiTheme::textDim,
         TextAlign::Centre, false);
    // Both buttons need the one callback, so it is moved into shared ownership. Their listeners
    // then call the same object, with any state it holds, and it lives as long as either listener.
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(onAnswer));
    ui::button(card.transform(), "Consent Decline", "Decline", {0.5f, 0}, {-150, 34}, {270, 60},
               UiTheme::panel)
        .onClick.addListener([answer] { (*answer)(false); });
    Button& accept = ui::button(card.transform(), "Consent Accept", "Accept", {0.5f, 0}, {150, 34}, {270, 60},
                                UiTheme::accent);
    accept.onClick.addListener([answer] { (*answer)(true); });
    // Dark letters stand out on the accent colour. The label is searched for among the button's
    // children and the step is skipped if none is found.
    if (auto* label = accept.object().getComponentInChildren<UiText>()) label->colour = Colour::hex(0x15161A);
    return dim;
}

Ref<Object> buildInspector(Object& overlay, std::function<void()> onClose) {
    Object& dim = ui::stretch(overlay.transform(), "Ad Inspector");
    ui::panel(dim, {0, 0, 0, 0.55f});
    Object& card = ui::fixed(dim.transform(), "Inspector Card", {0.5f, 0.5f}, {0, 0}, {640, 440});
    ui::panel(card, kCard, UiTheme::cornerRadius);
    Object& glyph = ui::fixed(card.transform(), "Inspector Icon", {0, 1}, {24, -26}, {40, 44});
    ui::icon(glyph, ui::icons::bug, 32.0f, UiTheme::accent);
    text(card, "Inspector Heading", {0, 1}, {72, -26}, {440, 44}, "Ad inspector", 30.0f, UiTheme::text,
         TextAlign::Left, true);
    text(card, "Inspector Subheading", {0, 1}, {72, -66}, {480, 26},
         "House adverts: the state of each format", 17.0f, UiTheme::textDim, TextAlign::Left, false);
    rect(card, "Inspector Rule", 24, 440 - 104, 592, 1, withAlpha(UiTheme::textDim, 0.4f));
    for (const char* column : {"Inspector Names", "Inspector States"}) {
        // "Inspector " is ten characters long, so index 10 is the first letter of the second word,
        // N or S. Renaming the columns must keep that, and setInspectorText looks up the same
        // names.
        const bool names = column[10] == 'N';
        Object& lines = ui::fixed(card.transform(), column, {0, 1}, {names ? 28.0f : 300.0f, -120},
                                  {names ? 260.0f : 320.0f, 300});
        UiText& body =
            ui::label(lines, "", 22.0f, names ? UiTheme::text : UiTheme::textDim, TextAlign::Left, names);
        // Both columns share font size, alignment and spacing, and neither wraps. A wrapped line
        // in one would push its rows out of step with the other.
        body.verticalAlign = TextVerticalAlign::Top;
        body.lineSpacing = 1.45f;
        body.wrap = false;
    }
    ui::iconButton(card.transform(), "Inspector Close", ui::icons::close, {1, 1}, {-16, -16},
                   UiTheme::touchTarget, UiTheme::panel)
        .onClick.addListener(std::move(onClose));
    return dim;
}

void setInspectorText(Object& inspector, const std::string& value) {
    // One line a format, its name and its state parted by a tab.
    std::string names, states;
    // Each input line adds exactly one line to both columns, so the rows stay level.
    // "Banner\tready" gives "Banner" and "ready"; a line without a tab goes whole into the names
    // and leaves an empty state.
    std::size_t at = 0;
    while (at < value.size()) {
        std::size_t end = value.find('\n', at);
        // The last line may lack its newline. If it has one, no extra empty row follows, because
        // the position then equals the size and the loop ends.
        if (end == std::string::npos) end = value.size();
        const std::string line = value.substr(at, end - at);
        const std::size_t tab = line.find('\t');
        names += line.substr(0, tab) + "\n";
        states += (tab == std::string::npos ? std::string() : line.substr(tab + 1)) + "\n";
        at = end + 1;
    }
    if (Object* o = findNamed(inspector.transform(), "Inspector Names"))
        if (auto* label = o->getComponent<UiText>()) label->text = names;
    if (Object* o = findNamed(inspector.transform(), "Inspector States"))
        if (auto* label = o->getComponent<UiText>()) label->text = states;
}

}  // namespace platform
