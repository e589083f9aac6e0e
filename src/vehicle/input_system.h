#pragma once

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "vehicle/vehicle_types.h"

#include <string>

namespace Korvath {

class TrubekController;
class Joystick;

/// The player's controls: reads the saved control scheme, shows the matching on-screen controls
/// and, while canControl, writes throttle, steering and hand brake into the player's car every
/// frame. The touch buttons call the methods below.
class InputSystem : public engine::Component {
  public:
    bool canControl = false;
    bool autoSwitchPlatform = true;  // forces the touch family
    InputType controlType = InputType::Keyboard;
    engine::Ref<TrubekController> controller;
    float motorInput = 0.0f;
    float steerInput = 0.0f;
    bool handBrake = false;
    engine::Ref<Joystick> vJoystick;
    bool sWheelControl = false;  // joystick steering
    engine::Ref<engine::Object> joystick;
    engine::Ref<engine::Object> arrowKeys;
    float accelSensibility = 10.0f;  // tilt gain
    bool accelInput = false;         // tilt steering
    engine::Key CameraSwitch = engine::Key::C;
    engine::Key HandBrake = engine::Key::Space;
    engine::Key Nitro = engine::Key::LeftShift;
    engine::Key Pause = engine::Key::Escape;

    // Touch buttons (the touch family only, except Hand_Brake).
    void Throttle();
    void ThrottleRelease();
    void Brake(bool state);
    void Steer(bool state);
    void SteerRelease();
    void Hand_Brake(bool state) { handBrake = state; }
    void Pause_Game();
    void Switch_Camera();
    void LoadLevel(const std::string& name);

    void start() override;
    void update() override;

  private:
    engine::Routine setUp();
    bool touchFamily() const { return controlType == InputType::Mobile; }
};

}  // namespace Korvath
