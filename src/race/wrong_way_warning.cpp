/*
 * Times how long the player's car has been moving away from its next checkpoint and shows or hides
 * the warning to match. Without a player, checkpoint or rigid body the car counts as not driving
 * backwards.
 */
#include "race/wrong_way_warning.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "race/car_position.h"
#include "race/required.h"

namespace Korvath {

void WrongWay_Warning::start() {
    setActiveIfSet(warning, false);
}

void WrongWay_Warning::update() {
    const float dt = world().time().deltaTime;
    if (dt <= 0.0f) return;  // paused: keep what shows
    engine::Object* player = scene().findWithTag("Player");
    const auto* progress = player ? player->getComponent<Car_Position>() : nullptr;
    const auto* body = player ? player->getComponent<engine::RigidBody>() : nullptr;
    const engine::Object* next = progress ? progress->nextCheckpoint.get() : nullptr;
    bool backwards = false;
    if (next && body) {
        const engine::vec3 ahead = next->transform().position() - player->transform().position();
        const float length = glm::length(ahead);
        // The dot product is the speed towards the checkpoint: 5 m/s straight away from it gives
        // -5 and counts, while 5 m/s across gives 0. The length test avoids dividing by zero.
        backwards = length > 0.0f && glm::dot(body->velocity(), ahead / length) < -minSpeed;
    }
    // One frame that is not backwards restarts the count from zero.
    backwardsFor_ = backwards ? backwardsFor_ + dt : 0.0f;
    const bool show = backwardsFor_ >= holdSeconds;
    if (engine::Object* w = warning.get(); w && w->activeSelf() != show) w->setActive(show);
}

}  // namespace Korvath
