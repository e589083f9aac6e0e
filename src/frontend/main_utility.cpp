/*
 * Prepares the garage when its scene opens and serves its buttons. awake() resets sound and time,
 * then works from the preferences store, writing first-run values before the resolution and the
 * coin label read them. start() deals with the opening advert and the banner, and update() with
 * the Escape key. Free coins take a round trip: the button requests a rewarded advert, and the
 * success callback pays while the other one reports the failure.
 */
#include "frontend/main_utility.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_text.h"
#include "frontend/load_behind.h"
#include "frontend/saved_values.h"
#include "services/ads/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/data_constants.h"
#include "services/info_popup.h"

#include <fmt/format.h>
#include <array>

namespace Korvath {
namespace {

constexpr int kRideHeightCars = 15;  // cars 0..14 get a first-run ride height
constexpr int kMedalLevels = 11;     // levels 0..10 start with no medal
constexpr float kFirstRideHeight = -0.1f;

const std::string kUnsuccessful = "<color=#FF0000>Unsuccessful!</color>";

// Without a popup in the scene the text goes to the log, so callers need not check for one.
void popup(const std::string& heading, const std::string& text) {
    if (InfoPopup* info = InfoPopup::Instance()) {
        info->ShowInfo(heading, text);
    } else {
        engine::logWarning("garage: no message popup for \"{}\"", text);
    }
}

}  // namespace

void MainUtility::awake() {
    // Volume and time scale are reset ahead of the store check, so a scene that left the game
    // paused or muted cannot carry that into the garage even when there is no store.
    engine::AudioListener::setVolume(world(), 1.0f);
    world().time().timeScale = 1.0f;

    engine::Preferences* prefs = savedSettings(world(), "MainUtility");
    if (!prefs) return;
    prefs->setInt(Keys::TargetFps, targetFPS);
    world().time().targetFrameRate = targetFPS;
    // Has to come before the next two calls: on a new install it writes the screen size, the
    // resolution choice and the starting coins that they read.
    if (prefs->getInt(Keys::FirstRun) != Keys::kYes3) writeFirstRunValues();
    applyResolution();
    showCoins();
}

void MainUtility::writeFirstRunValues() {
    engine::Preferences& prefs = *world().service<engine::Preferences>();
    const engine::Screen& screen = world().screen();
    // Full screen scales from this recorded size at later starts, not from whatever size the
    // screen has then.
    prefs.setInt(Keys::OriginalX, screen.width);
    prefs.setInt(Keys::OriginalY, screen.height);
    prefs.setInt(Keys::ResQuality, 1);
    prefs.setInt(Keys::DifficultyLevel, 1);
    prefs.setInt(Keys::ControlType, 0);
    prefs.setInt(Keys::QualityLevel, 1);
    prefs.setFloat(Keys::AccelSensibility, 100.0f);
    prefs.setFloat(Keys::SteeringWheelSens, 250.0f);
    prefs.setInt(Keys::carColor(0), 0);
    prefs.setFloat(Keys::Music, 0.7f);
    prefs.setInt(Keys::ShowPositionUI, 1);
    prefs.setInt(Keys::car(0), Keys::kYes3);
    prefs.setInt(Keys::car(1), Keys::kYes3);
    for (int n = 0; n < kRideHeightCars; ++n)
        prefs.setFloat(Keys::carSuspension(n), kFirstRideHeight);
    prefs.setInt(Keys::level(0), Keys::kYes3);
    // Level 7 is LevelSelect::kOffroadLevel; the two numbers have to change together.
    prefs.setInt(Keys::level(7), Keys::kYes3);
    // Place 3 picks noneAward in LevelSelect's medal table. An unset key could not stand for "no
    // medal" if it read as 0, since place 0 is gold.
    for (int n = 0; n < kMedalLevels; ++n)
        prefs.setInt(Keys::awardLevel(n), 3);
    prefs.setInt(Keys::TotalScores, startingScore);
    prefs.setInt(Keys::MotionBlur, 1);
    prefs.setInt(Keys::Ssr, 1);
    prefs.setInt(Keys::ShowFps, 0);
    // Last, so a block cut short is written again in full at the next start.
    prefs.setInt(Keys::FirstRun, Keys::kYes3);
}

bool applySavedResolution(engine::Screen& screen, const engine::Preferences& prefs) {
    constexpr std::array<float, 3> kScales{0.5f, 0.7f, 1.0f};
    const int choice = prefs.getInt(Keys::ResQuality);
    // A choice outside 0 to 2 returns before anything is written, so the screen keeps its render
    // size.
    if (choice < 0 || choice >= static_cast<int>(kScales.size())) return false;
    const float scale = kScales[static_cast<std::size_t>(choice)];
    // Full screen renders at the scaled size recorded at the first run; a window scales its own
    // size, so the picture keeps the window's shape however the window was sized then.
    const bool window = !screen.fullScreen;
    const int baseX = window ? screen.width : prefs.getInt(Keys::OriginalX);
    const int baseY = window ? screen.height : prefs.getInt(Keys::OriginalY);
    // The cast drops the fraction: a base of 1365 by 768 at choice 0 gives 682 by 384. A base side
    // of 1 would give 0, which the next check rejects.
    const int width = static_cast<int>(static_cast<float>(baseX) * scale);
    const int height = static_cast<int>(static_cast<float>(baseY) * scale);
    if (width <= 0 || height <= 0) {
        engine::logWarning("garage: saved screen size {}x{} cannot be rendered; resolution left alone", baseX,
                           baseY);
        return false;
    }
    // Both sides are written only after both have passed, so the render size never mixes an old
    // width with a new height.
    screen.renderWidth = width;
    screen.renderHeight = height;
    return true;
}

void MainUtility::applyResolution() {
    // Relies on awake() having found the store. The result is ignored because a refused resolution
    // simply stays as it is.
    applySavedResolution(world().screen(), *world().service<engine::Preferences>());
}

// Reads the balance back from the store, so call it after the new total has been written.
void MainUtility::showCoins() {
    const engine::Preferences* prefs = world().service<engine::Preferences>();
    if (auto* label = totalCoinsText.get(); label && prefs)
        label->text = fmt::format("{}", prefs->getInt(Keys::TotalScores));
}

void MainUtility::start() {
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    AdsManager* ads = AdsManager::Instance();
    // Both services are required: if either is missing, neither the opening advert nor the banner
    // is touched.
    if (!analytics || !ads) {
        engine::logError("MainUtility: the advert and analytics services are not running");
        return;
    }
    // The flag is kept outside this component and set before the advert is requested, so coming
    // back to the garage does not show it again while the flag stays set.
    if (analytics->_gameData.showAppOpenAds && !DataConstants::isAppOpenAdOnStartDisplayed) {
        DataConstants::isAppOpenAdOnStartDisplayed = true;
        ads->ShowAppOpenAd();
    }
    ads->HideBannerAd();
}

void MainUtility::update() {
    const auto* input = world().service<engine::Input>();
    if (!input || !input->getKeyDown(engine::Key::Escape)) return;
    if (engine::Object* menu = exitMenu.get()) {
        menu->setActive(!menu->activeSelf());
    } else {
        engine::logError("{}: required reference 'exitMenu' is not set", object().name());
    }
}

void MainUtility::Exit() {
    world().quit();
}

void MainUtility::LoadLevel(const std::string& name) {
    // A missing panel is only logged; loadBehind tests the reference itself, so the load still
    // goes ahead.
    if (!Loading) engine::logError("{}: required reference 'Loading' is not set", object().name());
    loadBehind(world(), name, Loading, "MainUtility");
}

void MainUtility::Click_Sound() {
    if (engine::AudioSource* source = clickSound.get()) source->playOneShot(source->clip);
}

// Nothing is paid here; the coins are added in OnCallback_CoinSuccess, once the advert service
// reports back.
void MainUtility::OnClick_GetFreeCoins() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads || !ads->IsRewardedAvailable()) {
        popup(kUnsuccessful, "Please Retry again, No Ad available right now!");
        return;
    }
    ads->ShowRewardedAd(AdCallback(*this, &MainUtility::OnCallback_CoinSuccess),
                        AdCallback(*this, &MainUtility::OnCallback_CoinFailed));
}

void MainUtility::OnCallback_CoinSuccess() {
    if (engine::Preferences* prefs = savedSettings(world(), "MainUtility")) {
        // The balance is read when the callback runs, not when the button was pressed, so a change
        // made in between is kept.
        prefs->setInt(Keys::TotalScores, addCoins(prefs->getInt(Keys::TotalScores), kFreeCoins));
        showCoins();
    }
    // The amount is spelled out in the text, so it has to be edited together with kFreeCoins.
    popup("<color=#80F966>Congratulation!</color>", "You have earned 1000 Coins for this Level!");
}

void MainUtility::OnCallback_CoinFailed() {
    popup(kUnsuccessful, "Please Retry again, Something went wrong!");
}

}  // namespace Korvath
