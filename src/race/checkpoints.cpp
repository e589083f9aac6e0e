/*
 * Turns gate crossings into race progress on the car's Car_Position, which its periodic report
 * then reads. A lap counts at checkpoint 0 if canPassLap was armed beforehand, and going past the
 * last lap reports the car to the race manager.
 */
#include "race/checkpoints.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "race/car_position.h"
#include "race/debug_lines.h"
#include "race/race_manager.h"

namespace Korvath {

void Checkpoint_Manager::update() {
    if (!DebugLines::enabled()) return;
    const engine::Colour blue(0.0f, 0.0f, 1.0f);
    for (std::size_t i = 0; i < checkpoints.size(); ++i) {
        engine::Object* here = checkpoints[i].get();
        if (!here) continue;
        DebugLines::sphere(here->transform().position(), 1.0f, engine::Colour::white());
        if (i + 1 < checkpoints.size())
            if (engine::Object* next = checkpoints[i + 1].get())
                DebugLines::line(here->transform().position(), next->transform().position(), blue);
    }
}

void Checkpoint_Trigger::onTriggerEnter(engine::Collider& other) {
    engine::Object& car = other.object();
    const bool isPlayer = car.compareTag(PlayerTag);
    if (!isPlayer && !car.compareTag(RacerTag)) return;
    auto* progress = car.getComponent<Car_Position>();
    auto* manager = object().getComponentInParent<Checkpoint_Manager>();
    if (!progress || !manager || manager->checkpoints.empty()) return;

    const int n = static_cast<int>(manager->checkpoints.size());
    const int k = currentCheckpoint;
    progress->currentCheckpoint = k;
    // With 4 checkpoints, entering 1 makes 2 the next, and entering 3 wraps to 0.
    progress->nextCheckpoint = manager->checkpoints[static_cast<std::size_t>(k < n - 1 ? k + 1 : 0)];
    // This must precede the line check: with a single checkpoint 1 / 2 is 0, so the line arms
    // itself.
    if (k == n / 2) progress->canPassLap = true;  // the lap is armed halfway round
    if (k != 0) return;

    // canPassLap is true by default, so the first crossing takes a car from lap 0 to 1. In a 3-lap
    // race the finish comes when the count reaches 4.
    if (progress->canPassLap) progress->currentLap += 1;
    if (Race_Manager* race = world().find<Race_Manager>(); race && progress->currentLap > race->totalLaps) {
        // Signed distance along the gate's forward axis, positive once the car's origin is beyond
        // its plane.
        const float pastLine =
            glm::dot(car.transform().position() - transform().position(), transform().forward());
        race->Car_Finished(*progress, pastLine);
        if (isPlayer) race->Finish_Race();
    }
    // Disarmed, so turning back over the line adds no lap until something arms it again.
    progress->canPassLap = false;
}

void Lap_Trigger::onTriggerExit(engine::Collider& other) {
    engine::Object& car = other.object();
    if (!car.compareTag(PlayerTag) && !car.compareTag(RacerTag)) return;
    if (auto* progress = car.getComponent<Car_Position>()) progress->currentLap += 1;
}

}  // namespace Korvath
