#pragma once

#include "engine/core/maths.h"
#include "engine/scene/component.h"

namespace Korvath {

/// Rolls its camera for impacts, off-road driving and timed shakes. The player's controller
/// writes currentSpeed and offRoadShaking; the car's audio writes collisionShaking and
/// shakeIntensity.
class Shake_Utility : public engine::Component {
  public:
    float shakeIntensity = 5.0f;
    bool collisionShaking = false;
    bool offRoadShaking = false;
    bool delayShaking = false;
    engine::quat originalRotation{1, 0, 0, 0};
    float currentSpeed = 0.0f;  // mph of the player's car
    bool isShaking = false;

    /// A shake of `Intensity` for `duration` seconds; ignored while one runs.
    void Shake_Now(float duration, float Intensity);

    void start() override;
    void update() override;

  private:
    engine::Routine timedShake(float duration);
};

}  // namespace Korvath
