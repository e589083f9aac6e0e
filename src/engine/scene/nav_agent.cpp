/*
 * Moves the object straight toward its destination each frame and forgets the destination once
 * within the stopping distance.
 */
#include "engine/scene/nav_agent.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

void NavAgent::setDestination(const vec3& point) {
    destination_ = point;
    hasDestination_ = true;
}

float NavAgent::remainingDistance() const {
    return hasDestination_ ? glm::length(destination_ - transform().position()) : 0.0f;
}

void NavAgent::update() {
    if (!hasDestination_) return;
    Transform& t = transform();
    const vec3 here = t.position();
    const vec3 toGoal = destination_ - here;
    const float distance = glm::length(toGoal);
    // The 1e-4 floor keeps the division by distance below away from zero when stoppingDistance is
    // 0.
    if (distance <= std::max(stoppingDistance, 1e-4f)) {
        hasDestination_ = false;
        return;
    }
    const float step = std::max(speed, 0.0f) * world().time().deltaTime;
    // At 3.5 m/s a 0.1 s frame steps 0.35 m, which is 5% of a 7 m path; a step that would
    // overshoot lands on the goal.
    t.setPosition(step >= distance ? destination_ : here + toGoal * (step / distance));
    const vec3 flat(toGoal.x, 0.0f, toGoal.z);
    // A goal straight above or below gives no heading, so the rotation stays.
    if (glm::length(flat) > 1e-4f) t.setRotation(lookRotation(flat));
}

}  // namespace engine
