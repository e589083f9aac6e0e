/*
 * Measures the distance to a car's next checkpoint at a fixed interval, packs it with lap and
 * checkpoint into a score text and hands that to the race manager. Checkpoint triggers and Car_AI
 * write the lap and checkpoint fields, which report() reads. Place badges are switched separately,
 * through Update_Position().
 */
#include "race/car_position.h"

#include "engine/core/colour.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "race/debug_lines.h"
#include "race/race_manager.h"
#include "race/standing_score.h"

namespace Korvath {

void Car_Position::start() {
    race_Manager = world().find<Race_Manager>();
    Update_Position(currentPosition);
    startRoutine(Check_Distance());
}

void Car_Position::update() {
    if (!DebugLines::enabled()) return;
    if (engine::Object* next = nextCheckpoint.get())
        DebugLines::line(transform().position(), next->transform().position(), engine::Colour::white());
}

engine::Routine Car_Position::Check_Distance() {
    co_await engine::seconds(updateInterval);
    for (;;) {
        report();
        co_await engine::seconds(updateInterval);
    }
}

void Car_Position::report() {
    // With no next checkpoint the last measured distance stays in the score.
    if (engine::Object* next = nextCheckpoint.get())
        nextCheckpointDistance = glm::distance(transform().position(), next->transform().position());
    totalPoints = formatStandingScore(currentLap, currentCheckpoint, nextCheckpointDistance);
    if (Race_Manager* manager = race_Manager.get()) manager->Update_Position(RacerID, totalPoints);
}

void Car_Position::Update_Position(int position) {
    // Switching all badges off first means that a place outside the list shows none.
    for (auto& badge : localPositions)
        if (engine::Object* b = badge.get()) b->setActive(false);
    if (position < 0 || position >= static_cast<int>(localPositions.size())) return;
    if (engine::Object* b = localPositions[static_cast<std::size_t>(position)].get())
        b->setActive(displayPosition);
}

void Car_Position::CanPass_Lap() {
    startRoutine(CanPassLap_Delay());
}

engine::Routine Car_Position::CanPassLap_Delay() {
    // Arms the lap by time alone, whereas Checkpoint_Trigger does it at the halfway checkpoint.
    co_await engine::seconds(20.0);
    canPassLap = true;
}

}  // namespace Korvath
