/*
 * Builds the first scene in code: the long-lived services, the splash artwork, and the loading and
 * no-internet screens that the splash gate switches between. registerSplashScene stores a build
 * function, and when the world runs it, services are created first and visuals after them. The
 * gate is made last because it needs references to the finished panels, and the loading bar and
 * status line are then pointed back at it to read its progress. The no-internet panel is shared
 * with addConnectivityChecker, which adds it to game scenes without a gate.
 */
#include "content/screens/splash_scene.h"

#include "content/screens/splash_widgets.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_theme.h"
#include "platform/house_ad_views.h"
#include "platform/ui_build.h"
#include "services/ad_counter_manager.h"
#include "services/ads/ad_consent_controller.h"
#include "services/ads/ads_manager.h"
#include "services/ads/banner_view_controller.h"
#include "services/ads/full_screen_ad_controller.h"
#include "services/analytics_manager.h"
#include "services/connectivity_checker.h"
#include "services/device_quality_manager.h"
#include "services/info_popup.h"
#include "services/screenshot_taker.h"
#include "services/splash_menu_manager.h"

#include <cmath>

namespace Korvath {
namespace {

using namespace engine;
namespace ui = platform::ui;

// Makes a top-level canvas. A higher sortOrder draws in front: the splash uses 0, the connectivity
// panel 800, the advert countdown 900 and the info popup 950, so a popup stays readable over the
// rest.
Object& canvasRoot(Scene& scene, const std::string& name, int sortOrder) {
    Object& root = scene.createObject(name);
    root.addComponent<UiRect>();
    root.addComponent<Canvas>().sortOrder = sortOrder;
    return root;
}

// Works on its own copy, so the shared theme colours keep their alpha.
Colour withAlpha(Colour c, float a) {
    c.a = a;
    return c;
}

/// Cards over other screens are opaque, so nothing behind them competes with their words.
constexpr Colour kCard{0.13f, 0.14f, 0.17f, 1.0f};

/// A round badge with one icon, for the head of a card.
void iconBadge(Transform& parent, const std::string& name, char32_t glyph, vec2 position, float side) {
    // A corner radius of half the side turns the square into a circle: a side of 84 gets a radius
    // of 42 and a glyph of about 49 units.
    Object& badge = ui::fixed(parent, name, {0.5f, 1}, position, {side, side});
    ui::panel(badge, withAlpha(UiTheme::accent, 0.16f), side * 0.5f).raycastTarget = false;
    Object& icon = ui::stretch(badge.transform(), name + " Glyph");
    ui::icon(icon, glyph, side * 0.58f, UiTheme::accent);
}

/// A full-screen dimmed panel with a card: the no-connection icon, a heading, a message and a
/// status line whose refresh icon turns while the game keeps trying.
Object& noInternetPanel(Transform& parent, ConnectionStatus*& status) {
    // Returns the panel still active, so both callers hide it themselves. The status component
    // comes back through the reference parameter because its gate does not exist yet at this
    // point.
    Object& panel = ui::stretch(parent, "No Internet Panel");
    ui::panel(panel, {0.0f, 0.0f, 0.0f, 0.72f});
    Object& card = ui::fixed(panel.transform(), "No Internet Card", {0.5f, 0.5f}, {0, 0}, {600, 360});
    ui::panel(card, kCard, UiTheme::cornerRadius);
    iconBadge(card.transform(), "No Internet Icon", ui::icons::wifiOff, {0, -30}, 84);
    Object& heading = ui::fixed(card.transform(), "No Internet Heading", {0.5f, 1}, {0, -128}, {540, 44});
    ui::label(heading, "No internet connection", 32.0f, UiTheme::text, TextAlign::Centre, true);
    Object& text = ui::fixed(card.transform(), "No Internet Text", {0.5f, 1}, {0, -178}, {520, 64});
    ui::label(text, "Korvath Racing needs a connection to start. Check your Wi-Fi or mobile data.", 21.0f,
              UiTheme::textDim, TextAlign::Centre);
    Object& line = ui::fixed(card.transform(), "No Internet Status", {0.5f, 0}, {0, 30}, {440, 48});
    // A radius of 24 on a height of 48 gives the status line fully rounded ends.
    ui::panel(line, UiTheme::panel, 24.0f).raycastTarget = false;
    Object& spinner = ui::fixed(line.transform(), "No Internet Spinner", {0, 0.5f}, {14, 0}, {32, 32});
    UiText& spinnerIcon = ui::icon(spinner, ui::icons::refresh, 28.0f, UiTheme::accent);
    Object& words = ui::fixed(line.transform(), "No Internet Status Text", {0, 0.5f}, {56, 0}, {370, 40});
    UiText& label = ui::label(words, "Checking your connection", 20.0f, UiTheme::text, TextAlign::Left);
    status = &panel.addComponent<ConnectionStatus>();
    // The gate is left empty here. buildSplash fills it in, while a game scene leaves it so, and
    // ConnectionStatus then shows a fixed sentence in place of a countdown.
    status->label = label;
    status->spinner = spinnerIcon;
    return panel;
}

void buildServices(Scene& scene, const SplashSceneOptions& options) {
    // Analytics comes first: the pacing service copies two of its switches when it is created.
    auto& analytics = scene.createObject("Analytics Manager").addComponent<AnalyticsManager>();
    analytics._gameData.timerValue = 240.0f;  // seldom interrupts a race

    // The canvas root stays active and its stretched child is what gets shown and hidden. The root
    // is the object made persistent, which carries the overlay along into later scenes.
    Object& overlayRoot = canvasRoot(scene, "Ad Counter Canvas", 900);
    Object& overlay = ui::stretch(overlayRoot.transform(), "Ad Counter Overlay");
    ui::panel(overlay, {0.0f, 0.0f, 0.0f, 0.8f});
    Object& countCard = ui::fixed(overlay.transform(), "Ad Counter Card", {0.5f, 0.5f}, {0, 0}, {560, 300});
    ui::panel(countCard, kCard, UiTheme::cornerRadius).raycastTarget = false;
    iconBadge(countCard.transform(), "Ad Counter Icon", ui::icons::video, {0, -28}, 84);
    Object& label = ui::fixed(countCard.transform(), "Ad Counter Text", {0.5f, 0}, {0, 104}, {520, 60});
    auto& counterText = ui::label(label, "SHOWING AD : 3", 44.0f, UiTheme::text, TextAlign::Centre, true);
    Object& note = ui::fixed(countCard.transform(), "Ad Counter Note", {0.5f, 0}, {0, 64}, {520, 32});
    ui::label(note, "A short advert keeps Korvath Racing free", 20.0f, UiTheme::textDim, TextAlign::Centre);
    Object& track = ui::fixed(countCard.transform(), "Ad Counter Track", {0.5f, 0}, {0, 30}, {440, 8});
    ui::panel(track, Colour{1, 1, 1, 0.1f}, 4.0f).raycastTarget = false;
    Object& fill = ui::stretch(track.transform(), "Ad Counter Fill");
    ui::panel(fill, UiTheme::accent, 4.0f).raycastTarget = false;
    // Shrinks the fill by moving its right anchor. The fill is stretched across the whole track
    // here, so the bar starts full.
    overlay.addComponent<CountdownBar>().fill = fill.getComponent<UiRect>();
    auto& counter = overlay.addComponent<AD_Counter>();
    counter.CounterText = counterText;
    // Hidden until an advert is due. Showing it enables CountdownBar again, which restarts the bar
    // from full.
    overlay.setActive(false);
    scene.makePersistent(overlayRoot);
    auto& pacing = scene.createObject("Ad Counter Manager").addComponent<AdCounterManager>();
    pacing.ViewAdMenuWithCounter = overlay;

    Object& adsObject = scene.createObject("Ads Manager");
    // The advert controllers share one object with their manager, which reaches them through the
    // fields set here. A new controller needs both steps, the component and the field.
    auto& ads = adsObject.addComponent<AdsManager>();
    ads._appOpenAdController = adsObject.addComponent<Quenmar::Ads::AppOpenAdController>();
    auto& banner = adsObject.addComponent<Quenmar::Ads::BannerViewController>();
    banner.adPosition = platform::AdPosition::Top;
    ads._bannerViewController = banner;
    ads._interstitialViewController = adsObject.addComponent<Quenmar::Ads::InterstitialAdController>();
    auto& mrec = adsObject.addComponent<Quenmar::Ads::MRECViewController>();
    // Kept away from the banner, which is placed at the top.
    mrec.adPosition = platform::AdPosition::BottomLeft;
    ads._mrecViewController = mrec;
    ads._rewardedViewController = adsObject.addComponent<Quenmar::Ads::RewardedAdController>();
    ads._rewardedInterstitialViewController =
        adsObject.addComponent<Quenmar::Ads::RewardedInterstitialAdController>();
    auto& consent = adsObject.addComponent<Quenmar::Ads::AdConsentController>();
    // Set while the scene is being built, from the options given at registration.
    consent.DebugGeography = options.debugGeography;
    ads._consentController = consent;

    Object& popupRoot = canvasRoot(scene, "Info Popup Canvas", 950);
    Object& panel = ui::stretch(popupRoot.transform(), "Info Popup");
    ui::panel(panel, {0.0f, 0.0f, 0.0f, 0.6f});
    Object& card = ui::fixed(panel.transform(), "Info Card", {0.5f, 0.5f}, {0, 0}, {620, 350});
    ui::panel(card, kCard, UiTheme::cornerRadius);
    iconBadge(card.transform(), "Info Icon", ui::icons::info, {0, -28}, 72);
    Object& heading = ui::fixed(card.transform(), "Info Heading", {0.5f, 1}, {0, -112}, {560, 48});
    // The heading and body start empty. InfoPopup gets references to both labels below, so one
    // card can serve different messages.
    auto& headingText = ui::label(heading, "", 34.0f, UiTheme::text, TextAlign::Centre, true);
    Object& body = ui::fixed(card.transform(), "Info Text", {0.5f, 1}, {0, -166}, {540, 74});
    auto& infoText = ui::label(body, "", 23.0f, UiTheme::textDim, TextAlign::Centre);
    auto& close =
        ui::button(card.transform(), "Popup Close", "OK", {0.5f, 0}, {0, 34}, {240, 60}, UiTheme::accent);
    // The button creates its own caption, so it has to be looked up among the children, and a
    // button without one is tolerated. The dark colour keeps the word legible on the accent fill.
    if (auto* caption = close.object().getComponentInChildren<UiText>())
        caption->colour = Colour::hex(0x15161A);
    panel.setActive(false);
    scene.makePersistent(popupRoot);
    auto& popup = scene.createObject("Info Popup Manager").addComponent<InfoPopup>();
    popup.infoPopup = panel;
    popup.headingText = headingText;
    popup.infoText = infoText;
    popup.closeButton = close;
}

// Services come before the visuals, and the gate comes after everything it refers to. Keep that
// order when adding parts.
void buildSplash(Scene& scene, const SplashSceneOptions& options) {
    buildServices(scene, options);
    scene.createObject("Device Quality").addComponent<DeviceQualityManager>();
    // The key works for the whole run: in the garage and every race as well as here.
    Object& screenshots = scene.createObject("Screenshot Taker");
    screenshots.addComponent<ScreenshotTaker>();
    scene.makePersistent(screenshots);

    Object& root = canvasRoot(scene, "Splash Canvas", 0);
    Object& background = ui::stretch(root.transform(), "Splash Background");
    ui::panel(background, Colour::hex(0x0B0D12));
    // The floor brightens towards the viewer in soft steps.
    for (int i = 0; i < 6; ++i) {
        // The bands all start at the bottom edge and reach 0.5, 0.43 and so on down to 0.15 of the
        // height. They overlap, so the lowest strip lies under six layers of 1.2% white and the
        // highest under one.
        const float top = 0.5f - 0.07f * static_cast<float>(i);
        Object& band = ui::stretch(root.transform(), "Splash Floor", {0, 0}, {1, top});
        ui::panel(band, Colour{1, 1, 1, 0.012f}).raycastTarget = false;
    }
    // Speed streaks drift past at the car's height, a few in the accent.
    auto& backdrop = root.addComponent<SplashBackdrop>();
    // The loop count is also the size of the backdrop's array, so the index below stays in range.
    for (int i = 0; i < SplashBackdrop::kStreaks; ++i) {
        // Multiplying by the index and taking the remainder scatters the streaks without a random
        // source, so the layout is the same on every run. Streak 4, for example, starts at x =
        // 1324 mod 1200 = 124.
        const float f = static_cast<float>(i);
        const float y = 226.0f + std::fmod(f * 53.0f, 130.0f);
        const float w = 140.0f + std::fmod(f * 97.0f, 240.0f);
        // Every third streak, numbers 0, 3 and 6, takes the accent colour and is a little thicker.
        const Colour c = i % 3 == 0 ? withAlpha(UiTheme::accent, 0.4f) : Colour{1, 1, 1, 0.08f};
        Object& streak = ui::fixed(root.transform(), "Splash Streak", {0, 0},
                                   {std::fmod(f * 331.0f, 1200.0f), y}, {w, i % 3 == 0 ? 3.0f : 2.0f});
        ui::panel(streak, c, 1.5f).raycastTarget = false;
        // Speeds run from 260 to just under 530 units per second. Streak 2 gets 260 + 90 * 0.4 =
        // 296, since 3.4 mod 3 is 0.4.
        backdrop.streaks[static_cast<std::size_t>(i)] = {streak.getComponent<UiRect>(),
                                                         260.0f + 90.0f * std::fmod(f * 1.7f, 3.0f)};
    }

    Object& centre = ui::fixed(root.transform(), "Splash Centre", {0.5f, 0.5f}, {0, 0}, {900, 720});
    Object& title = ui::fixed(centre.transform(), "Splash Title", {0.5f, 0.5f}, {0, 150}, {900, 110});
    ui::label(title, "KORVATH", 104.0f, UiTheme::text, TextAlign::Centre, true);
    Object& subtitle = ui::fixed(centre.transform(), "Splash Subtitle", {0.5f, 0.5f}, {0, 72}, {400, 50});
    ui::label(subtitle, "R A C I N G", 34.0f, UiTheme::accent, TextAlign::Centre, true);
    // One short rule on either side of the subtitle. Each is 130 wide and centred 225 units out,
    // so it covers 160 to 290 from the middle.
    for (float side : {-1.0f, 1.0f}) {
        Object& rule =
            ui::fixed(centre.transform(), "Splash Rule", {0.5f, 0.5f}, {side * 225.0f, 72}, {130, 3});
        ui::panel(rule, UiTheme::accent, 1.5f).raycastTarget = false;
    }
    // The hero car, dark with its lamps lit, on the line of the road.
    platform::HouseCreative hero{"", "", Colour::hex(0x262A33), {}, {}, 0.7f, 0.34f};
    // Far wider than its 900-unit parent, so that the line runs on past the title block on both
    // sides. The car's box below spans y from -150 to 10, which puts its bottom edge on this line.
    Object& road = ui::fixed(centre.transform(), "Splash Road", {0.5f, 0.5f}, {0, -147}, {2400, 3});
    ui::panel(road, withAlpha(UiTheme::accent, 0.7f)).raycastTarget = false;
    Object& carArea = ui::fixed(centre.transform(), "Splash Car", {0.5f, 0.5f}, {0, -70}, {500, 160});
    platform::drawCarSide(carArea, hero, {0, 2}, 500);

    Object& loading = ui::stretch(root.transform(), "Loading Screen");
    Object& loadingBox = ui::fixed(loading.transform(), "Loading Box", {0.5f, 0}, {0, 70}, {520, 80});
    Object& message = ui::fixed(loadingBox.transform(), "Loading Message", {0, 1}, {0, 0}, {300, 36});
    auto& messageText = ui::label(message, "Loading.", 22.0f, UiTheme::textDim, TextAlign::Left);
    Object& progress = ui::fixed(loadingBox.transform(), "Loading Progress", {1, 1}, {0, 0}, {200, 36});
    auto& progressText = ui::label(progress, "0%", 26.0f, UiTheme::text, TextAlign::Right, true);
    Object& track = ui::fixed(loadingBox.transform(), "Loading Track", {0.5f, 0}, {0, 18}, {520, 10});
    ui::panel(track, Colour{1, 1, 1, 0.1f}, 5.0f).raycastTarget = false;
    // Both x anchors are 0, so the fill has no width at first. LoadingBar widens it by raising the
    // right anchor towards 1.
    Object& fill = ui::stretch(track.transform(), "Loading Fill", {0, 0}, {0, 1});
    ui::panel(fill, UiTheme::accent, 5.0f).raycastTarget = false;
    auto& bar = loading.addComponent<LoadingBar>();
    bar.fill = fill.getComponent<UiRect>();
    // Starts hidden, like the no-internet panel. The gate receives both and can show the one that
    // fits.
    loading.setActive(false);

    ConnectionStatus* status = nullptr;
    Object& panel = noInternetPanel(root.transform(), status);
    panel.setActive(false);

    auto& gate = scene.createObject("Splash Menu Manager").addComponent<SplashMenuManager>();
    gate.InternetPanel = panel;
    gate.loadingScreen = loading;
    gate.loadingProgressText = progressText;
    gate.loadingMessageText = messageText;
    gate.menuSceneName = options.frontEndScene;
    // These two links close the circle: the gate holds the panels, and the widgets on them read
    // the gate. They can be set only now that the gate exists.
    bar.gate = gate;
    status->gate = gate;
}

}  // namespace

// The options are copied into the lambda because the build runs later, after this call's own
// argument has gone. The scene has no prepare step, so the shared data handed to build goes
// unused.
void registerSplashScene(World& world, SplashSceneOptions options) {
    world.registerScene(kSplashSceneName,
                        {.prepare = {}, .build = [options](Scene& scene, std::shared_ptr<void>) {
                             buildSplash(scene, options);
                         }});
}

// The canvas is not made persistent, so each game scene that wants the poll has to call this
// itself.
void addConnectivityChecker(Scene& scene) {
    Object& root = canvasRoot(scene, "Connectivity Canvas", 800);
    ConnectionStatus* status = nullptr;
    Object& panel = noInternetPanel(root.transform(), status);
    panel.setActive(false);
    // The checker sits on the active root and not on the hidden panel it controls. The status
    // returned above needs no further set-up, as its empty gate selects the fixed wording.
    auto& checker = root.addComponent<ConnectivityChecker>();
    checker.InternetPanel = panel;
}

}  // namespace Korvath
