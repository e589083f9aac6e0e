#pragma once

namespace Korvath {

/// Which wheels receive motor torque.
enum class DriveType { Front = 0, Rear = 1, FrontRear = 2, AllWheels = 3 };

/// Control family of the player input.
enum class InputType { Keyboard = 0, Mobile = 1 };

/// Mass factor while nitro burns: X1 halves the mass, X2 thirds it, X3 quarters it.
enum class NitroBoostPower { X1 = 0, X2 = 1, X3 = 2 };

inline float nitroMassFactor(NitroBoostPower power) {
    switch (power) {
        case NitroBoostPower::X1:
            return 0.5f;
        case NitroBoostPower::X2:
            return 1.0f / 3.0f;
        case NitroBoostPower::X3:
            return 0.25f;
    }
    return 1.0f;
}

/// Miles per hour in one metre per second.
inline constexpr float kMphPerMetrePerSecond = 2.2369363f;

}  // namespace Korvath
