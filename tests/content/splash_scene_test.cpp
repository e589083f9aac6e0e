/*
 * Boots the splash scene on an embedded services host and steps it frame by frame through consent,
 * advert loading, the change to the garage and a series of overlays. Boot holds the world and
 * everything the scene talks to, and one long test drives it. The test changes state through the
 * advert network or the service singletons, advances time with runUntil or single frames, then
 * asks visible whether a named widget is on screen. The steps share one world, so their order
 * matters: a full-screen advert is closed before the next one is opened.
 */
#include "content/screens/splash_scene.h"
#include "engine/core/log.h"
#include "engine/net/curl_transport.h"
#include "engine/net/http_client.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_folder.h"
#include "engine/ui/ui_system.h"
#include "platform/house_ad_network.h"
#include "platform/services_host.h"
#include "services/ad_counter_manager.h"
#include "services/ads/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/connectivity_checker.h"
#include "services/info_popup.h"
#include "support/source_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using platform::AdFormat;

/// The shipped first scene on the embedded services host, with the consent form's rules on.
struct Boot {
    Boot() : http(std::make_unique<engine::CurlTransport>()), prefs(folder.path()), ui(world) {
        engine::Log::setQuiet(true);
        world.screen() = {.width = 1280, .height = 720, .renderWidth = 1280, .renderHeight = 720};
        world.provide(&http);
        world.provide(&prefs);
        // Polling hangs on the input stage, so HTTP progress is tied to frames: a wait has to step
        // the world, as runUntil does, and not just sleep.
        world.addStageHook(engine::FrameStage::Input, [this] { http.poll(); });
        host = std::make_unique<platform::ServicesHost>(
            world, http,
            platform::ServicesHost::Options{
                .servicesUrl = std::nullopt,
                .remoteConfigFile = support::sourceDir() / "assets/remote_config.json",
                .dataFolder = folder.path()});
        // Set before the splash scene is loaded, so that its first requests already use these
        // timings.
        host->adverts().loadSeconds = 0.0;
        host->adverts().rewardSeconds = 0.5;
        // A bare scene under the name the test waits for. Its connectivity checker is the one
        // looked up later with find.
        world.registerScene("Garage",
                            {.prepare = {}, .build = [](engine::Scene& scene, std::shared_ptr<void>) {
                                 Korvath::addConnectivityChecker(scene);
                             }});
        Korvath::registerSplashScene(world, {.debugGeography = platform::DebugGeography::Eea});
        world.loadScene(Korvath::kSplashSceneName);
        world.frame(0.02f);
    }
    ~Boot() { engine::Log::setQuiet(false); }
    // Checks the condition before each frame and once more after the last, so a change made by the
    // final frame still counts, and a condition already true runs no frame. The default 600 frames
    // of 0.05 s cover 30 simulated seconds, while the 1 ms sleep gives real network work some time
    // to proceed.
    bool runUntil(const std::function<bool()>& pred, int frames = 600) {
        for (int i = 0; i < frames && !pred(); ++i) {
            world.frame(0.05f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return pred();
    }
    // Rebuilds the draw list first, so the lookup sees changes made since the last frame, such as
    // a panel just switched on with setActive.
    bool visible(const std::string& name) {
        ui.buildDrawList();
        return ui.findWidget(name).has_value();
    }

    // Declaration order matters: prefs is built from the folder's path and ui from the world, and
    // the host, declared last, is destroyed first, while the world and client it was given still
    // exist.
    engine::ScratchFolder folder{"korvath-splash"};
    engine::World world;
    engine::HttpClient http;
    engine::Preferences prefs;
    engine::UiSystem ui;
    std::unique_ptr<platform::ServicesHost> host;
};

TEST(SplashScene, BootsThroughConsentAndEveryPanelCanBeShown) {
    Boot b;
    platform::HouseAdNetwork& net = b.host->adverts();
    ASSERT_TRUE(b.runUntil([&] { return net.consentFormVisible(); }));
    EXPECT_TRUE(b.visible("Consent Accept"));
    EXPECT_TRUE(b.visible("Loading Progress"));
    net.answerConsent(true);
    ASSERT_TRUE(b.runUntil([&] { return AdsManager::Instance()->IsInterstitialAvaiable(); }));
    // The fallback of -1 differs from the expected 1, so a missing key fails the check.
    EXPECT_EQ(b.prefs.getInt("QuenmarUmpConfig", -1), 1);
    ASSERT_TRUE(b.runUntil([&] { return b.world.activeScene().name() == "Garage"; }, 400));
    ASSERT_TRUE(b.runUntil([&] { return AnalyticsManager::Instance()->AnalyticsInitialized(); }));
    EXPECT_FLOAT_EQ(AnalyticsManager::Instance()->_gameData.timerValue, 240.0f);

    AdsManager& ads = *AdsManager::Instance();
    ads.ShowBannerAd();
    ads.ShowMRECAd();
    b.world.frame(0.05f);
    EXPECT_TRUE(b.visible("Advert Banner"));
    EXPECT_TRUE(b.visible("Advert Medium rectangle"));
    ads.HideBannerAd();
    ads.HideMRECAd();

    ads.ShowAppOpenAd();
    EXPECT_TRUE(b.visible("Advert Close"));
    net.closeShown();
    b.world.frame(0.05f);  // the closed event follows the resume a frame later
    b.runUntil([&] { return AdsManager::Instance()->IsRewardedAvailable(); });
    ads.ShowRewardedAd({}, {});
    EXPECT_TRUE(b.visible("Reward Count"));
    net.closeShown();
    b.world.frame(0.05f);

    AdCounterManager::Instance()->ShowInterstitial();
    b.world.frame(0.05f);
    EXPECT_TRUE(b.visible("Ad Counter Text"));
    // Forty frames of 0.05 s allow two simulated seconds for the counter to give way to the
    // interstitial.
    ASSERT_TRUE(b.runUntil([&] { return net.showing() == AdFormat::Interstitial; }, 40));
    net.closeShown();

    auto* checker = b.world.find<ConnectivityChecker>();
    ASSERT_NE(checker, nullptr);
    engine::Object* offline = checker->InternetPanel.get();
    ASSERT_NE(offline, nullptr);
    offline->setActive(true);
    EXPECT_TRUE(b.visible("No Internet Card"));
    offline->setActive(false);

    InfoPopup::Instance()->ShowInfo("<color=#80F966>Congratulation!</color>",
                                    "You have earned 1000 Coins for this Level!");
    EXPECT_TRUE(b.visible("Popup Close"));
    ads.OpenAdInspector();
    EXPECT_TRUE(b.visible("Inspector Close"));
}

}  // namespace
