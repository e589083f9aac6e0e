/*
 * Drives a computer car along a closed list of waypoints and gets it moving again when blocked. On
 * each fixed step AI_Sensors() refreshes the speed, the ray flags and the avoidance steering;
 * update() reads them, adds waypoint steering and writes steer and throttle to the
 * TrubekController. Two routines started from the sensor step deal with a stuck car: one backs it
 * up for a while, the other moves it to the previous waypoint. Collect() has to fill the shared
 * list first, since no car is steered or put back while it is empty.
 */
#include "race/car_ai.h"

#include "engine/core/colour.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "race/car_position.h"
#include "race/checkpoints.h"
#include "race/debug_lines.h"
#include "vehicle/nitro_feature.h"
#include "vehicle/trubek_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Korvath {

namespace {

constexpr float kMpsToKmh = 3.6f;
constexpr float kBrakeAboveKmh = 30.0f;
// The limit for backing out lies above the one for a respawn: a car held at 8 km/h may back out
// but is not sampled for a respawn.
constexpr float kReverseBelowKmh = 10.0f;
constexpr float kRespawnBelowKmh = 7.0f;

void collectBelow(engine::Transform& parent, Waypoint_System::Waypoints& out) {
    for (engine::Transform* child : parent.children()) {
        out.emplace_back(*child);
        collectBelow(*child, out);
    }
}

}  // namespace

// Empties the shared vector in place rather than replacing it, so drivers that already hold the
// pointer see the new list. The system's own transform is left out. A point with one child,
// followed by a second point, gives Way 0, Way 1 for the child and Way 2.
void Waypoint_System::Collect() {
    waypoints->clear();
    collectBelow(transform(), *waypoints);
    index = 0;
    for (auto& point : *waypoints) {
        point->object().setName(fmt::format("Way {}", index));
        ++index;
    }
}

void Waypoint_System::update() {
    if (!DebugLines::enabled()) return;
    const engine::Colour green(0.0f, 1.0f, 0.0f);
    for (std::size_t i = 0; i < waypoints->size(); ++i) {
        engine::Transform* here = (*waypoints)[i].get();
        if (!here) continue;
        DebugLines::sphere(here->position(), 1.0f, green);
        // The modulo links the last point back to the first. The loop body does not run on an
        // empty list, so it cannot divide by 0.
        if (engine::Transform* next = (*waypoints)[(i + 1) % waypoints->size()].get())
            DebugLines::line(here->position(), next->position(), lineColor);
    }
}

void Car_AI::start() {
    racerNitro = getComponent<Racer_Nitro>();
    if (engine::Object* pathObject = scene().findObject(pathName))
        path = pathObject->getComponent<Waypoint_System>();
    // Shares the path's list instead of copying it, so a later Collect() still reaches this car.
    // Without a path the car keeps its current list, empty by default.
    if (Waypoint_System* p = path.get())
        waypoints = p->waypoints;
    else
        engine::logError("{}: no path '{}' with a Waypoint_System for 'pathName'", object().name(), pathName);
    currentLap = 0;
    if (auto* progress = getComponent<Car_Position>()) {
        progress->currentLap = 0;
        progress->currentCheckpoint = 0;
        // Until a Checkpoint_Trigger sets another target, the standing score measures the distance
        // to checkpoint 0.
        if (auto* checkpoints = world().find<Checkpoint_Manager>();
            checkpoints && !checkpoints->checkpoints.empty())
            progress->nextCheckpoint = checkpoints->checkpoints.front();
    }
    vController = getComponent<TrubekController>();
}

// The index must lie inside the list, so callers wrap it first. A lost waypoint yields the car's
// own position: update() then finds a distance of about 0, within remainingDistance, and moves on
// to the next point.
engine::vec3 Car_AI::waypointPosition(int index) const {
    const engine::Transform* point = (*waypoints)[static_cast<std::size_t>(index)].get();
    return point ? point->position() : transform().position();
}

void Car_AI::update() {
    if (!raceStarted) return;
    if (Racer_Nitro* nitro = racerNitro.get()) nitro->frontHit = front_Hit_Center;
    TrubekController* controller = vController.get();
    if (!controller || waypoints->empty()) return;

    if (currentWaypoint >= waypointCount()) currentWaypoint = 0;
    engine::vec3 target = waypointPosition(currentWaypoint);
    target.y = transform().position().y;
    const engine::vec3 local = transform().inverseTransformPoint(target);
    const float d = glm::length(local);
    // The horizontal sine of the angle to the waypoint, positive to the right, wherever the
    // waypoint lies. Sitting exactly on the waypoint gives no direction: straight on rather than
    // divide by 0.
    newSteer = followWaypoint && d > 0.0f ? local.x / d : 0.0f;
    // With a waypoint 3 m to the right and 40 m ahead, newSteer is 3 / 40.1 = 0.075, just over the
    // default limit of 0.07, so the car brakes above 30 km/h. While obstacles have switched
    // followWaypoint off, newSteer is 0 and bends cause no braking.
    isBraking = std::abs(newSteer) > steerLimit && carSpeed > kBrakeAboveKmh;
    if (d <= remainingDistance) {
        ++currentWaypoint;
        if (currentWaypoint >= waypointCount()) currentWaypoint = 0;
    }
    // The two parts can add up past full lock: 0.7 toward the waypoint and 0.5 from the rays make
    // 1.2, cut to 1.
    controller->steerInput = std::clamp(newSteer + steerInput_Temp, -1.0f, 1.0f);
    controller->throttleInput = (isReversing || isBraking || front_Hit_Center) ? -1.0f : 1.0f;
    if (debugBrake && DebugLines::enabled())
        DebugLines::sphere(transform().position(), gizmoRadius,
                           isBraking ? engine::Colour(1, 0, 0) : engine::Colour(0, 1, 0));
}

// Turns the ray about the car's up axis, a positive angle pointing right. A distance of 0 is still
// a hit, so callers test for >= 0 and -1 stands for nothing seen.
float Car_AI::castRay(const engine::vec3& origin, const Ray& ray, bool* carAhead) {
    const engine::vec3 direction =
        glm::angleAxis(ray.angle * engine::kDegToRad, transform().up()) * transform().forward();
    const auto hit = engine::physicsOf(scene()).raycast(origin, direction, ray.length, raycastLayers, true);
    // The first collider met decides: a trigger or a part of this car hides what lies beyond.
    const bool seen = hit && !hit->collider->isTrigger() && &hit->root() != &object();
    if (carAhead)
        *carAhead = seen && (hit->object().compareTag("Racer") || hit->object().compareTag("Player"));
    drawRay(origin, direction, ray.length, seen);
    return seen ? hit->distance : -1.0f;
}

void Car_AI::drawRay(const engine::vec3& origin, const engine::vec3& direction, float length,
                     bool hit) const {
    if (!DebugLines::enabled()) return;
    DebugLines::line(origin, origin + direction * length,
                     hit ? engine::Colour(1, 0, 0) : engine::Colour::white());
}

void Car_AI::AI_Sensors() {
    if (auto* body = getComponent<engine::RigidBody>()) carSpeed = glm::length(body->velocity()) * kMpsToKmh;
    const engine::Transform* origin = rayPosition.get();
    // Without a ray origin the step ends here: flags and steering keep their last values and
    // neither stuck check runs.
    if (!origin) {
        engine::logError("{}: required reference 'rayPosition' is not set", object().name());
        return;
    }
    const engine::vec3 from = origin->position();
    const auto share = [](float distance, float length) { return std::clamp(distance / length, 0.0f, 1.0f); };

    // Each angled ray steers away from its own side, harder the nearer the hit. A right side hit
    // at 1 m of 4 has a share of 0.25 and gives 0.5 * 0.25 - 0.5 = -0.375, to the left; a right
    // centre hit with the same share gives -0.75.
    float hit = castRay(from, {sideSensorAngle, sideSensorLength}, nullptr);
    cornerRight_Hit = hit >= 0.0f;
    steerInput_cornerRight = cornerRight_Hit ? 0.5f * share(hit, sideSensorLength) - 0.5f : 0.0f;
    hit = castRay(from, {-sideSensorAngle, sideSensorLength}, nullptr);
    cornerLeft_Hit = hit >= 0.0f;
    steerInput_cornerLeft = cornerLeft_Hit ? 0.5f - 0.5f * share(hit, sideSensorLength) : 0.0f;
    hit = castRay(from, {centerSensorAngle, centerSensorLength}, nullptr);
    centerRight_Hit = hit >= 0.0f;
    steerInput_centerRight = centerRight_Hit ? share(hit, centerSensorLength) - 1.0f : 0.0f;
    hit = castRay(from, {-centerSensorAngle, centerSensorLength}, nullptr);
    centerLeft_Hit = hit >= 0.0f;
    steerInput_centerLeft = centerLeft_Hit ? 1.0f - share(hit, centerSensorLength) : 0.0f;
    bool carAhead = false;
    castRay(from, {0.0f, frontSensorLength}, &carAhead);
    // The front ray adds no steering and does not count as a blocked side; update() answers it
    // with the throttle.
    front_Hit_Center = carAhead;

    if (centerLeft_Hit && centerRight_Hit) steerInput_centerRight = 1.0f;  // blocked both ways: swerve right
    const bool anyAngled = cornerRight_Hit || cornerLeft_Hit || centerRight_Hit || centerLeft_Hit;
    raysHit = anyAngled;
    steerInput_Temp = anyAngled ? steerInput_cornerRight + steerInput_cornerLeft + steerInput_centerRight +
                                      steerInput_centerLeft
                                : 0.0f;
    // A side ray alone reaches at most 0.5, so it is blended with the waypoint steering. A lone
    // centre hit nearer than half its ray length goes past 0.5 and takes over.
    followWaypoint = std::abs(steerInput_Temp) <= 0.5f;

    if (canReverseCheck && carSpeed <= kReverseBelowKmh && anyAngled && !checkReversing)
        startRoutine(Check_Reversing());
    if (canRespawn) Respawn_Check();
}

// The first second filters out brief stops; carSpeed is refreshed by the sensors meanwhile. A car
// that is still slow backs up for three seconds, and the last two hold off the next attempt,
// because checkReversing stays set until the end.
engine::Routine Car_AI::Check_Reversing() {
    checkReversing = true;
    co_await engine::seconds(1.0);
    if (carSpeed <= kReverseBelowKmh) isReversing = true;
    co_await engine::seconds(3.0);
    isReversing = false;
    co_await engine::seconds(2.0);
    checkReversing = false;
}

// Asks for no ray hit, unlike the reversing check, so a car standing still in the open is sampled
// too. respawnCheking keeps later fixed steps from starting a second series.
void Car_AI::Respawn_Check() {
    if (canReverseCheck && carSpeed <= kRespawnBelowKmh && !respawnCheking) startRoutine(Check_Respawn());
}

/// Drops a stuck car back on the path after four slow samples in a row.
engine::Routine Car_AI::Check_Respawn() {
    respawnCheking = true;
    for (bool* slow : respawnSamples()) {
        co_await engine::seconds(world().time().timeScale);
        // One sample above the limit discards the whole series, and the next slow fixed step
        // begins again with the first flag.
        if (carSpeed > kRespawnBelowKmh) {
            clearRespawnCheck();
            co_return;
        }
        *slow = true;
    }
    respawn();
    checkReversing = false;
    isReversing = false;
    clearRespawnCheck();
}

void Car_AI::clearRespawnCheck() {
    for (bool* flag : respawnSamples())
        *flag = false;
    respawnCheking = false;
}

// Leaves currentWaypoint as it is, so the car drives the stretch before it again. On a path of 5
// points with currentWaypoint 0 it lands on point 4, facing point 0.
void Car_AI::respawn() {
    if (waypoints->empty()) return;
    if (currentWaypoint >= waypointCount()) currentWaypoint = 0;
    // The path is closed: the waypoint before the first is the last.
    const int previous = currentWaypoint > 0 ? currentWaypoint - 1 : waypointCount() - 1;
    const engine::vec3 at = waypointPosition(previous) + engine::vec3(0.0f, respawnYOffset, 0.0f);
    engine::vec3 ahead = waypointPosition(currentWaypoint);
    ahead.y = at.y;
    transform().setPosition(at);
    if (auto* body = getComponent<engine::RigidBody>()) body->setPosition(at);
    // ahead has been given the car's new height, which keeps the car level. On a path with a
    // single point both places coincide, and the old rotation stays because a zero vector has no
    // direction.
    if (glm::length(ahead - at) > 0.0f) transform().setRotation(engine::lookRotation(ahead - at));
    ++respawnCount;
}

void Car_AI::GotoNextPoint() {
    engine::logInfo("GotoNextPoint");
    auto* progress = getComponent<Car_Position>();
    if (!progress || waypoints->empty()) return;
    const int next = currentWaypoint < waypointCount() ? currentWaypoint : 0;
    // Puts a waypoint in place of the next checkpoint, so Car_Position measures to that point
    // until a Checkpoint_Trigger sets it again.
    if (engine::Transform* point = (*waypoints)[static_cast<std::size_t>(next)].get())
        progress->nextCheckpoint = point->object();
    progress->currentCheckpoint = currentWaypoint;
    progress->currentLap = currentLap;
}

void Random_Car_Speed::start() {
    startRoutine(Randomise());
}

// Sets a speed before the first wait, then loops with no exit of its own. The controller is looked
// up each round, so one added later is found too.
engine::Routine Random_Car_Speed::Randomise() {
    for (;;) {
        if (auto* controller = getComponent<TrubekController>()) {
            const float speed = world().random().range(speedMin, speedMax);
            controller->maxSpeed = speed;
            controller->originalMaxSpeed = speed;
        }
        co_await engine::seconds(delayInterval);
    }
}

}  // namespace Korvath
