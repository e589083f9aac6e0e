/*
 * Runs the countdown as one routine that steps `currentCount` through `counters`, while `update`
 * shrinks the counter that index names. After the last step the routine switches the place badges,
 * waits out the skid time, marks the cars' audio as started and deactivates this object.
 * `startCounter` holds `update` back until the routine has begun.
 */
#include "race/start_counter.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "race/car_position.h"
#include "race/race_manager.h"
#include "vehicle/trubek_audio.h"

namespace Korvath {

void Start_Counter::StartCounter() {
    startRoutine(StartRaceCounter());
}

void Start_Counter::hideCounters() {
    for (auto& counter : counters)
        if (engine::Object* c = counter.get()) c->setActive(false);
}

engine::Routine Start_Counter::StartRaceCounter() {
    startCounter = true;
    // A source on this object wins over one assigned beforehand; without it the assigned reference
    // stays.
    if (auto* own = getComponent<engine::AudioSource>()) counterAudio = own;
    hideCounters();
    for (std::size_t i = 0; i < counters.size(); ++i) {
        currentCount = static_cast<int>(i);
        hideCounters();
        if (engine::Object* c = counters[i].get()) c->setActive(true);
        if (engine::AudioSource* beep = counterAudio.get()) beep->play();
        co_await engine::seconds(double(timeScale));
    }
    hideCounters();
    const Race_Manager* race = world().find<Race_Manager>();
    const bool badges = race && race->showLocalPosition;
    for (Car_Position* car : world().findAll<Car_Position>())
        car->displayPosition = badges;

    const TrubekAudio* first = world().find<TrubekAudio>();
    // The first car's duration serves for all of them; with no car audio in the world the wait is
    // 2.3 seconds.
    co_await engine::seconds(first ? double(first->startSkidDuration) : 2.3);
    for (TrubekAudio* audio : world().findAll<TrubekAudio>())
        audio->raceIsStarted = true;
    object().setActive(false);
}

void Start_Counter::update() {
    if (!startCounter || currentCount < 0 || currentCount >= static_cast<int>(counters.size())) return;
    engine::Object* counter = counters[static_cast<std::size_t>(currentCount)].get();
    if (!counter) return;
    engine::Transform& t = counter->transform();
    // At the default speed of 0.5, a counter that begins at scale 1 reaches zero after two
    // seconds.
    if (t.localScale().x > 0.0f)
        t.setLocalScale(t.localScale() - engine::vec3(world().time().deltaTime * fadeSpeed));
}

}  // namespace Korvath
