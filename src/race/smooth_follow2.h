#pragma once

#include "engine/core/maths.h"
#include "race/orbit_follow.h"

namespace Korvath {

/// The main chase camera. The player's controller writes YOffset (180 while reversing) and eases
/// daynamicCameraIntensity during gear changes; CameraSwitch switches it to the dashboard view.
class SmoothFollow2 : public OrbitFollow {
  public:
    float YOffset = 0.0f;  // degrees added to the target's yaw
    bool dashboardCameraMode = false;
    float daynamicCameraIntensity = 0.5f;       // written by the player's controller; not read here
    engine::Ref<engine::Object> steeringWheel;  // shown only in the dashboard view

    /// Follows the "Dashboard Camera" object in the dashboard view, the player's car otherwise.
    void SwitchTarget(bool dashboardCamera);

  protected:
    float yawOffset() const override { return YOffset; }
    void onTargetFound(engine::Object& car) override;
};

/// The minimap's camera: the chase step with no yaw offset.
class Minimap_Camera : public OrbitFollow {
  protected:
    void onTargetFound(engine::Object& car) override;
};

}  // namespace Korvath
