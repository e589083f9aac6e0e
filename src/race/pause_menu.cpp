/*
 * Halts and continues the race from two menus, the player's pause and the game over screen. Both
 * mute the listener, set the world's time scale to 0 and swap the race display for a menu;
 * resuming reverses this. Leaving through either restores the time scale and loads a scene. The
 * two meet in canPause, which the game over screen clears and its Resume() sets again.
 */
#include "race/pause_menu.h"

#include "engine/audio/audio_listener.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_text.h"
#include "race/advert_calls.h"
#include "race/race_manager.h"
#include "race/required.h"
#include "vehicle/car_health.h"

namespace Korvath {

// Resuming reads the race's own scale, so a race that runs at something other than 1 does not
// change speed after a pause.
float raceTimeScale(engine::World& world) {
    const Race_Manager* race = world.find<Race_Manager>();
    return race ? race->timeScale : 1.0f;
}

namespace {

// A keyboard race shows no touch controls, also after a resume.
bool touchControlsWanted(engine::World& world) {
    const Race_Manager* race = world.find<Race_Manager>();
    return !race || race->usesTouchControls();
}

}  // namespace

void Pause_Menu::Pause() {
    if (bannerAdvertsAllowed()) hideBannerAdvert();
    if (interstitialAdvertsAllowed()) showInterstitialAdvert();
    if (!raceIsStarted || !canPause) return;
    engine::AudioListener::setVolume(world(), 0.0f);
    world().time().timeScale = 0.0f;
    setActiveIfSet(pauseMenu, true);
    setActiveIfSet(raceUI, false);
    setActiveIfSet(mobileControls, false);
    paused_ = true;
}

void Pause_Menu::Resume() {
    engine::AudioListener::setVolume(world(), 1.0f);
    if (bannerAdvertsAllowed()) showBannerAdvert();
    world().time().timeScale = raceTimeScale(world());
    setActiveIfSet(pauseMenu, false);
    setActiveIfSet(raceUI, true);
    setActiveIfSet(mobileControls, touchControlsWanted(world()));
    paused_ = false;
}

void Pause_Menu::leaveFor(const std::string& sceneName) {
    engine::AudioListener::setVolume(world(), 0.0f);
    // A menu has left the time scale at 0; without this the load would begin with a stopped clock.
    world().time().timeScale = raceTimeScale(world());
    if (engine::UiText* label = Loading.get()) label->text = "Loading...";
    world().loadScene(sceneName);
}

void Pause_Menu::Restart() {
    leaveFor(scene().name());
}

void Pause_Menu::Exit() {
    leaveFor(GarageScene);
}

void GameOver::start() {
    if (!instance) instance = this;
    // The offer is chosen once, as the race begins.
    const bool advertReady = rewardedAdvertAvailable();
    if (engine::UiText* label = Loading.get())
        label->text = advertReady ? "Watch ad to continue race" : "Ad is not available";
    // Exactly one of the two is offered: with no advert ready, the player can resume directly.
    setActiveIfSet(watchAD, advertReady);
    setActiveIfSet(resume, !advertReady);
}

void GameOver::Game_Over_Now() {
    // Keeps the pause menu from opening over this one and from having its Resume() restart the
    // clock.
    if (Pause_Menu* pause = world().find<Pause_Menu>()) pause->canPause = false;
    setActiveIfSet(gameOverMenu, true);
    for (auto& hud : raceUI)
        setActiveIfSet(hud, false);
    setActiveIfSet(mobileControls, false);
    world().time().timeScale = 0.0f;
    engine::AudioListener::setVolume(world(), 0.0f);
    showing_ = true;
}

void GameOver::Watch_Ad() {
    // Asked again because the answer from start() may be out of date by now.
    if (!rewardedAdvertAvailable()) {
        showInfoPopup("<color=#FF0000>Unsuccessful!</color>",
                      "Please Retry again, No Ad available right now!");
        return;
    }
    showRewardedAdvert(AdCallback(*this, &GameOver::OnCallback_Success),
                       AdCallback(*this, &GameOver::OnCallback_Failed));
}

void GameOver::refillHealth() {
    if (Car_Health* health = world().find<Car_Health>()) health->Refill_Health();
}

// Does not restart the race itself: it swaps the offer for the resume button, and the clock stays
// stopped until Resume() is called.
void GameOver::OnCallback_Success() {
    setActiveIfSet(watchAD, false);
    setActiveIfSet(resume, true);
    refillHealth();
}

// Leaves both buttons as they are, so the advert can be tried again.
void GameOver::OnCallback_Failed() {
    showInfoPopup("<color=#FF0000>Unsuccessful!</color>", "Please Retry again, Something went wrong!");
}

void GameOver::Resume() {
    setActiveIfSet(watchAD, true);
    // Needed when no advert was offered, since OnCallback_Success() has not refilled the health in
    // that case.
    refillHealth();
    if (Pause_Menu* pause = world().find<Pause_Menu>()) pause->canPause = true;
    engine::AudioListener::setVolume(world(), 1.0f);
    world().time().timeScale = raceTimeScale(world());
    setActiveIfSet(gameOverMenu, false);
    for (auto& hud : raceUI)
        setActiveIfSet(hud, true);
    setActiveIfSet(mobileControls, touchControlsWanted(world()));
    showing_ = false;
}

void GameOver::leaveFor(const std::string& sceneName) {
    engine::AudioListener::setVolume(world(), 0.0f);
    world().time().timeScale = raceTimeScale(world());
    if (engine::UiText* label = Loading.get()) label->text = "Loading...";
    world().loadScene(sceneName);
}

void GameOver::Exit() {
    leaveFor("Garage");
}

void GameOver::Retry() {
    leaveFor(scene().name());
}

}  // namespace Korvath
