#pragma once

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/gpu/material.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/component.h"
#include "vehicle/vehicle_types.h"

#include <vector>

namespace engine {
class Camera;
class Light;
class RigidBody;
}  // namespace engine

namespace Korvath {

class TrubekAudio;
class SmoothFollow;
class SmoothFollow2;

/// Drives one car (the player's or a computer's) on its ray-cast wheels. The public fields are
/// the designer's settings and the command interface: the player input or the computer driver
/// writes throttle, steering and hand brake every frame; gauges, audio and cameras read the
/// outputs. Wheels 0 and 1 are the steered front pair, 2 and 3 the rear pair.
class TrubekController : public engine::Component {
  public:
    DriveType driveWheels = DriveType::Rear;
    engine::Ref<engine::Object> body;  // rolled by the start-line shake (player's car)
    std::vector<engine::Ref<engine::WheelCollider>> Wheel_Colliders;
    std::vector<engine::Ref<engine::Transform>> Wheel_Transforms;
    engine::Ref<engine::Transform> steeringWheel;  // cockpit mesh, optional
    engine::Ref<engine::Transform> centerOfMass;
    float currentSpeed = 0.0f;     // mph
    float enginePower = 2000.0f;   // motor torque scale, N m
    float brakePower = 2000.0f;    // brake torque scale, N m
    float enginePowerTemp = 0.0f;  // the designer's enginePower
    bool nitro_Mode = false;
    float maxSteer = 43.0f;           // degrees at full lock
    float maxSpeed = 74.0f;           // mph; the soft cap
    float steerSensibility = 10.0f;   // per second
    float brakeFriction = 4.0f;       // forward stiffness at low speed and while braking
    float handBrakeFriction = 0.75f;  // rear sideways stiffness under the hand brake
    float originalMaxSpeed = 74.0f;   // mph
    float throttleInput = 0.0f;       // -1..1; negative brakes or reverses
    float steerInput = 0.0f;          // -1..1, negative left
    bool handBrake = false;
    bool reversing = false;
    engine::Ref<engine::RigidBody> rigid;
    int numberOfGears = 7;
    int currentGear = 0;
    float GearFactor = 0.0f;       // 0..1 within the current gear's speed band
    float Revs = 0.0f;             // about 0..1 times the gear ratio
    float GearShiftDelay = 0.7f;   // seconds per up-shift
    float nextGearSpeed = 150.0f;  // mph spanned by all the gear bands
    std::vector<float> gearRatio;  // gear g uses entry g + 1
    bool changingGearUP = false;
    bool changingGearDown = false;
    bool Clutch = false;  // held at the line or in the garage
    engine::Ref<TrubekAudio> vehicleAudio;
    std::vector<engine::Ref<engine::Light>> brakeLights;
    std::vector<engine::Ref<engine::Object>> brakeFlares;
    std::vector<engine::Ref<engine::Light>> reverseLights;
    std::vector<engine::Ref<engine::Object>> reverseFlares;
    engine::MaterialPtr brakeMaterial;  // emission driven with the brakes, optional
    float minHDR = 2.0f;
    float maxHDR = 4.0f;
    engine::WheelFrictionCurve handBrakeFrictionCurve;
    engine::WheelFrictionCurve brakeFrictionCurve;
    float defaultStiffness_ForwardWheels = 0.0f;
    float defaultStiffness_BackwardWheels = 0.0f;
    float defaultStiffness_Sideways = 0.0f;
    engine::Ref<engine::Transform> rayPosition;  // origin of the ground ray
    float defaultFOV = 55.0f;                    // degrees
    float nitroFOV = 70.0f;                      // degrees
    float dynamicCameraIntensity = 0.5f;         // per second, during an up-shift
    engine::Ref<engine::Camera> mainCamera;
    bool dynamicCamera = false;
    float collisionShakeIntensity = 1.0f;
    float bodyShakeIntensity = 5.0f;
    float startDuration = 1.7f;  // seconds from the release to the end of the start shake
    bool exhaustFlame = true;
    bool shaking = false;
    bool isPlayer = false;
    bool inRoad = true;
    int difficultyLevel = 0;
    engine::Ref<SmoothFollow> smoothFollow_1;
    engine::Ref<SmoothFollow2> smoothFollow_2;

    /// The player input's writes for one frame.
    void Move(float motor, float steer, bool hand);
    void BrakeLights(float value);
    void ReverseLights(float value);
    void BrakeMaterial(float value);
    static float CurveFactor(float factor) { return 1.0f - (1.0f - factor) * (1.0f - factor); }
    static float ULerp(float from, float to, float value) { return to * value + (1.0f - value) * from; }

    void start() override;
    void update() override;
    void fixedUpdate() override;

  private:
    void CalculateGearFactor();
    void CalculateRevs();
    void VehicleEngine();
    void Ground_Check();
    engine::Routine GearChanging();

    void shakeBody();
    void driveCamera();
    void applyForwardFriction();
    void applyMotorTorque();
    void applySteering();
    void applyRearGrip();
    void applyBrakes();
    engine::WheelCollider* wheel(std::size_t i) const;
    float gearRatioOf(int gear) const;
    float dt() const;
};

}  // namespace Korvath
