/*
 * Moves a value toward a target step by step and finds the shorter turn between two angles; the
 * caller keeps the velocity between steps.
 */
#include "race/camera_smoothing.h"

#include <algorithm>
#include <cmath>

namespace Korvath {

float smoothDampTowards(float current, float target, float& velocity, float smoothTime, float dt) {
    const float t = std::max(smoothTime, 0.0001f);
    const float omega = 2.0f / t;
    const float x = omega * dt;
    // Approximates exp(-x): x = 1 gives 1 / 2.715, about 0.368. It stays within 0..1 for any x
    // from 0 up, so a long frame does not make the motion blow up.
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float delta = current - target;
    const float m = (velocity + omega * delta) * dt;
    velocity = (velocity - omega * m) * k;
    float result = target + (delta + m) * k;
    // Equal truth values mean the result has reached or passed the target, from below or from
    // above.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

float angleDifference(float a, float b) {
    // Wraps the difference into 0..360 first: from 350 to 10, -340 becomes 20; from 10 to 350, 340
    // stays and is returned as -20.
    float r = (b - a) - 360.0f * std::floor((b - a) / 360.0f);
    r = std::clamp(r, 0.0f, 360.0f);
    return r > 180.0f ? r - 360.0f : r;
}

}  // namespace Korvath
