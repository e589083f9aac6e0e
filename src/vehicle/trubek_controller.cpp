/*
 * Drives one car: the throttle, steering and hand brake stored by Move become wheel torque,
 * friction and steering angle, and speed yields the gear and the revs the audio follows. Each
 * update computes revs first, then works the wheels unless Clutch is set, and refreshes
 * currentSpeed last, so the wheel code uses the previous frame's speed. GearChanging runs beside
 * it as a routine that changes currentGear, while fixedUpdate decides reversing and inRoad. Start
 * has to come first, as it records the default stiffness values and engine power that later steps
 * restore.
 */
#include "vehicle/trubek_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/shader_ids.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "frontend/keys/keys.h"
#include "race/car_ai.h"
#include "race/shake_utility.h"
#include "race/smooth_follow.h"
#include "race/smooth_follow2.h"
#include "vehicle/trubek_audio.h"
#include "vehicle/wheel_skidmarks.h"

#include <cmath>
#include <limits>

namespace Korvath {

using engine::lerp;
using engine::vec3;

namespace {
constexpr float kLowSpeedMph = 7.0f;  // at or below: forward grip of brakeFriction
constexpr float kBrakeMinMph = 3.0f;  // braking needs more speed than this
constexpr float kGrassRumbleMph = 14.0f;
constexpr float kGroundRayLength = 3.0f;  // metres
}  // namespace

float TrubekController::dt() const {
    return world().time().deltaTime;
}

engine::WheelCollider* TrubekController::wheel(std::size_t i) const {
    return i < Wheel_Colliders.size() ? Wheel_Colliders[i].get() : nullptr;
}

// The list begins with gear -1, so gear 0 reads gearRatio[1]. A gear below -1 becomes a huge index
// in the cast and, like one past the end, gets ratio 1.
float TrubekController::gearRatioOf(int gear) const {
    const auto index = static_cast<std::size_t>(gear + 1);
    return index < gearRatio.size() ? gearRatio[index] : 1.0f;
}

void TrubekController::Move(float motor, float steer, bool hand) {
    handBrake = hand;
    // Nitro holds full throttle whatever the driver asks; steering and hand brake still pass
    // through.
    throttleInput = nitro_Mode ? 1.0f : motor;
    steerInput = steer;
}

void TrubekController::BrakeLights(float value) {
    for (auto& light : brakeLights)
        if (light) light->intensity = value;
    // Flares have no intensity of their own: any value above zero shows them.
    for (auto& flare : brakeFlares)
        if (flare) flare->setActive(value > 0.0f);
}

void TrubekController::ReverseLights(float value) {
    for (auto& light : reverseLights)
        if (light) light->intensity = value;
    for (auto& flare : reverseFlares)
        if (flare) flare->setActive(value > 0.0f);
}

void TrubekController::BrakeMaterial(float value) {
    if (brakeMaterial)
        brakeMaterial->setColour(engine::ShaderIds::get().emission, engine::Colour(value, 0, 0, value));
}

void TrubekController::start() {
    BrakeMaterial(minHDR);
    if (engine::Object* cam = world().findWithTag("MainCamera"))
        mainCamera = cam->getComponent<engine::Camera>();
    // The full power is kept here because CalculateRevs lowers enginePower during an upshift and
    // restores it from this copy.
    enginePowerTemp = enginePower;
    if (auto* prefs = world().service<engine::Preferences>())
        difficultyLevel = prefs->getInt(Keys::DifficultyLevel);
    smoothFollow_1 = world().find<SmoothFollow>();
    smoothFollow_2 = world().find<SmoothFollow2>();
    for (std::size_t i = 0; i < Wheel_Colliders.size(); ++i)
        if (Wheel_Colliders[i])
            if (auto* marks = Wheel_Colliders[i]->getComponent<WheelSkidmarks>())
                marks->wheelID = static_cast<int>(i);
    // The tag can only turn isPlayer on; a value set beforehand on an untagged car stays.
    if (object().compareTag("Player")) isPlayer = true;
    if (isPlayer)
        if (auto* prefs = world().service<engine::Preferences>())
            dynamicCamera = prefs->getInt(Keys::DynamicCamera) == 1;
    if (auto* driver = getComponent<Car_AI>()) rayPosition = driver->rayPosition;
    originalMaxSpeed = maxSpeed;
    startRoutine(GearChanging());
    rigid = getComponent<engine::RigidBody>();
    if (rigid) {
        rigid->interpolation = engine::Interpolation::Interpolate;
        if (centerOfMass) rigid->setCenterOfMass(centerOfMass->localPosition());
    }
    vehicleAudio = getComponent<TrubekAudio>();
    if (engine::WheelCollider* rear = wheel(2)) {
        // Wheel 2 supplies both curves. Later steps change only their stiffness before assigning
        // them, so the rest of the curve comes from this wheel even for the front pair.
        handBrakeFrictionCurve = rear->sidewaysFriction;
        brakeFrictionCurve = rear->forwardFriction;
        defaultStiffness_BackwardWheels = rear->forwardFriction.stiffness;
        defaultStiffness_Sideways = rear->sidewaysFriction.stiffness;
    }
    if (engine::WheelCollider* front = wheel(0))
        defaultStiffness_ForwardWheels = front->forwardFriction.stiffness;
}

void TrubekController::update() {
    if (isPlayer && shaking) shakeBody();
    if (isPlayer) driveCamera();
    VehicleEngine();
    if (rigid) currentSpeed = glm::length(rigid->velocity()) * kMphPerMetrePerSecond;
    // Stops at the shorter list, so extra colliders or extra wheel models are left alone.
    for (std::size_t i = 0; i < Wheel_Colliders.size() && i < Wheel_Transforms.size(); ++i) {
        if (!Wheel_Colliders[i] || !Wheel_Transforms[i]) continue;
        vec3 position;
        engine::quat rotation;
        Wheel_Colliders[i]->getWorldPose(position, rotation);
        Wheel_Transforms[i]->setPositionAndRotation(position, rotation);
    }
    if (steeringWheel && wheel(0)) {
        // The steering wheel model leans by 34 degrees and turns one and a half times as far as
        // the road wheel, the opposite way in z: a steerAngle of 20 gives -30.
        const engine::quat wanted =
            transform().rotation() * engine::eulerToQuat(vec3(34.0f, 0.0f, -1.5f * wheel(0)->steerAngle));
        steeringWheel->setRotation(engine::nlerp(steeringWheel->rotation(), wanted, dt() * 3.0f));
    }
}

void TrubekController::shakeBody() {
    if (!body) return;
    // The smaller divisor makes the shake stronger with Clutch set: a bodyShakeIntensity of 17
    // swings the roll by 1.7 instead of 1.
    const float d = Clutch ? 10.0f : 17.0f;
    const float roll = static_cast<float>(std::sin(world().time().time * 30.0)) * bodyShakeIntensity / d;
    body->transform().setLocalRotation(engine::eulerToQuat(vec3(0.0f, 0.0f, roll)));
}

void TrubekController::driveCamera() {
    if (!mainCamera) return;
    float& fov = mainCamera->fieldOfView;
    // Nitro leaves early, so the follow cameras' offsets hold their last values until it ends.
    if (nitro_Mode) {
        fov = lerp(fov, nitroFOV, dt());
        return;
    }
    fov = lerp(fov, defaultFOV, dt() * 0.77f);
    if (!dynamicCamera) return;
    auto ease = [&](float& d) {
        // Blending d towards d minus the intensity takes off intensity times dt each frame, a
        // steady pull during an upshift: with intensity 2 and dt 0.02 that is 0.04 per frame.
        // Afterwards the offset eases back to zero.
        d = changingGearUP ? lerp(d, d - dynamicCameraIntensity, dt()) : lerp(d, 0.0f, dt() * 3.0f);
    };
    if (smoothFollow_1) ease(smoothFollow_1->daynamicCameraIntensity);
    if (smoothFollow_2) ease(smoothFollow_2->daynamicCameraIntensity);
}

void TrubekController::VehicleEngine() {
    CalculateRevs();
    // Revs still respond with Clutch set, but drag, torque, steering and brakes keep the values
    // they last had.
    if (Clutch) return;
    // The top speed is held by extra drag, since applyMotorTorque does not look at speed.
    if (rigid) rigid->drag = currentSpeed >= maxSpeed ? 0.3f : 0.05f;
    if (isPlayer && vehicleAudio && vehicleAudio->shakeUtility) {
        vehicleAudio->shakeUtility->currentSpeed = currentSpeed;
        vehicleAudio->shakeUtility->offRoadShaking = !inRoad;
    }
    // The steps below use wheels 0 to 3 directly, so a car with a shorter list goes no further.
    if (Wheel_Colliders.size() < 4) return;
    applyForwardFriction();
    applyMotorTorque();
    applySteering();
    if (handBrake) {
        // The hand brake gives the rear pair its own sideways stiffness and full brakePower,
        // whatever the throttle.
        handBrakeFrictionCurve.stiffness = handBrakeFriction;
        wheel(2)->sidewaysFriction = wheel(3)->sidewaysFriction = handBrakeFrictionCurve;
        wheel(2)->brakeTorque = wheel(3)->brakeTorque = brakePower;
    } else {
        applyRearGrip();
        applyBrakes();
    }
    // Has to follow applyBrakes, which ends by switching the reverse lights off.
    if (reversing && throttleInput < 0.0f) {
        BrakeLights(0.0f);
        BrakeMaterial(minHDR);
        ReverseLights(1.0f);
    }
}

// Sets forward grip for the current speed before the brakes are handled; applyBrakes may then
// replace the front pair's value. One curve serves all wheels, so its stiffness is changed just
// before each assignment.
void TrubekController::applyForwardFriction() {
    if (currentSpeed <= kLowSpeedMph) {
        brakeFrictionCurve.stiffness = brakeFriction;
        for (std::size_t i = 0; i < 4; ++i)
            wheel(i)->forwardFriction = brakeFrictionCurve;
        return;
    }
    brakeFrictionCurve.stiffness = defaultStiffness_ForwardWheels;
    wheel(0)->forwardFriction = wheel(1)->forwardFriction = brakeFrictionCurve;
    brakeFrictionCurve.stiffness = defaultStiffness_BackwardWheels;
    wheel(2)->forwardFriction = wheel(3)->forwardFriction = brakeFrictionCurve;
}

void TrubekController::applyMotorTorque() {
    const float m = reversing ? 2.0f : 1.0f;
    // Backward torque is limited to half power until the car is reversing. With enginePower 1000
    // and throttle -1, a forward-rolling car is held at -500, while a reversing one asks for -2000
    // and is held at -1000.
    const float lowest = reversing ? -enginePower : -0.5f * enginePower;
    auto drive = [&](std::size_t i, float raw) {
        if (engine::WheelCollider* w = wheel(i)) w->motorTorque = std::clamp(raw, lowest, enginePower);
    };
    const float raw = throttleInput * enginePower * m;
    switch (driveWheels) {
        case DriveType::Rear:
            // The gear ratio affects rear-wheel drive alone. The clamp in drive comes after it, so
            // a ratio of 2 at full throttle still gives no more than enginePower.
            drive(2, raw * gearRatioOf(currentGear));
            drive(3, raw * gearRatioOf(currentGear));
            break;
        case DriveType::Front:
            drive(0, raw);
            drive(1, raw);
            break;
        case DriveType::FrontRear:
            for (std::size_t i = 0; i < 4; ++i)
                drive(i, raw);
            break;
        case DriveType::AllWheels:
            // Unlike FrontRear, this also drives wheels beyond the fourth.
            for (std::size_t i = 0; i < Wheel_Colliders.size(); ++i)
                drive(i, raw);
            break;
    }
}

void TrubekController::applySteering() {
    const float target = maxSteer * steerInput;
    float angle = lerp(wheel(0)->steerAngle, target, dt() * steerSensibility);
    // The lock narrows with speed; at rest it is unbounded. A car with no lock at all (0 / 0)
    // keeps a straight wheel rather than a NaN one.
    if (currentSpeed > 0.0f) {
        // With maxSteer 30, a speed of 60 allows 30 / 6 = 5 degrees. At 10 the limit equals
        // maxSteer, and below that it is wider and has no effect on a normal steering target.
        const float limit = std::abs(maxSteer) / (currentSpeed / 10.0f);
        angle = std::clamp(angle, -limit, limit);
    }
    if (!std::isfinite(angle)) angle = 0.0f;
    wheel(0)->steerAngle = wheel(1)->steerAngle = angle;
}

void TrubekController::applyRearGrip() {
    // Computer cars keep their normal sideways grip at any difficulty, as does the player on level
    // 1. On level 0 the player's rear wheels drop to the hand-brake stiffness while inRoad is
    // false.
    if (!isPlayer || difficultyLevel == 1)
        handBrakeFrictionCurve.stiffness = defaultStiffness_Sideways;
    else if (difficultyLevel == 0)
        handBrakeFrictionCurve.stiffness = inRoad ? defaultStiffness_Sideways : handBrakeFriction;
    wheel(2)->sidewaysFriction = wheel(3)->sidewaysFriction = handBrakeFrictionCurve;
}

void TrubekController::applyBrakes() {
    // Braking means throttle against the direction of travel. At 3 mph or less the same input no
    // longer brakes, so the motor torque can carry the car through standstill into the other
    // direction.
    const bool braking = currentSpeed > kBrakeMinMph &&
                         ((throttleInput < 0.0f && !reversing) || (throttleInput > 0.0f && reversing));
    if (braking) {
        brakeFrictionCurve.stiffness = brakeFriction;
        wheel(0)->forwardFriction = wheel(1)->forwardFriction = brakeFrictionCurve;
        // The front pair brakes twice as hard as the rear: brakePower 1000 at throttle -0.5 gives
        // 500 in front and 250 behind.
        wheel(0)->brakeTorque = wheel(1)->brakeTorque = brakePower * std::abs(throttleInput);
        wheel(2)->brakeTorque = wheel(3)->brakeTorque = brakePower * std::abs(throttleInput * 0.5f);
        BrakeLights(1.0f);
        BrakeMaterial(maxHDR);
    } else {
        // Brake torque stays on a wheel until it is changed, so the last braking or hand-brake
        // value has to be cleared here.
        for (std::size_t i : {2u, 3u, 0u, 1u})
            wheel(i)->brakeTorque = 0.0f;
        // This also replaces the low-speed stiffness applyForwardFriction has just given the front
        // wheels; the rear pair keeps it.
        brakeFrictionCurve.stiffness = defaultStiffness_ForwardWheels;
        wheel(0)->forwardFriction = wheel(1)->forwardFriction = brakeFrictionCurve;
        BrakeLights(0.0f);
        BrakeMaterial(minHDR);
    }
    ReverseLights(0.0f);
}

// Finds how far the speed has climbed through the current gear's band, from 0 to 1. With five
// gears and nextGearSpeed 200, gear 2 covers 0.4 to 0.6; a speed of 100 is 0.5, so the target is
// 0.5. GearFactor eases towards that instead of jumping.
void TrubekController::CalculateGearFactor() {
    if (numberOfGears <= 0) return;
    const float f = 1.0f / static_cast<float>(numberOfGears);
    const float lo = f * static_cast<float>(currentGear);
    const float hi = f * static_cast<float>(currentGear + 1);
    const float s = nextGearSpeed != 0.0f ? std::abs(currentSpeed / nextGearSpeed) : 0.0f;
    const float target = lo == hi ? 0.0f : std::clamp((s - lo) / (hi - lo), 0.0f, 1.0f);
    GearFactor = lerp(GearFactor, target, dt() * 5.0f);
}

// The branches are in order of priority: Clutch, then nitro, then an upshift, then normal driving.
// GearFactor is refreshed first because the last branch builds the revs from it.
void TrubekController::CalculateRevs() {
    CalculateGearFactor();
    engine::AudioSource* engineSource = vehicleAudio ? vehicleAudio->engineSource.get() : nullptr;
    if (Clutch) {
        if (Revs < 0.6f) {
            Revs = lerp(Revs, std::abs(throttleInput), dt() * 10.0f);
        } else if (throttleInput != 1.0f) {
            shaking = false;
            Revs = lerp(Revs, std::abs(throttleInput), dt() * 10.0f);
            if (vehicleAudio) vehicleAudio->stopRandom = true;
        } else {
            shaking = true;
            // A triangle wave with a period of 0.14 s: r runs from 0 to 2 while p climbs to 1 and
            // falls back, so Revs swings between 0.6 and 1. At r 0.5, p is 0.5 and Revs is 0.8.
            const double r = std::fmod(world().time().time / 0.07, 2.0);
            const float p = 1.0f - static_cast<float>(std::abs(r - 1.0));
            Revs = 0.6f + 0.39999998f * p;
            if (vehicleAudio) {
                vehicleAudio->stopRandom = false;
                if (exhaustFlame) vehicleAudio->Play_RandomFlame_Sound();
            }
        }
    } else if (nitro_Mode) {
        Revs = lerp(Revs, 1.0f, dt() * 5.0f);
        if (engineSource)
            engineSource->pitch = lerp(engineSource->pitch, vehicleAudio->PitchMax * 0.95f, dt());
    } else if (changingGearUP) {
        // Taken from the stored full power, not from enginePower, so repeated frames do not cut it
        // further: 300 stays at 200 for the whole shift.
        enginePower = enginePowerTemp / 1.5f;
        Revs = lerp(Revs, 0.3f, dt() * 5.0f);
        if (engineSource) engineSource->volume = lerp(engineSource->volume, 0.1f, dt() * 2.0f);
    } else {
        const float g =
            numberOfGears > 0 ? static_cast<float>(currentGear) / static_cast<float>(numberOfGears) : 0.0f;
        // The bracket runs from CurveFactor(g) at the bottom of the gear's band to 1 at its top,
        // and the gear ratio then scales it.
        const float target = (GearFactor + (1.0f - GearFactor) * CurveFactor(g)) * gearRatioOf(currentGear);
        Revs = lerp(Revs, target, changingGearDown ? dt() * 100.0f : dt());
        enginePower = enginePowerTemp;
        // Brings back the volume that the upshift branch faded towards 0.1.
        if (engineSource)
            engineSource->volume = lerp(engineSource->volume, vehicleAudio->engineVolume, dt() * 2.0f);
    }
}

engine::Routine TrubekController::GearChanging() {
    for (;;) {
        // The wait stands at the top so that every pass gives up control, including those that
        // take the continue below.
        co_await engine::seconds(0.01);
        if (reversing) {
            currentGear = 0;
            continue;
        }
        const int g = currentGear;
        const float s = nextGearSpeed != 0.0f ? std::abs(currentSpeed / nextGearSpeed) : 0.0f;
        const float f = numberOfGears > 0 ? 1.0f / static_cast<float>(numberOfGears) : 1.0f;
        // Each gear owns an equal share of nextGearSpeed. With five gears and nextGearSpeed 200,
        // gear 2 shifts down below 80 and up above 120.
        if (g >= 1 && s < f * static_cast<float>(g)) {
            currentGear = g - 1;
            // This routine clears the flag only when the next upshift begins; until then
            // CalculateRevs uses its faster rev change in normal driving.
            changingGearDown = true;
            if (exhaustFlame && world().random().below(2) == 1 && vehicleAudio)
                vehicleAudio->Play_Flame_Sound();
        }
        if (s > f * static_cast<float>(g + 1) && currentGear < numberOfGears - 1) {
            // The flag goes up before the delay and the gear changes after it, so for
            // GearShiftDelay seconds CalculateRevs lowers power, revs and volume while the old
            // gear is still engaged.
            changingGearUP = true;
            changingGearDown = false;
            if (isPlayer && vehicleAudio) vehicleAudio->Play_ChangeGear_Sound();
            co_await engine::seconds(GearShiftDelay);
            changingGearUP = false;
            currentGear = currentGear + 1;
        }
    }
}

void TrubekController::fixedUpdate() {
    if (rigid) {
        // The cosine of the angle between the car's nose and its motion. Above 0.5, within 60
        // degrees of forward, it drives forward; below -0.5 it reverses. In between, as in a
        // sideways slide, reversing keeps its last value so it does not flicker.
        const float d =
            glm::dot(engine::safeNormalize(transform().forward()), engine::safeNormalize(rigid->velocity()));
        if (d > 0.5f) {
            reversing = false;
            if (isPlayer && smoothFollow_2) smoothFollow_2->YOffset = 0.0f;
        } else if (d < -0.5f) {
            reversing = true;
            // The view turns round only above 1 mph, so a slight roll backwards does not flip it,
            // and the dashboard camera is left facing ahead.
            if (isPlayer && currentSpeed > 1.0f && smoothFollow_2 && !smoothFollow_2->dashboardCameraMode)
                smoothFollow_2->YOffset = 180.0f;
        }
    }
    Ground_Check();
}

void TrubekController::Ground_Check() {
    if (!object().compareTag("Player") || !rayPosition) return;
    // The ray follows the marker's own down direction, so it tilts with the car.
    const auto hit =
        engine::physicsOf(scene()).raycast(rayPosition->position(), -rayPosition->up(), kGroundRayLength);
    // With nothing within reach, as in a jump, both inRoad and the rumble stay as they were.
    if (!hit) return;
    engine::AudioSource* rumble = vehicleAudio ? vehicleAudio->grassSkidSource.get() : nullptr;
    // The tag "Ground" marks the surface beside the road, so a hit on it clears inRoad; any other
    // surface counts as road.
    if (hit->tag() == "Ground") {
        inRoad = false;
        if (currentSpeed > kGrassRumbleMph) {
            if (rumble && !rumble->isPlaying()) rumble->play();
            // Leaving here keeps the rumble going. Slow driving on that surface and any driving on
            // the road both reach the stop below.
            return;
        }
    } else {
        inRoad = true;
    }
    if (rumble && rumble->isPlaying()) rumble->stop();
}

}  // namespace Korvath
