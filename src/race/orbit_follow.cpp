/*
 * Finds the player's car once, then turns the camera smoothly toward the car's pitch and yaw and
 * places it behind a pivot above the car. Angles are eased, while the position follows directly
 * from them. Without a target, update() does nothing.
 */
#include "race/orbit_follow.h"

#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "race/camera_smoothing.h"
#include "race/car_ai.h"
#include "vehicle/trubek_controller.h"

namespace Korvath {

using engine::vec3;

void OrbitFollow::start() {
    startRoutine(startSequence());
}

engine::Routine OrbitFollow::startSequence() {
    // Searching after the first frame lets a car that is added during that frame be found.
    co_await engine::endOfFrame();
    engine::Object* car = world().findWithTag("Player");
    target = car ? &car->transform() : nullptr;
    if (car) {
        onTargetFound(*car);
        placeAbove(*car);
    }
    started = true;
}

void OrbitFollow::placeAbove(engine::Object& car) {
    transform().setPosition(car.transform().position() + vec3(0.0f, 300.0f, 0.0f));
    // The look point is the car's sensor origin (its front, at bumper height).
    engine::Transform* lookAt = &car.transform();
    if (auto* driver = car.getComponent<Car_AI>(); driver && driver->rayPosition)
        lookAt = driver->rayPosition.get();
    transform().lookAt(lookAt->position());
}

float OrbitFollow::AdjustLineOfSight(const vec3& point, const vec3& direction) {
    // An empty mask skips the ray and keeps the full distance.
    if (lineOfSightMask == 0) return distance;
    const auto hit = engine::physicsOf(scene()).raycast(point, direction, distance, lineOfSightMask);
    return hit ? hit->distance : distance;
}

void OrbitFollow::update() {
    if (!started || !target) return;
    const float dt = world().time().deltaTime;
    const vec3 own = transform().eulerAngles();
    const vec3 aim = target->eulerAngles();
    const float pitch = smoothDampAngle(own.x, aim.x + Angle, xVelocity, smooth, dt);
    const float yaw = smoothDampAngle(own.y, aim.y + yawOffset(), yVelocity, smooth, dt);
    transform().setEulerAngles(vec3(pitch, yaw, 0.0f));
    // Taken after the new rotation is set; otherwise the camera would sit at the previous frame's
    // angle. With a level car and default values, the settled camera is 0.5 + 4.56 * sin(6.39°),
    // about 1 m, above the target.
    const vec3 back = transform().rotation() * vec3(0.0f, 0.0f, -1.0f);
    const vec3 pivot = target->position() + vec3(0.0f, height, 0.0f);
    transform().setPosition(pivot + back * AdjustLineOfSight(pivot, back));
}

}  // namespace Korvath
