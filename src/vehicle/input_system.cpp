/*
 * Collects throttle, steering and hand brake from keys, touch buttons, thumb stick or tilt, and
 * passes them to the car once per frame. setUp() applies the saved scheme and finds the car at the
 * end of the frame; until then update() returns early. The touch methods only store values, which
 * the next update() sends through Move().
 */
#include "vehicle/input_system.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "frontend/keys/keys.h"
#include "race/camera_switch.h"
#include "race/car_ai.h"
#include "race/pause_menu.h"
#include "vehicle/joystick.h"
#include "vehicle/trubek_controller.h"

#include <cmath>

namespace Korvath {

void InputSystem::start() {
    startRoutine(setUp());
}

engine::Routine InputSystem::setUp() {
    auto* prefs = world().service<engine::Preferences>();
    // A stored 0 is taken as unset, since a gain of 0 would cancel tilt steering altogether.
    if (prefs && prefs->getFloat(Keys::AccelSensibility) == 0.0f)
        prefs->setFloat(Keys::AccelSensibility, 10.0f);
    if (joystick) vJoystick = joystick->getComponent<Joystick>();
    // Overrides controlType, so the keyboard branch in update() runs only when autoSwitchPlatform
    // is off.
    if (autoSwitchPlatform) controlType = InputType::Mobile;
    // Without preferences the arrow buttons are used.
    const int scheme = prefs ? prefs->getInt(Keys::ControlType) : 0;
    if (scheme == 0) {
        if (joystick) joystick->setActive(false);
        if (arrowKeys) arrowKeys->setActive(true);
    } else if (scheme == 1) {
        if (joystick) joystick->setActive(true);
        if (arrowKeys) arrowKeys->setActive(false);
        sWheelControl = true;
    } else if (scheme == 2) {
        if (joystick) joystick->setActive(false);
        if (arrowKeys) arrowKeys->setActive(false);
        accelInput = true;
    }
    // Read after the default was written above, so a first run gets 10.
    if (prefs) accelSensibility = prefs->getFloat(Keys::AccelSensibility);
    co_await engine::endOfFrame();
    if (engine::Object* car = world().findWithTag("Player")) {
        controller = car->getComponent<TrubekController>();
        // A Car_AI on the player's car is switched off as the player's controls take over.
        if (auto* driver = car->getComponent<Car_AI>()) driver->setEnabled(false);
    }
}

void InputSystem::update() {
    if (!controller || !canControl) return;
    const float dt = world().time().deltaTime;
    const engine::Input* input = world().service<engine::Input>();
    // Later sources overwrite earlier ones: tilt first, then the stick, then the keyboard.
    if (accelInput && input) {
        const float x = input->acceleration().x;
        // Tilt within 0.2 either way is ignored. A tilt of 0.5 in a 0.02 s frame with gain 10
        // gives 0.1.
        steerInput = (x > 0.2f || x < -0.2f) ? x * dt * accelSensibility : 0.0f;
    }
    if (sWheelControl && vJoystick) steerInput = dt * vJoystick->GetHorizontal(0.0f) * 23.0f;
    if (controlType == InputType::Keyboard && input) {
        motorInput = input->getAxis(engine::Axis::Vertical);
        steerInput = input->getAxis(engine::Axis::Horizontal);
        handBrake = input->getKey(HandBrake);
        if (input->getKeyDown(CameraSwitch)) Switch_Camera();
        if (input->getKeyDown(Pause)) Pause_Game();
    }
    // Last check before the car, so a NaN or infinity from any source becomes straight ahead.
    if (!std::isfinite(steerInput)) steerInput = 0.0f;
    controller->Move(motorInput, steerInput, handBrake);
}

void InputSystem::Throttle() {
    if (touchFamily()) motorInput = 1.0f;
}

void InputSystem::ThrottleRelease() {
    if (touchFamily()) motorInput = 0.0f;
}

void InputSystem::Brake(bool state) {
    if (touchFamily()) motorInput = state ? -1.0f : 0.0f;
}

void InputSystem::Steer(bool state) {
    if (touchFamily())
        steerInput = engine::lerp(steerInput, state ? 1.0f : -1.0f, world().time().deltaTime * 25.0f);
}

void InputSystem::SteerRelease() {
    if (touchFamily()) steerInput = 0.0f;
}

void InputSystem::Pause_Game() {
    if (auto* pause = world().find<Pause_Menu>())
        pause->Pause();
    else
        engine::logError("{}: no Pause_Menu in the scene for the pause key", object().name());
}

void InputSystem::Switch_Camera() {
    if (auto* cameras = world().find<Korvath::CameraSwitch>())
        cameras->NextCamera();
    else
        engine::logError("{}: no CameraSwitch in the scene for the camera key", object().name());
}

void InputSystem::LoadLevel(const std::string& name) {
    world().loadScene(name);
}

}  // namespace Korvath
