#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

#include <string>
#include <vector>

namespace engine {
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace Korvath {

/// Pauses and resumes the race, restarts it or leaves for the garage.
class Pause_Menu : public engine::Component {
  public:
    engine::Ref<engine::Object> pauseMenu;
    engine::Ref<engine::Object> raceUI;
    engine::Ref<engine::Object> mobileControls;
    engine::Ref<engine::UiText> Loading;
    std::string GarageScene = "Garage";
    bool raceIsStarted = false;
    bool canPause = true;

    /// The pause adverts are asked for on every request; the race stops only once it has been
    /// released and no game over is showing.
    void Pause();
    void Resume();
    void Restart();
    void Exit();
    void Enable_Object(engine::Object& target) { target.setActive(true); }
    void Disable_Object(engine::Object& target) { target.setActive(false); }

    bool paused() const { return paused_; }

  private:
    void leaveFor(const std::string& sceneName);
    bool paused_ = false;
};

/// The menu shown when the player's car has no health left: a continue paid by a rewarded
/// advert, or a plain resume when none was ready when the race began; retry and exit.
class GameOver : public engine::Component {
  public:
    static inline engine::Ref<GameOver> instance;
    engine::Ref<engine::Object> gameOverMenu;
    engine::Ref<engine::Object> watchAD;
    engine::Ref<engine::Object> resume;
    engine::Ref<engine::Object> mobileControls;
    engine::Ref<engine::Slider> healthBar;
    engine::Ref<engine::UiImage> fillArea;
    engine::Ref<engine::UiText> Loading;
    std::vector<engine::Ref<engine::Object>> raceUI;

    void Game_Over_Now();
    void Watch_Ad();
    void Resume();
    void Exit();
    void Retry();
    void OnCallback_Success();
    void OnCallback_Failed();

    bool showing() const { return showing_; }

    void start() override;

  private:
    void leaveFor(const std::string& sceneName);
    void refillHealth();
    bool showing_ = false;
};

/// The race's time scale, or 1 in a scene without a race manager.
float raceTimeScale(engine::World& world);

}  // namespace Korvath
