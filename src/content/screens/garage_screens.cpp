/*
 * Builds the garage's whole user interface once, as a tree of objects under one canvas, and hands
 * back a GarageScreens full of pointers into that tree. Each build function takes a parent
 * transform, creates its part and stores in the struct whatever must be reached later: buttons,
 * labels, and panels to show or hide. No click handlers are attached here and no game state is
 * read, so the holder of the struct wires up behaviour and switches between screens through
 * setActive. The order of the build calls matters, because objects created later under the same
 * parent are drawn over earlier ones.
 */
#include "content/screens/garage_screens.h"

#include "content/screens/screen_widgets.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_theme.h"
#include "platform/ui_build.h"

#include <fmt/format.h>

namespace content::screens {

using namespace engine;
namespace ui = platform::ui;

namespace {

// Sets the bar's height, the strip that belowTopBar leaves free and the offset passed to the frame
// rate counter, so all three move together when it changes.
constexpr float kTopBar = 76.0f;  // canvas units
constexpr float kButton = 56.0f;  // comfortably above the 48-unit touch target
// The alpha of 0.45 lets what is drawn behind the canvas show through the shade.
const Colour kShade{0.02f, 0.03f, 0.05f, 0.45f};
// Also the colour of the coin icon and of the price labels, so changing it affects more than the
// gold medal.
const Colour kGold{0.96f, 0.76f, 0.19f, 1.0f};
const Colour kSilver{0.79f, 0.81f, 0.85f, 1.0f};
const Colour kBronze{0.76f, 0.49f, 0.24f, 1.0f};

/// A region of the screen between the top bar and the bottom edge.
Object& belowTopBar(Transform& parent, const std::string& name) {
    Object& o = ui::stretch(parent, name);
    auto* r = o.getComponent<UiRect>();
    // The rectangle is stretched to its parent, so sizeDelta is a difference from the parent's
    // size. On a 720-unit-high parent this leaves 644 units; moving the centre down by half the
    // bar, 38 units, puts the whole gap at the top and keeps the lower edge at the bottom.
    r->sizeDelta = vec2(0.0f, -kTopBar);
    r->anchoredPosition = vec2(0.0f, -kTopBar * 0.5f);
    return o;
}

// Lays out the right-hand controls from the right edge inwards, each placed by its own right edge.
// The offsets are hand-computed with a gap of 12: the exit button covers 16 to 72 units from the
// edge, settings starts at 84, free coins at 152 and the coin pill at 364. Widening one means
// moving those to its left.
void buildTopBar(Transform& root, GarageScreens& s) {
    Object& bar = ui::stretch(root, "Top Bar", {0.0f, 1.0f}, {1.0f, 1.0f});
    bar.getComponent<UiRect>()->sizeDelta = vec2(0.0f, kTopBar);
    bar.getComponent<UiRect>()->anchoredPosition = vec2(0.0f, -kTopBar * 0.5f);
    ui::panel(bar, UiTheme::panel);
    UiText& title = text(bar.transform(), "Garage Title", "<color=#FF8C1A>KORVATH</color> GARAGE",
                         {0.0f, 0.5f}, {24.0f, 0.0f}, {320.0f, 48.0f}, 30.0f, UiTheme::text, true);
    title.align = TextAlign::Left;
    s.exitButton = &button(bar.transform(), "Exit Button", icon::Power, "", {1.0f, 0.5f}, {-16.0f, 0.0f},
                           {kButton, kButton}, UiTheme::panelRaised);
    s.settingsButton = &button(bar.transform(), "Settings Button", icon::Settings, "", {1.0f, 0.5f},
                               {-84.0f, 0.0f}, {kButton, kButton}, UiTheme::panelRaised);
    s.freeCoins = &button(bar.transform(), "Free Coins", icon::Video, "+1000", {1.0f, 0.5f}, {-152.0f, 0.0f},
                          {200.0f, kButton}, UiTheme::accent);
    Object& pill = card(bar.transform(), "Coins", {1.0f, 0.5f}, {-364.0f, 0.0f}, {200.0f, kButton},
                        UiTheme::panelRaised);
    UiText& coinIcon = text(pill.transform(), "Coins Icon", icon::Coin, {0.0f, 0.5f}, {10.0f, 0.0f},
                            {40.0f, 40.0f}, 30.0f, kGold);
    (void)coinIcon;
    // Starts as "0"; the label is kept in the struct so that the balance can be written into it
    // later.
    s.coins = &text(pill.transform(), "Coins Label", "0", {1.0f, 0.5f}, {-14.0f, 0.0f}, {140.0f, 40.0f},
                    26.0f, UiTheme::text, true);
    s.coins->align = TextAlign::Right;
}

// Builds the card for level n and fills s.cards[n]. It reads s.none for the medal, so the medal
// sprites must be set before this runs. The index goes into the name of the card and its children,
// which keeps names distinct between cards.
void buildLevelCard(Transform& grid, int n, const LevelCardData& data, int price, GarageScreens& s) {
    constexpr vec2 kCard{212.0f, 240.0f};
    // Four cards to a row, placed around the grid's centre at a pitch of 228 by 256 units. Columns
    // fall at x = -342, -114, 114 and 342, and the first two rows at y = 128 and -128. Card 5 is
    // column 1, row 1, so it sits at (-114, -128). The 0.5 centres exactly two rows; a third would
    // need a different offset.
    const int column = n % 4, row = n / 4;
    const vec2 at((static_cast<float>(column) - 1.5f) * (kCard.x + 16.0f),
                  (0.5f - static_cast<float>(row)) * (kCard.y + 16.0f));
    const std::string name = fmt::format("Level Card {}", n);
    Object& c = card(grid, name, {0.5f, 0.5f}, at, kCard, UiTheme::panel);
    LevelCard& out = s.cards[static_cast<std::size_t>(n)];
    // The button sits on the card object itself, so the whole card is the tap area.
    out.button = &c.addComponent<Button>();
    UiText& title = text(c.transform(), name + " Title", data.title, {0.5f, 1.0f}, {0.0f, -12.0f},
                         {kCard.x - 16.0f, 30.0f}, 17.0f, UiTheme::text, true);
    (void)title;
    Object& map = ui::fixed(c.transform(), name + " Outline", {0.5f, 0.5f}, {0.0f, 14.0f}, {180.0f, 128.0f});
    auto& outline = map.addComponent<TrackOutline>();
    outline.points = data.outline;
    outline.width = 5.0f;
    outline.colour = UiTheme::accent;
    // A level without outline points still gets its card, button and price, with a notice in place
    // of the map.
    if (data.outline.empty())
        text(map.transform(), name + " Soon", "Track coming soon", {0.5f, 0.0f}, {0.0f, -4.0f},
             {180.0f, 26.0f}, 17.0f, UiTheme::textDim);
    Object& medal = ui::fixed(c.transform(), name + " Medal", {0.0f, 0.0f}, {12.0f, 12.0f}, {48.0f, 48.0f});
    out.medal = &medal.addComponent<UiImage>();
    out.medal->sprite = s.none;
    // Keeps the medal out of hit tests, so a tap on it reaches the card's button.
    out.medal->raycastTarget = false;
    out.price = &text(c.transform(), name + " Price", fmt::format("Price : {}", price), {1.0f, 0.0f},
                      {-12.0f, 20.0f}, {136.0f, 32.0f}, 19.0f, kGold, true);
    out.price->align = TextAlign::Right;
    Object& lock = card(c.transform(), name + " Lock", {0.5f, 0.5f}, {0.0f, 14.0f}, {72.0f, 72.0f},
                        Colour(0.0f, 0.0f, 0.0f, 0.7f));
    // Half of the 72-unit side, which turns the square into a disc. It is created after the
    // outline and at the same centre, so it covers the middle of the map.
    lock.getComponent<UiImage>()->cornerRadius = 36.0f;
    lock.getComponent<UiImage>()->raycastTarget = false;
    text(lock.transform(), name + " Lock Icon", icon::Lock, {0.5f, 0.5f}, {0.0f, 0.0f}, {56.0f, 56.0f}, 40.0f,
         UiTheme::text);
    // The lock is left showing; whoever holds the struct hides it for an unlocked level.
    out.lock = &lock;
}

void buildLevelList(Transform& root, const std::array<LevelCardData, kGarageLevels>& levels,
                    const std::array<int, kGarageLevels>& prices, GarageScreens& s) {
    // Unlike the car browser and the dialogs, this screen is not switched off after building, so
    // the garage opens on it.
    Object& list = belowTopBar(root, "Level List");
    s.levelList = &list;
    text(list.transform(), "Level List Heading", "Choose a track", {0.5f, 1.0f}, {0.0f, -6.0f},
         {600.0f, 36.0f}, 26.0f, UiTheme::text, true);
    Object& grid = ui::stretch(list.transform(), "Level Grid");
    // Shrinking by 140 and shifting up by 22 leaves 48 units above the grid and 92 below. The
    // heading needs 42 (6 plus 36) and the bottom row 78 (22 plus 56), so both stay clear of the
    // grid's area.
    grid.getComponent<UiRect>()->sizeDelta = vec2(0.0f, -140.0f);
    grid.getComponent<UiRect>()->anchoredPosition = vec2(0.0f, 22.0f);
    for (int n = 0; n < kGarageLevels; ++n)
        buildLevelCard(grid.transform(), n, levels[static_cast<std::size_t>(n)],
                       prices[static_cast<std::size_t>(n)], s);

    // The row spans x = -300 to 0 from the centre and the off-road button 40 to 300, so the two
    // together are centred. The dropdown fills the right 220 units of the row; the label starts 44
    // units outside the row's left edge and ends 14 short of the dropdown.
    Object& difficulty =
        ui::fixed(list.transform(), "Difficulty Row", {0.5f, 0.0f}, {-150.0f, 22.0f}, {300.0f, kButton});
    s.difficulty = &dropdown(difficulty.transform(), "Difficulty", {"Easy", "Normal", "Hard"}, {0.5f, 0.5f},
                             {40.0f, 0.0f}, {220.0f, kButton});
    UiText& label = text(difficulty.transform(), "Difficulty Label", "Difficulty", {0.0f, 0.5f},
                         {-44.0f, 0.0f}, {110.0f, 40.0f}, 20.0f, UiTheme::textDim);
    label.align = TextAlign::Right;
    s.offroad = &button(list.transform(), "Off-road", icon::Terrain, "Off-road run", {0.5f, 0.0f},
                        {170.0f, 22.0f}, {260.0f, kButton}, UiTheme::panelRaised);
}

/// A modal with a message and two buttons; returns the shade.
Object& confirm(Transform& root, const std::string& name, const std::string& heading,
                const std::string& message, const std::string& yes, const std::string& no,
                UiText** messageOut, Button** yesOut, Button** noOut) {
    // Filled in by modal with the card that holds the content. The children go on the card, while
    // the returned shade is what must be switched on or off to show or hide the whole dialog.
    Object* c = nullptr;
    Object& shade = modal(root, name, {560.0f, 260.0f}, heading, &c);
    UiText& m = text(c->transform(), name + " Text", message, {0.5f, 0.5f}, {0.0f, 16.0f}, {500.0f, 60.0f},
                     22.0f, UiTheme::textDim);
    m.wrap = true;
    // Only messageOut may be null, for dialogs whose text stays fixed; yesOut and noOut are
    // written without a check.
    if (messageOut) *messageOut = &m;
    *noOut = &button(c->transform(), name + " No", "", no, {0.5f, 0.0f}, {-130.0f, 28.0f}, {220.0f, kButton},
                     UiTheme::panelRaised);
    *yesOut = &button(c->transform(), name + " Yes", "", yes, {0.5f, 0.0f}, {130.0f, 28.0f},
                      {220.0f, kButton}, UiTheme::accent);
    shade.setActive(false);
    return shade;
}

// Builds the screen for choosing and buying a car. The name and price labels start empty and must
// be filled before it is shown. Neighbouring buttons in the bottom corners keep a gap of 12: Race
// covers 24 to 264 units from the right edge, so Buy starts at 276.
void buildCarBrowser(Transform& root, GarageScreens& s) {
    Object& browser = belowTopBar(root, "Car Browser");
    s.carBrowser = &browser;
    Transform& b = browser.transform();
    s.carName =
        &text(b, "Car Name", "", {0.5f, 1.0f}, {0.0f, -14.0f}, {520.0f, 44.0f}, 30.0f, UiTheme::text, true);
    s.prevCar = &button(b, "Previous Car", icon::Left, "", {0.0f, 0.5f}, {24.0f, 0.0f}, {72.0f, 72.0f},
                        UiTheme::panel);
    s.nextCar =
        &button(b, "Next Car", icon::Right, "", {1.0f, 0.5f}, {-24.0f, 0.0f}, {72.0f, 72.0f}, UiTheme::panel);
    s.customise = &button(b, "Customise", icon::Brush, "Customise", {1.0f, 1.0f}, {-24.0f, -14.0f},
                          {220.0f, kButton}, UiTheme::panelRaised);
    s.backToLevels = &button(b, "Back To Levels", icon::Back, "Tracks", {0.0f, 0.0f}, {24.0f, 24.0f},
                             {170.0f, 64.0f}, UiTheme::panelRaised);
    s.controls = &button(b, "Controls", icon::Gamepad, "", {0.0f, 0.0f}, {206.0f, 24.0f}, {64.0f, 64.0f},
                         UiTheme::panelRaised);
    s.race = &button(b, "Race", icon::Play, "Race", {1.0f, 0.0f}, {-24.0f, 24.0f}, {240.0f, 64.0f},
                     UiTheme::accent);
    s.buyCar = &button(b, "Buy Car", icon::Cart, "Buy", {1.0f, 0.0f}, {-276.0f, 24.0f}, {180.0f, 64.0f},
                       UiTheme::panelRaised);
    Object& price = card(b, "Car Price", {0.5f, 0.0f}, {0.0f, 100.0f}, {280.0f, kButton}, UiTheme::panel);
    s.pricePanel = &price;
    // Shifted 22 right of centre to leave room for the lock, which ends 8 units before the label
    // begins. The label keeps that shift even when the lock is hidden.
    s.priceText = &text(price.transform(), "Car Price Label", "", {0.5f, 0.5f}, {22.0f, 0.0f},
                        {200.0f, 40.0f}, 26.0f, kGold, true);
    s.lockIcon = &ui::fixed(price.transform(), "Car Lock", {0.0f, 0.5f}, {14.0f, 0.0f}, {40.0f, 40.0f});
    ui::label(*s.lockIcon, icon::Lock, 30.0f, UiTheme::text);
    browser.setActive(false);
}

/// One choice button of a row, with the accent ring and the tick that mark it as chosen.
void addChoice(ChoiceRow& out, Transform& parent, const std::string& name, const std::string& caption,
               vec2 anchor, vec2 position, vec2 size, Colour colour) {
    // The position shift depends on the anchor. For a 48-unit button anchored bottom left, the
    // ring is 54 wide and starts 3 units further left and down; for a centred anchor the shift is
    // zero, since the larger size alone grows it equally on both sides.
    constexpr float kRing = 3.0f;  // outline width, in canvas units
    // The ring is drawn first, so it shows as an outline round the button. It shares the
    // button's anchor and pivot, so it moves out from the pivot by the ring on each side.
    Object& ring = card(parent, name + " Ring", anchor, position + (anchor * 2.0f - 1.0f) * kRing,
                        size + 2.0f * kRing, UiTheme::accent);
    ring.getComponent<UiImage>()->raycastTarget = false;
    ring.setActive(false);
    // Rings, choices and ticks each gain one entry per call, so the same index refers to the same
    // choice in all three. ChoiceRow::mark relies on this.
    out.rings.push_back(&ring);
    Button& b = button(parent, name, "", caption, anchor, position, size, colour);
    out.choices.push_back(&b);
    // A child of the button, so it moves and hides with it. It is anchored to the top right corner
    // and pushed 5 units past it; the radius of 11 is half its size, which makes it round.
    Object& tick =
        ui::fixed(b.object().transform(), name + " Tick", {1.0f, 1.0f}, {5.0f, 5.0f}, {22.0f, 22.0f});
    ui::panel(tick, UiTheme::accent, 11.0f).raycastTarget = false;
    ui::label(tick, icon::Check, 17.0f, UiTheme::panel, TextAlign::Centre, true).raycastTarget = false;
    tick.setActive(false);
    out.ticks.push_back(&tick);
}

// Makes a titled row of count buttons. With swatches, each button takes its colour and has no
// caption, and the array must hold at least count colours; with null, the buttons are numbered
// from 1. Object names count from 0 either way, so the button captioned "1" in the rims row is
// "Rims 0". A count of zero gives a title alone.
ChoiceRow choiceRow(Transform& panel, const std::string& name, const std::string& title, float y, int count,
                    const Colour* swatches) {
    ChoiceRow out;
    Object& row = ui::fixed(panel, name + " Row", {0.5f, 1.0f}, {0.0f, y}, {412.0f, 74.0f});
    out.row = &row;
    UiText& label = text(row.transform(), name + " Title", title, {0.0f, 1.0f}, {0.0f, 0.0f}, {300.0f, 22.0f},
                         18.0f, UiTheme::textDim, true);
    label.align = TextAlign::Left;
    for (int i = 0; i < count; ++i) {
        const Colour colour = swatches ? swatches[i] : UiTheme::panelRaised;
        const std::string caption = swatches ? "" : fmt::format("{}", i + 1);
        const std::string choice = fmt::format("{} {}", name, i);
        // Buttons of 48 at a pitch of 52 leave a gap of 4, enough for the 3-unit ring. Eight fill
        // the row exactly (7 * 52 + 48 = 412); a ninth would run past its edge.
        addChoice(out, row.transform(), choice, caption, {0.0f, 0.0f}, {static_cast<float>(i) * 52.0f, 0.0f},
                  {48.0f, 48.0f}, colour);
    }
    return out;
}

void buildCustomise(Transform& root, GarageScreens& s, const std::vector<Colour>& paints,
                    const std::vector<Colour>& neons) {
    // Parented to the canvas root, not to the car browser, so hiding the browser does not hide
    // this panel.
    Object& panel =
        card(root, "Customise Panel", {1.0f, 0.5f}, {-16.0f, -34.0f}, {444.0f, 604.0f}, UiTheme::panel);
    s.customisePanel = &panel;
    Transform& p = panel.transform();
    UiText& heading = text(p, "Customise Heading", "Customise", {0.0f, 1.0f}, {16.0f, -14.0f},
                           {300.0f, 40.0f}, 26.0f, UiTheme::text, true);
    heading.align = TextAlign::Left;
    s.customiseClose = &button(p, "Customise Close", icon::Close, "", {1.0f, 1.0f}, {-10.0f, -8.0f},
                               {52.0f, 52.0f}, UiTheme::panelRaised);
    // Top of the first row, measured down from the panel's top. Later rows subtract 76 inside the
    // call, before the value is used, so the seven rows start at -66, -142, -218 and so on to
    // -522. The last ends at -596 in a panel 604 high, so another row needs a taller panel.
    float y = -66.0f;
    s.paints = choiceRow(p, "Paint", "PAINT", y, static_cast<int>(paints.size()), paints.data());
    s.neons = choiceRow(p, "Neon", "NEON", y -= 76.0f, static_cast<int>(neons.size()), neons.data());
    Object& ride = ui::fixed(p, "Ride Height Row", {0.5f, 1.0f}, {0.0f, y -= 76.0f}, {412.0f, 74.0f});
    s.rideRow = &ride;
    UiText& label = text(ride.transform(), "Ride Height Title", "RIDE HEIGHT", {0.0f, 1.0f}, {0.0f, 0.0f},
                         {300.0f, 22.0f}, 18.0f, UiTheme::textDim, true);
    label.align = TextAlign::Left;
    s.rideHeight =
        &slider(ride.transform(), "Ride Height", {0.0f, 0.0f}, {0.0f, 0.0f}, {412.0f, 48.0f}, -0.15f, 0.15f);
    // Part groups follow; a car without a group has its row hidden.
    s.rims = choiceRow(p, "Rims", "RIMS", y -= 76.0f, 4, nullptr);
    // The counts for rims, roofs, spoilers and skirts are fixed at build time, so a car offering
    // more parts in a group would need a larger count here.
    s.roofs = choiceRow(p, "Roof", "ROOF", y -= 76.0f, 3, nullptr);
    s.spoilers = choiceRow(p, "Spoiler", "SPOILER", y -= 76.0f, 4, nullptr);
    s.skirts = choiceRow(p, "Skirts", "SIDE SKIRTS", y -= 76.0f, 3, nullptr);
    panel.setActive(false);
}

void buildControlChooser(Transform& root, GarageScreens& s) {
    Object* c = nullptr;
    Object& shade = modal(root, "Control Chooser", {660.0f, 280.0f}, "Touch steering", &c);
    s.controlChooser = &shade;
    // The whole modal card stands in for the row, since this choice has no titled row of its own.
    s.controlChoices.row = c;
    // The order sets the indices that mark uses: 0 for arrows, 1 for joystick, 2 for tilt.
    // Subtracting 1 from the index centres the three at x = -200, 0 and 200.
    const std::array<const char*, 3> names{"Arrows", "Joystick", "Tilt"};
    for (int i = 0; i < 3; ++i) {
        const std::string name = names[static_cast<std::size_t>(i)];
        addChoice(s.controlChoices, c->transform(), "Control " + name, name, {0.5f, 0.5f},
                  {static_cast<float>(i - 1) * 200.0f, -20.0f}, {180.0f, 64.0f}, UiTheme::panelRaised);
    }
    s.controlClose = &button(c->transform(), "Control Close", icon::Close, "", {1.0f, 1.0f}, {-12.0f, -12.0f},
                             {52.0f, 52.0f}, UiTheme::panelRaised);
    shade.setActive(false);
}

void buildExitMenu(Transform& root, GarageScreens& s) {
    // Low on the screen: the medium-rectangle advert shows above it, at the top.
    Object& shade = ui::stretch(root, "Exit Menu");
    ui::panel(shade, Colour(0.0f, 0.0f, 0.0f, 0.55f));
    Object& c =
        card(shade.transform(), "Exit Card", {0.5f, 0.0f}, {0.0f, 60.0f}, {560.0f, 220.0f}, UiTheme::panel);
    text(c.transform(), "Exit Heading", "Leave Korvath Racing?", {0.5f, 1.0f}, {0.0f, -30.0f},
         {500.0f, 44.0f}, 28.0f, UiTheme::text, true);
    // The accent colour goes to staying here, whereas confirm gives it to the button that goes
    // ahead.
    s.exitNo = &button(c.transform(), "Exit No", "", "Stay", {0.5f, 0.0f}, {-130.0f, 30.0f},
                       {220.0f, kButton}, UiTheme::accent);
    s.exitYes = &button(c.transform(), "Exit Yes", icon::Power, "Quit", {0.5f, 0.0f}, {130.0f, 30.0f},
                        {220.0f, kButton}, UiTheme::panelRaised);
    s.exitMenu = &shade;
    shade.setActive(false);
}

}  // namespace

// Shows the ring and tick of one choice and hides those of the others, so no earlier selection has
// to be remembered. mark(2) lights the third choice; an index outside the row, such as -1, clears
// them all. Rings and ticks may be missing or null.
void ChoiceRow::mark(int chosen) const {
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const bool on = static_cast<int>(i) == chosen;
        if (i < rings.size() && rings[i]) rings[i]->setActive(on);
        if (i < ticks.size() && ticks[i]) ticks[i]->setActive(on);
    }
}

GarageScreens buildGarageScreens(Scene& scene, const std::array<LevelCardData, kGarageLevels>& levels,
                                 const std::array<int, kGarageLevels>& levelPrices) {
    // The struct gathers pointers to objects and components in the scene, none of them into the
    // struct itself, so returning it by value leaves them usable for as long as those objects
    // exist.
    GarageScreens s;
    // The sprites come before the screens because buildLevelCard puts s.none on each card's medal.
    s.gold = medalSprite(kGold, false);
    s.silver = medalSprite(kSilver, false);
    s.bronze = medalSprite(kBronze, false);
    s.none = medalSprite(UiTheme::textDim, true);

    Object& root = screenCanvas(scene, "Garage Canvas", 10);
    s.canvas = &root;
    Transform& r = root.transform();
    // Created first so that it lies beneath the other screens, and kept out of hit tests because
    // it covers the whole canvas.
    s.background = &ui::stretch(r, "Level Background");
    ui::panel(*s.background, kShade).raycastTarget = false;

    buildLevelList(r, levels, levelPrices, s);
    buildCarBrowser(r, s);
    // A colour's place in these lists is its index in the row's choices. Reordering them changes
    // which colour an index means, and more than eight would overflow the row.
    std::vector<Colour> paints, neons;
    for (const auto& c :
         {0xCC0D0Au, 0x0A33B2u, 0xF2F2F2u, 0x0D0D0Fu, 0xF2990Du, 0x1A8C40u, 0x8C8F99u, 0x731A99u})
        paints.push_back(Colour::hex(c));
    for (const auto& c : {0x1A99FFu, 0xFF1A99u, 0x33FF4Du, 0xFF800Du, 0x9933FFu, 0xFFFFFFu})
        neons.push_back(Colour::hex(c));
    buildCustomise(r, s, paints, neons);
    buildTopBar(r, s);

    // The message is left empty and its label returned, so the text can be set for the chosen
    // level before the dialog is shown. The other dialogs have fixed text and pass null.
    s.levelPurchase = &confirm(r, "Level Purchase", "Unlock track", "", "Unlock", "Cancel",
                               &s.levelPurchaseText, &s.levelBuy, &s.levelCancel);
    s.watchAdsOffer =
        &confirm(r, "Watch Ads Offer", "Not enough coins", "Watch a short video to earn 1000 coins.", "Watch",
                 "Close", nullptr, &s.watchAdsWatch, &s.watchAdsClose);
    s.carPurchase = &confirm(r, "Car Purchase", "Buy car", "Add this car to your garage?", "Buy", "Cancel",
                             nullptr, &s.carBuyConfirm, &s.carBuyCancel);
    s.notEnoughCoins = &confirm(r, "Not Enough Coins", "Not enough coins",
                                "Win races or watch a short video to earn 1000 coins.", "Watch", "Close",
                                nullptr, &s.notEnoughWatch, &s.notEnoughClose);
    s.settings = buildSettingsPanel(r);
    buildControlChooser(r, s);
    buildExitMenu(r, s);

    buildFrameRateCounter(root, r, kTopBar + 10.0f);

    // Built last so that, once switched on, it covers the screens, the top bar and the dialogs;
    // its alpha of 0.97 hides them almost completely.
    Object& loading = ui::stretch(r, "Loading");
    ui::panel(loading, Colour(0.02f, 0.03f, 0.05f, 0.97f));
    text(loading.transform(), "Loading Text", "Loading...", {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 50.0f},
         34.0f, UiTheme::text, true);
    loading.setActive(false);
    s.loading = &loading;
    return s;
}

}  // namespace content::screens
