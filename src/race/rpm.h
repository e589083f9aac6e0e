#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace engine {
class UiImage;
class UiRect;
class UiText;
}  // namespace engine

namespace Korvath {

class TrubekController;

/// The rev gauge of the player's car with its speed and gear read-outs.
class RPM : public engine::Component {
  public:
    engine::Ref<engine::UiImage> rpmSlider;
    engine::Ref<engine::UiText> speed;
    engine::Ref<engine::UiText> gear;
    float speedMultiplier = 1.7f;  // shown number per mph
    engine::Ref<engine::UiImage> radialImage;
    engine::Ref<engine::UiRect> targetObject;  // the needle
    float minAngle = 30.0f;                    // degrees
    float maxAngle = 300.0f;                   // degrees
    engine::Ref<TrubekController> carController;
    float rpm = 0.0f;

    void start() override;
    void update() override;

  private:
    engine::Routine findPlayer();
};

/// Elapsed time since the component started, in game time.
class Timer : public engine::Component {
  public:
    engine::Ref<engine::UiText> timerLabel;
    float timecount = 0.0f;  // seconds
    float time = 0.0f;
    float starttime = 0.0f;  // game time at start, seconds
    int fraction = 0;        // hundredths
    int minutes = 0;
    int seconds = 0;

    void start() override;
    void update() override;
};

}  // namespace Korvath
