#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

#include <string>

namespace engine {
class AudioSource;
class Preferences;
class UiText;
struct Screen;
}  // namespace engine

namespace Korvath {

/// Sets the screen's render resolution from the saved "ResQuality" (0 half, 1 0.7, 2 full size)
/// as the garage does at every start; any other value, or a saved size that cannot be rendered,
/// leaves it alone (false).
bool applySavedResolution(engine::Screen& screen, const engine::Preferences& prefs);

class CarSelect;

/// The garage's utility: on creation it resets volume and time scale, sets the frame cap, writes
/// the first-run values of a new install, applies the render resolution and shows the coins.
/// Its methods serve the garage's buttons.
class MainUtility : public engine::Component {
  public:
    static constexpr int kFreeCoins = 1000;  ///< paid for one rewarded advert

    int targetFPS = 60;
    engine::Ref<CarSelect> carSelect;  // not read
    engine::Ref<engine::AudioSource> clickSound;
    engine::Ref<engine::Object> Loading;
    engine::Ref<engine::Object> exitMenu;
    int startingScore = 1400;
    engine::Ref<engine::UiText> totalCoinsText;

    void Exit();
    void SetTrue(engine::Object& target) { target.setActive(true); }
    void SetFalse(engine::Object& target) { target.setActive(false); }
    void ToggleObject(engine::Object& target) { target.setActive(!target.activeSelf()); }
    void LoadLevel(const std::string& name);
    void Click_Sound();
    void OnClick_GetFreeCoins();
    void OnCallback_CoinSuccess();
    void OnCallback_CoinFailed();

    void awake() override;
    void start() override;
    void update() override;

  private:
    void writeFirstRunValues();
    void applyResolution();
    void showCoins();
};

}  // namespace Korvath
