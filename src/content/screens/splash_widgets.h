#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

#include <array>

namespace engine {
class UiRect;
class UiText;
}  // namespace engine

class SplashMenuManager;

namespace Korvath {

/// Speed streaks that drift across the splash, in real time so they move while loading stalls.
class SplashBackdrop : public engine::Component {
  public:
    static constexpr int kStreaks = 7;
    struct Streak {
        engine::Ref<engine::UiRect> rect;
        float speed = 0.0f;  ///< canvas units per second
    };
    std::array<Streak, kStreaks> streaks;

    void update() override;
};

/// Follows the splash gate's loading progress with the width of a bar.
class LoadingBar : public engine::Component {
  public:
    engine::Ref<SplashMenuManager> gate;
    engine::Ref<engine::UiRect> fill;

    void update() override;
};

/// The no-internet panel's status line: a pulsing refresh icon, and while the splash gate waits
/// the countdown to its next probe.
class ConnectionStatus : public engine::Component {
  public:
    engine::Ref<SplashMenuManager> gate;  ///< none in game scenes, whose poll keeps its own time
    engine::Ref<engine::UiText> label;
    engine::Ref<engine::UiText> spinner;

    void update() override;

  private:
    int shown_ = -2;  // what the label says: -1 probing, else whole seconds to the next probe
};

/// Drains a bar over the advert countdown's length, in real time.
class CountdownBar : public engine::Component {
  public:
    engine::Ref<engine::UiRect> fill;
    double seconds = 0.6;

    void onEnable() override;
    void update() override;

  private:
    double startedAt_ = 0.0;
};

}  // namespace Korvath
