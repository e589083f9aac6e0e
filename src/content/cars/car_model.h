#pragma once

#include "content/geometry/car_shape.h"
#include "engine/physics/wheel_friction_curve.h"
#include "vehicle/vehicle_types.h"

#include <string>
#include <vector>

namespace content {

class JsonReader;

/// How a car drives: the "handling" object of its data file. Values the file leaves out keep
/// these defaults.
struct CarHandling {
    Korvath::DriveType drive = Korvath::DriveType::Rear;
    float mass = 1200.0f;                  // kg
    vec3 centreOfMass{0.0f, 0.32f, 0.0f};  // car space, metres
    float enginePower = 800.0f;            // N m per driven wheel at full throttle
    float brakePower = 1400.0f;            // N m
    float maxSpeed = 100.0f;               // mph
    float maxSteer = 38.0f;                // degrees
    float steerSensibility = 8.0f;         // per second
    float brakeFriction = 3.0f;
    float handBrakeFriction = 0.55f;
    int numberOfGears = 6;
    std::vector<float> gearRatio{0.0f, 1.0f, 0.97f, 0.94f, 0.91f, 0.88f, 0.85f};
    float nextGearSpeed = 115.0f;  // mph spanned by all gears
    float gearShiftDelay = 0.45f;  // seconds
    // Suspension and tyres.
    float suspensionDistance = 0.25f;  // metres of travel
    float springFrequency = 1.8f;      // Hz
    float springDamping = 0.9f;
    float springTarget = 0.4f;
    float forceHeight = 0.25f;  // metres above the contact where the tyres push
    float wheelMass = 20.0f;    // kg
    engine::WheelFrictionCurve forwardFriction{0.5f, 1.0f, 1.2f, 0.85f, 1.5f};
    engine::WheelFrictionCurve sidewaysFriction{0.3f, 1.0f, 0.9f, 0.8f, 1.5f};
    float rearSidewaysStiffness = 1.7f;  // the rear pair holds a little more, for stability
    Korvath::NitroBoostPower nitroBoost = Korvath::NitroBoostPower::X2;
    float engineVolume = 0.8f;
    float pitchMin = 0.43f;
    float pitchMax = 1.2f;
};

/// One car's data file: its shape and its handling.
struct CarModel {
    std::string file;
    CarShape shape;
    CarHandling handling;
};

/// Reads a car's data file; a file that cannot be used throws AssetError.
CarModel loadCarModel(const std::string& file);
CarHandling readHandling(const JsonReader& handling);

/// The six cars in garage order, by data file name.
const std::vector<std::string>& carFileNames();

}  // namespace content
