/*
 * Trails the player's car from behind and above. A start routine finds the car and caches its
 * parts; until then, or if it has no rigid body, the per-frame update does nothing. Each update
 * eases yaw and height from the camera's own current transform, so the previous frame's pose is
 * the filter's only memory.
 */
#include "race/smooth_follow.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "race/camera_smoothing.h"
#include "race/car_ai.h"
#include "vehicle/trubek_controller.h"

namespace Korvath {

using engine::vec3;

void SmoothFollow::start() {
    startRoutine(startSequence());
}

engine::Routine SmoothFollow::startSequence() {
    co_await engine::endOfFrame();
    engine::Object* car = world().findWithTag("Player");
    if (!car) co_return;
    target = &car->transform();
    carController = car->getComponent<TrubekController>();
    carRigidBody = car->getComponent<engine::RigidBody>();
    // Starts 300 m above the car; the height damping in update() then brings the camera down.
    transform().setPosition(car->transform().position() + vec3(0.0f, 300.0f, 0.0f));
    engine::Transform* lookAt = &car->transform();
    if (auto* driver = car->getComponent<Car_AI>(); driver && driver->rayPosition)
        lookAt = driver->rayPosition.get();
    transform().lookAt(lookAt->position());
}

void SmoothFollow::update() {
    if (!target || !carRigidBody) return;
    const float dt = world().time().deltaTime;
    isReversing = carController && carController->reversing;
    // Kept as designed: the wanted yaw is negated, not turned round, while reversing.
    const float targetYaw = target->eulerAngles().y;
    const float wanted = isReversing ? -targetYaw : targetYaw;
    const engine::quat wantedTurn = engine::eulerToQuat(vec3(0.0f, wanted, 0.0f));
    const vec3 lookPoint = target->position() + wantedTurn * offset;
    // The yaw rate grows with speed up to 3 per second, reached at about 13.3. At 5 it is 3 x
    // 0.375 = 1.125, and at a standstill it is 0, so the yaw holds.
    rotationDamping = 3.0f * std::clamp(glm::length(carRigidBody->velocity()) * 3.0f / 40.0f, 0.0f, 1.0f);
    const float ownYaw = transform().eulerAngles().y;
    const float yaw = ownYaw + angleDifference(ownYaw, wanted) * std::clamp(rotationDamping * dt, 0.0f, 1.0f);
    const float startHeight = transform().position().y;
    vec3 position = lookPoint - engine::eulerToQuat(vec3(0.0f, yaw, 0.0f)) * vec3(0.0f, 0.0f, 1.0f) *
                                    (distance + daynamicCameraIntensity);
    // Only the height is eased; x and z follow directly from the yaw. The clamp stops a long frame
    // from overshooting.
    position.y =
        startHeight + (lookPoint.y + height - startHeight) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
    transform().setPosition(position);
    // Aims after the move, because the direction depends on the new position.
    transform().lookAt(lookPoint);
}

}  // namespace Korvath
