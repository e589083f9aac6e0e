#include "content/screens/splash_scene.h"

#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_theme.h"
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

namespace Korvath {
namespace {

using namespace engine;
namespace ui = platform::ui;

Object& canvasRoot(Scene& scene, const std::string& name, int sortOrder) {
    Object& root = scene.createObject(name);
    root.addComponent<UiRect>();
    root.addComponent<Canvas>().sortOrder = sortOrder;
    return root;
}

/// A full-screen dimmed panel with a card of a heading and a message.
Object& noInternetPanel(Transform& parent) {
    Object& panel = ui::stretch(parent, "No Internet Panel");
    ui::panel(panel, {0.0f, 0.0f, 0.0f, 0.7f});
    Object& card = ui::fixed(panel.transform(), "No Internet Card", {0.5f, 0.5f}, {0, 0}, {560, 240});
    ui::panel(card, UiTheme::panelRaised, UiTheme::cornerRadius);
    Object& heading = ui::fixed(card.transform(), "No Internet Heading", {0.5f, 1}, {0, -34}, {500, 48});
    ui::label(heading, "No internet connection", 32.0f, UiTheme::accent, TextAlign::Centre, true);
    Object& text = ui::fixed(card.transform(), "No Internet Text", {0.5f, 0.5f}, {0, -24}, {500, 110});
    ui::label(text, "Korvath Racing needs a connection to start. Check your network; we keep trying.", 22.0f,
              UiTheme::textDim, TextAlign::Centre);
    return panel;
}

void buildServices(Scene& scene, const SplashSceneOptions& options) {
    // Analytics comes first: the pacing service copies two of its switches when it is created.
    auto& analytics = scene.createObject("Analytics Manager").addComponent<AnalyticsManager>();
    analytics._gameData.timerValue = 240.0f;  // seldom interrupts a race

    Object& overlayRoot = canvasRoot(scene, "Ad Counter Canvas", 900);
    Object& overlay = ui::stretch(overlayRoot.transform(), "Ad Counter Overlay");
    ui::panel(overlay, {0.0f, 0.0f, 0.0f, 0.82f});
    Object& label = ui::fixed(overlay.transform(), "Ad Counter Text", {0.5f, 0.5f}, {0, 0}, {700, 90});
    auto& counterText = ui::label(label, "SHOWING AD : 3", 56.0f, UiTheme::text, TextAlign::Centre, true);
    auto& counter = overlay.addComponent<AD_Counter>();
    counter.CounterText = counterText;
    overlay.setActive(false);
    scene.makePersistent(overlayRoot);
    auto& pacing = scene.createObject("Ad Counter Manager").addComponent<AdCounterManager>();
    pacing.ViewAdMenuWithCounter = overlay;

    Object& adsObject = scene.createObject("Ads Manager");
    auto& ads = adsObject.addComponent<AdsManager>();
    ads._appOpenAdController = adsObject.addComponent<Quenmar::Ads::AppOpenAdController>();
    auto& banner = adsObject.addComponent<Quenmar::Ads::BannerViewController>();
    banner.adPosition = platform::AdPosition::Top;
    ads._bannerViewController = banner;
    ads._interstitialViewController = adsObject.addComponent<Quenmar::Ads::InterstitialAdController>();
    auto& mrec = adsObject.addComponent<Quenmar::Ads::MRECViewController>();
    mrec.adPosition = platform::AdPosition::BottomLeft;
    ads._mrecViewController = mrec;
    ads._rewardedViewController = adsObject.addComponent<Quenmar::Ads::RewardedAdController>();
    ads._rewardedInterstitialViewController =
        adsObject.addComponent<Quenmar::Ads::RewardedInterstitialAdController>();
    auto& consent = adsObject.addComponent<Quenmar::Ads::AdConsentController>();
    consent.DebugGeography = options.debugGeography;
    ads._consentController = consent;

    Object& popupRoot = canvasRoot(scene, "Info Popup Canvas", 950);
    Object& panel = ui::stretch(popupRoot.transform(), "Info Popup");
    ui::panel(panel, {0.0f, 0.0f, 0.0f, 0.6f});
    Object& card = ui::fixed(panel.transform(), "Info Card", {0.5f, 0.5f}, {0, 0}, {600, 280});
    ui::panel(card, UiTheme::panelRaised, UiTheme::cornerRadius);
    Object& heading = ui::fixed(card.transform(), "Info Heading", {0.5f, 1}, {0, -34}, {540, 50});
    auto& headingText = ui::label(heading, "", 34.0f, UiTheme::text, TextAlign::Centre, true);
    Object& body = ui::fixed(card.transform(), "Info Text", {0.5f, 0.5f}, {0, 0}, {540, 100});
    auto& infoText = ui::label(body, "", 24.0f, UiTheme::textDim, TextAlign::Centre);
    auto& close =
        ui::button(card.transform(), "Popup Close", "OK", {0.5f, 0}, {0, 44}, {200, 56}, UiTheme::accent);
    panel.setActive(false);
    scene.makePersistent(popupRoot);
    auto& popup = scene.createObject("Info Popup Manager").addComponent<InfoPopup>();
    popup.infoPopup = panel;
    popup.headingText = headingText;
    popup.infoText = infoText;
    popup.closeButton = close;
}

void buildSplash(Scene& scene, const SplashSceneOptions& options) {
    buildServices(scene, options);
    scene.createObject("Device Quality").addComponent<DeviceQualityManager>();
    scene.createObject("Screenshot Taker").addComponent<ScreenshotTaker>();

    Object& root = canvasRoot(scene, "Splash Canvas", 0);
    Object& background = ui::stretch(root.transform(), "Splash Background");
    ui::panel(background, Colour::hex(0x0B0D12));
    Object& stripe = ui::stretch(root.transform(), "Splash Stripe", {0.0f, 0.46f}, {1.0f, 0.47f});
    ui::panel(stripe, UiTheme::accent);
    Object& title = ui::fixed(root.transform(), "Splash Title", {0.5f, 0.5f}, {0, 90}, {900, 110});
    ui::label(title, "KORVATH RACING", 88.0f, UiTheme::text, TextAlign::Centre, true);

    Object& loading = ui::stretch(root.transform(), "Loading Screen");
    Object& progress = ui::fixed(loading.transform(), "Loading Progress", {0.5f, 0.5f}, {0, -80}, {400, 60});
    auto& progressText = ui::label(progress, "0%", 44.0f, UiTheme::accent, TextAlign::Centre, true);
    Object& message = ui::fixed(loading.transform(), "Loading Message", {0.5f, 0.5f}, {0, -130}, {400, 40});
    auto& messageText = ui::label(message, "Loading.", 24.0f, UiTheme::textDim, TextAlign::Centre);
    loading.setActive(false);

    Object& panel = noInternetPanel(root.transform());
    panel.setActive(false);

    auto& gate = scene.createObject("Splash Menu Manager").addComponent<SplashMenuManager>();
    gate.InternetPanel = panel;
    gate.loadingScreen = loading;
    gate.loadingProgressText = progressText;
    gate.loadingMessageText = messageText;
    gate.menuSceneName = options.frontEndScene;
}

}  // namespace

void registerSplashScene(World& world, SplashSceneOptions options) {
    world.registerScene(kSplashSceneName,
                        {.prepare = {}, .build = [options](Scene& scene, std::shared_ptr<void>) {
                             buildSplash(scene, options);
                         }});
}

void addConnectivityChecker(Scene& scene) {
    Object& root = canvasRoot(scene, "Connectivity Canvas", 800);
    Object& panel = noInternetPanel(root.transform());
    panel.setActive(false);
    auto& checker = root.addComponent<ConnectivityChecker>();
    checker.InternetPanel = panel;
}

}  // namespace Korvath
