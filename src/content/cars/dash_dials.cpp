/*
 * Scales the car's revs and speed to 0..1 on each late update, eases a stored reading toward each,
 * and turns the needles from their rest rotations by the angle for that reading.
 */
#include "content/cars/dash_dials.h"

#include "content/geometry/car_body.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "vehicle/trubek_controller.h"

#include <algorithm>
#include <cmath>

namespace content {

void DashDials::lateUpdate() {
    const Korvath::TrubekController* c = car.get();
    if (!c) return;
    // The revs run about 0..1 through each gear; the needle idles a little above the first mark.
    const float revsWanted = std::clamp(0.1f + 0.85f * c->Revs, 0.0f, 1.0f);
    const float speedWanted = std::clamp(std::abs(c->currentSpeed) / fullScaleMph, 0.0f, 1.0f);
    // The exponential keeps the easing's pace the same at any frame rate: with a response of 8, a
    // 1/60 s frame closes about 12% of the gap.
    const float ease = 1.0f - std::exp(-response * world().time().deltaTime);
    revs_ += (revsWanted - revs_) * ease;
    speed_ += (speedWanted - speed_) * ease;
    const auto turn = [](float reading) {
        return glm::angleAxis(dialNeedleAngle(reading) * engine::kDegToRad, engine::vec3(0, 0, 1));
    };
    if (engine::Transform* t = revNeedle.get()) t->setLocalRotation(revRest * turn(revs_));
    if (engine::Transform* t = speedNeedle.get()) t->setLocalRotation(speedRest * turn(speed_));
}

}  // namespace content
