/*
 * Rolls the object with a sine of game time while one of three flags is set, and otherwise returns
 * it to the rotation saved at start.
 */
#include "race/shake_utility.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <cmath>

namespace Korvath {

void Shake_Utility::start() {
    originalRotation = transform().localRotation();
}

void Shake_Utility::update() {
    const float a = static_cast<float>(std::sin(world().time().time * 30.0));
    // Causes don't add up: collision wins over off-road, which wins over a timed shake. At
    // intensity 5 a collision peaks at 0.5.
    float roll = 0.0f;
    if (collisionShaking)
        roll = a * shakeIntensity / 10.0f;
    else if (offRoadShaking)
        roll = a * shakeIntensity * currentSpeed / 1523.0f;
    else if (delayShaking)
        roll = a * shakeIntensity / 10.0f;
    else {
        transform().setLocalRotation(originalRotation);
        return;
    }
    transform().setLocalRotation(engine::eulerToQuat(engine::vec3(0.0f, 0.0f, roll)));
}

void Shake_Utility::Shake_Now(float duration, float Intensity) {
    // Dropping overlapping calls leaves one routine pending, so an earlier shake can't end a later
    // one.
    if (isShaking) return;
    isShaking = delayShaking = true;
    shakeIntensity = Intensity;
    startRoutine(timedShake(duration));
}

engine::Routine Shake_Utility::timedShake(float duration) {
    co_await engine::seconds(duration);
    isShaking = delayShaking = false;
}

}  // namespace Korvath
