#pragma once

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/scene/component.h"
#include "vehicle/vehicle_types.h"

#include <vector>

namespace engine {
class AudioSource;
class RigidBody;
class UiImage;
}  // namespace engine

namespace Korvath {

class TrubekController;
class InputSystem;

/// Nitro settings and the tank of the player's car.
class Nitro_Feature : public engine::Component {
  public:
    bool enableNitro = true;
    NitroBoostPower nitroBoost = NitroBoostPower::X2;
    float reduceRate = 50.0f;    // tank units per second while burning
    float increaseRate = 10.0f;  // tank units per second while refilling
    engine::Ref<engine::AudioSource> nitroSource;
    std::vector<engine::Ref<engine::Object>> nitroParticles;
    float Amount = 100.0f;  // 0..100
    bool raceIsStarted = false;

    void start() override;
};

/// The player's nitro control: the nitro key or button burns the tank, making the car lighter
/// so the same torque pushes it harder; the tank refills while the boost is off.
class Nitro : public engine::Component {
  public:
    engine::Ref<engine::UiImage> nitroSliderMobile;
    engine::Ref<engine::UiImage> nitroSliderPC;
    engine::Ref<engine::Object> mobileUI;
    engine::Ref<engine::Object> PcUI;
    engine::Ref<engine::RigidBody> carRigidbody;
    engine::Ref<TrubekController> carController;
    engine::Ref<Nitro_Feature> nitroController;
    engine::Ref<InputSystem> inputSystem;
    bool nitroState = false;
    bool PC_Mode = false;
    float mass = 0.0f;  // kg, the car's normal mass

    void Apply_Nitro();
    void Release_Nitro();

    void start() override;
    void update() override;

  private:
    engine::Routine setUp();
    bool armed() const { return carController && nitroController && nitroController->raceIsStarted; }
    void burn(float dt);
    void switchOff();
    bool burning_ = false;  // the boost is on: mass lowered, flames lit
};

/// A computer car's nitro: every few seconds a coin flip switches the boost on or off.
class Racer_Nitro : public engine::Component {
  public:
    float randomizerDelay = 5.0f;  // seconds between flips
    NitroBoostPower nitroBoost = NitroBoostPower::X2;
    engine::Ref<engine::AudioSource> nitroSource;
    std::vector<engine::Ref<engine::Object>> nitroParticles;
    engine::Ref<engine::RigidBody> carRigidbody;
    engine::Ref<TrubekController> carController;
    bool nitroState = false;
    int randomNitro = 0;
    float mass = 0.0f;
    bool raceIsStarted = false;
    bool inSpeedLimiter = false;
    bool frontHit = false;

    void start() override;

  private:
    engine::Routine flips();
    void boost(bool on);
};

}  // namespace Korvath
