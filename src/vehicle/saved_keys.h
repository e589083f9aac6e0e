#pragma once

// Saved settings the driving code reads. Kept in one place so each key is spelled once.
namespace Korvath::keys {
inline constexpr const char* kDifficultyLevel = "Difficulty Level";
inline constexpr const char* kDynamicCamera = "Dynamic_Camera";
inline constexpr const char* kControlType = "ControlType";
inline constexpr const char* kAccelSensibility = "accelSensibility";
inline constexpr const char* kSteeringWheelSens = "SteeringWheelSens";
}  // namespace Korvath::keys
