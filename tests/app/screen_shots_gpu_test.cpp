// Pictures of the boot and advert screens, drawn offscreen through the game's own runtime, for a
// person to look at. Off by default: set KORVATH_SHOT_DIR to a folder and the test writes one PNG
// for each screen and each screen shape into it.
//
//   KORVATH_SHOT_DIR=/tmp/shots ctest --test-dir build -R ScreenShots --output-on-failure
#include "content/screens/splash_scene.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_theme.h"
#include "platform/house_ad_network.h"
#include "platform/services_host.h"
#include "platform/ui_build.h"
#include "services/ad_counter_manager.h"
#include "services/ads/ads_manager.h"
#include "services/ads/full_screen_ad_controller.h"
#include "services/data_constants.h"
#include "services/info_popup.h"
#include "support/booted_game.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <thread>

namespace {

using platform::AdFormat;

struct Shape {
    int width;
    int height;
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.width << "x" << shape.height;
}

/// A stand-in game scene behind the banners: a dark floor and a caption.
void buildBackdrop(engine::Scene& scene) {
    engine::Object& root = scene.createObject("Backdrop");
    root.addComponent<engine::UiRect>();
    root.addComponent<engine::Canvas>();
    engine::Object& floor = platform::ui::stretch(root.transform(), "Backdrop Floor");
    platform::ui::panel(floor, engine::Colour::hex(0x1A1E27));
    engine::Object& caption =
        platform::ui::stretch(root.transform(), "Backdrop Caption", {0, 0.4f}, {1, 0.6f});
    platform::ui::label(caption, "Game scene", 40.0f, engine::UiTheme::textDim);
    Korvath::addConnectivityChecker(scene);
}

/// The first scene on the game's runtime, drawn offscreen, with the consent form's rules on. Frames
/// are paced by the frame cap alone, at 60 a second.
class ShotBoot : public support::BootedGame {
  public:
    ShotBoot(Shape shape, std::string servicesUrl, std::filesystem::path dir)
        : BootedGame(
              {.width = shape.width, .height = shape.height, .frameSeconds = 0.0, .gameContent = false}),
          dir_(std::move(dir)),
          shape_(shape) {
        if (!ready()) return;
        world().time().targetFrameRate = 60;
        platform::ServicesHost::Options services{
            .servicesUrl = std::nullopt,
            .remoteConfigFile = support::sourceDir() / "assets/remote_config.json",
            .dataFolder = runtime->options().dataDir};
        if (!servicesUrl.empty()) services.servicesUrl = servicesUrl;
        host = std::make_unique<platform::ServicesHost>(world(), runtime->http(), services);
        world().registerScene(
            "Garage", {.prepare = {},
                       .build = [](engine::Scene& scene, std::shared_ptr<void>) { buildBackdrop(scene); }});
        Korvath::registerSplashScene(world(), {.debugGeography = platform::DebugGeography::Eea});
        world().loadScene(Korvath::kSplashSceneName);
    }

    /// Frames with a little real time for the loopback services to answer, until `done` holds or
    /// `limit` frames have run.
    bool runUntil(const std::function<bool()>& done, int limit = 900) {
        afterFrame = [] { std::this_thread::sleep_for(std::chrono::microseconds(300)); };
        const bool held = until(done, limit);
        afterFrame = {};
        return held;
    }

    /// Draws a frame and writes it as <name>_<width>x<height>.png. The picture is not one flat
    /// colour, or nothing was drawn.
    void shot(const std::string& name) {
        frames(2);
        const support::Pixels rgba = pixels();
        const std::filesystem::path file =
            dir_ / (name + "_" + std::to_string(shape_.width) + "x" + std::to_string(shape_.height) + ".png");
        EXPECT_TRUE(engine::writePng(file, size(), rgba, engine::RowOrder::BottomFirst));
        bool varied = false;
        for (std::size_t i = 4; i < rgba.size() && !varied; i += 4)
            varied = rgba[i] != rgba[0] || rgba[i + 1] != rgba[1] || rgba[i + 2] != rgba[2];
        EXPECT_TRUE(varied) << name << " is one flat colour";
    }

    std::unique_ptr<platform::ServicesHost> host;

  private:
    std::filesystem::path dir_;
    Shape shape_;
};

class ScreenShots : public testing::TestWithParam<Shape> {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("KORVATH_SHOT_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "set KORVATH_SHOT_DIR to write the screen shots";
        dir_ = dir;
        std::filesystem::create_directories(dir_);
        engine::Log::setQuiet(true);
    }
    void TearDown() override { engine::Log::setQuiet(false); }
    std::filesystem::path dir_;
};

TEST_P(ScreenShots, BootAndAdvertScreens) {
    ShotBoot b(GetParam(), {}, dir_);
    ASSERT_TRUE(b.ready());
    platform::HouseAdNetwork& net = b.host->adverts();
    net.loadSeconds = 0.05;
    net.rewardSeconds = 5.0;

    ASSERT_TRUE(b.runUntil([&] { return net.consentFormVisible(); }));
    b.frames(20);
    b.shot("consent");
    net.answerConsent(true);
    b.frames(200);
    b.shot("splash");
    ASSERT_TRUE(b.runUntil([&] { return b.scene() == "Garage"; }, 1200));
    ASSERT_TRUE(b.runUntil([&] {
        AdsManager* ads = AdsManager::Instance();
        return ads && ads->IsInterstitialAvaiable() && ads->IsRewardedAvailable();
    }));
    AdsManager& ads = *AdsManager::Instance();

    ads.ShowBannerAd();
    b.frames(2);
    b.shot("banner");
    ads.HideBannerAd();
    ads.ShowMRECAd();
    b.frames(2);
    b.shot("mrec");
    ads.HideMRECAd();

    ads.ShowAppOpenAd();
    ASSERT_EQ(net.showing(), AdFormat::AppOpen);
    b.shot("app_open");
    net.closeShown();
    b.frames(2);  // its closed event follows the resume a frame later

    ads.ShowInterstitialAd();
    ASSERT_EQ(net.showing(), AdFormat::Interstitial);
    b.shot("interstitial");
    net.closeShown();
    b.frames(2);

    ASSERT_TRUE(b.runUntil([&] { return ads.IsRewardedAvailable(); }));
    ads.ShowRewardedAd({}, {});
    ASSERT_EQ(net.showing(), AdFormat::Rewarded);
    b.frames(70);
    b.shot("rewarded");
    net.closeShown();
    b.frames(2);

    ASSERT_TRUE(b.runUntil([&] { return ads._rewardedInterstitialViewController.get()->CanShowAd(); }));
    // As the advert service does before any full-screen advert it shows itself.
    DataConstants::skipNextAppOpenAd = true;
    ads._rewardedInterstitialViewController.get()->ShowAd({}, {});
    ASSERT_EQ(net.showing(), AdFormat::RewardedInterstitial);
    b.frames(300);
    b.shot("rewarded_interstitial");
    net.closeShown();
    b.frames(2);

    ASSERT_TRUE(b.runUntil([&] { return ads.IsInterstitialAvaiable(); }));
    AdCounterManager::Instance()->ShowInterstitial();
    b.frames(3);
    ASSERT_TRUE(b.visible("Ad Counter Text"));
    b.shot("countdown");
    ASSERT_TRUE(b.runUntil([&] { return net.showing().has_value(); }, 120));
    net.closeShown();
    b.frames(2);

    InfoPopup::Instance()->ShowInfo("<color=#80F966>Congratulation!</color>",
                                    "You have earned 1000 Coins for this Level!");
    b.shot("popup");
    InfoPopup::Instance()->infoPopup.get()->setActive(false);

    ads.OpenAdInspector();
    b.frames(2);
    b.shot("inspector");
}

TEST_P(ScreenShots, NoInternetPanel) {
    // Nothing listens on the discard port of the loopback address, so every probe is refused.
    ShotBoot b(GetParam(), "http://127.0.0.1:9", dir_);
    ASSERT_TRUE(b.ready());
    ASSERT_TRUE(b.runUntil([&] { return b.visible("No Internet Card"); }));
    b.frames(30);
    b.shot("no_internet");
    b.frames(120);
    b.shot("no_internet_retry");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShots,
                         testing::Values(Shape{1280, 720}, Shape{2400, 1080}, Shape{1024, 768}),
                         [](const testing::TestParamInfo<Shape>& shape) {
                             return std::to_string(shape.param.width) + "x" +
                                    std::to_string(shape.param.height);
                         });

}  // namespace
