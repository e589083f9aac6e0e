#pragma once

namespace Korvath {

/// Critically damped approach of `current` to `target` over about `smoothTime` seconds, with
/// the velocity kept in `velocity` between calls; no speed limit. It never overshoots: passing
/// the target lands on it and stops. (Game Programming Gems 4, 1.10.)
float smoothDampTowards(float current, float target, float& velocity, float smoothTime, float dt);

/// Signed difference from angle a to angle b in degrees, the shorter way round (-180..180].
float angleDifference(float a, float b);

/// Smooths an angle toward another along the shorter turn.
inline float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    return smoothDampTowards(current, current + angleDifference(current, target), velocity, smoothTime, dt);
}

}  // namespace Korvath
