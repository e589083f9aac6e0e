/*
 * Caps cars by tag while they overlap the trigger and restores each car's own limit when it
 * leaves. The zone stores nothing per car, so several can be inside at once.
 */
#include "race/speed_limiter.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "vehicle/nitro_feature.h"
#include "vehicle/trubek_controller.h"

namespace Korvath {

void Speed_Limiter::onTriggerStay(engine::Collider& other) {
    engine::Object& car = other.object();
    auto* controller = car.getComponent<TrubekController>();
    if (car.compareTag(PlayerTag)) {
        // Written again on every stay callback, so the cap returns if something else changes
        // maxSpeed inside the zone.
        if (controller) controller->maxSpeed = playerSpeed;
    } else if (car.compareTag(RacerTag)) {
        if (controller) controller->maxSpeed = racerSpeed;
        if (auto* nitro = car.getComponent<Racer_Nitro>()) nitro->inSpeedLimiter = true;
    }
}

void Speed_Limiter::onTriggerExit(engine::Collider& other) {
    engine::Object& car = other.object();
    const bool racer = car.compareTag(RacerTag);
    // Objects with neither tag were not capped on entry, so their limit is left alone.
    if (!racer && !car.compareTag(PlayerTag)) return;
    if (auto* controller = car.getComponent<TrubekController>())
        controller->maxSpeed = controller->originalMaxSpeed;
    if (racer)
        if (auto* nitro = car.getComponent<Racer_Nitro>()) nitro->inSpeedLimiter = false;
}

}  // namespace Korvath
