/*
 * Runs the speed boost of the player and of the computer racers by changing the car's mass,
 * particles and sound. Nitro looks up the player's car in setUp(), takes requests from key or
 * button into nitroState, and in update() drains or refills the tank in Nitro_Feature. Racer_Nitro
 * uses no tank and decides by a repeated random draw. Both keep the mass read at set-up as the
 * base for every change.
 */
#include "vehicle/nitro_feature.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_image.h"
#include "vehicle/input_system.h"
#include "vehicle/trubek_audio.h"
#include "vehicle/trubek_controller.h"

namespace Korvath {

namespace {
// Called every frame of a boost, so a sound already playing isn't started over.
void startSound(engine::AudioSource* source) {
    if (source && !source->isPlaying()) source->play();
}
void stopSound(engine::AudioSource* source) {
    if (source && source->isPlaying()) source->stop();
}
void show(engine::Object* o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void Nitro_Feature::start() {
    setEmission(nitroParticles, false);
}

void Nitro::start() {
    startRoutine(setUp());
}

engine::Routine Nitro::setUp() {
    co_await engine::endOfFrame();
    auto* feature = world().find<Nitro_Feature>();
    // With nitro disabled both displays are hidden and the car is never looked up.
    if (feature && !feature->enableNitro) {
        show(mobileUI.get(), false);
        show(PcUI.get(), false);
        co_return;
    }
    co_await engine::endOfFrame();
    engine::Object* car = world().findWithTag("Player");
    if (!car) co_return;
    carController = car->getComponent<TrubekController>();
    carRigidbody = car->getComponent<engine::RigidBody>();
    // Taken before any boost from here, as switchOff() puts this value back.
    if (carRigidbody) mass = carRigidbody->mass;
    nitroController = car->getComponent<Nitro_Feature>();
    inputSystem = world().find<InputSystem>();
    PC_Mode = inputSystem && inputSystem->controlType == InputType::Keyboard;
    show(mobileUI.get(), !PC_Mode);
    show(PcUI.get(), PC_Mode);
}

void Nitro::Apply_Nitro() {
    // A request on an empty tank is refused. nitroController is used without a check of its own,
    // so armed() has to come first.
    if (!PC_Mode && armed()) nitroState = nitroController->Amount > 0.0f;
}

void Nitro::Release_Nitro() {
    if (!PC_Mode && armed()) nitroState = false;
}

void Nitro::update() {
    if (!armed()) return;
    const float dt = world().time().deltaTime;
    if (PC_Mode && inputSystem)
        if (const auto* input = world().service<engine::Input>()) {
            if (input->getKey(inputSystem->Nitro)) nitroState = nitroController->Amount > 0.0f;
            if (input->getKeyUp(inputSystem->Nitro)) nitroState = false;
        }
    // A reference into the feature, so the test after burn() sees the drained amount.
    float& amount = nitroController->Amount;
    if (!nitroState) {
        if (amount < 100.0f) amount += nitroController->increaseRate * dt;
        // A burning boost ends with the request even when the tank is still full (time stood
        // still), but an idle one leaves the mass alone: the launch skid lightens it too.
        if (burning_) switchOff();
    } else if (amount > 0.0f) {
        burn(dt);
        // An empty tank ends the boost, including one that lands exactly on 0.
        if (amount <= 0.0f) switchOff();
    } else if (burning_) {
        // Reached when the tank was emptied elsewhere during a boost.
        switchOff();
    }
    const float fill = amount / 100.0f;
    if (nitroSliderMobile) nitroSliderMobile->setFillAmount(fill);
    if (nitroSliderPC) nitroSliderPC->setFillAmount(fill);
}

void Nitro::burn(float dt) {
    nitroController->Amount -= nitroController->reduceRate * dt;
    // Worked out from the stored mass rather than the current one, so the factor doesn't build up
    // frame after frame.
    if (carRigidbody) carRigidbody->mass = mass * nitroMassFactor(nitroController->nitroBoost);
    startSound(nitroController->nitroSource.get());
    carController->nitro_Mode = true;
    setEmission(nitroController->nitroParticles, true);
    burning_ = true;
}

// Undoes each thing burn() sets; a new effect there needs its reverse here.
void Nitro::switchOff() {
    stopSound(nitroController->nitroSource.get());
    carController->nitro_Mode = false;
    if (carRigidbody) carRigidbody->mass = mass;
    setEmission(nitroController->nitroParticles, false);
    burning_ = false;
}

void Racer_Nitro::start() {
    startRoutine(flips());
}

engine::Routine Racer_Nitro::flips() {
    carRigidbody = getComponent<engine::RigidBody>();
    carController = getComponent<TrubekController>();
    if (carRigidbody) mass = carRigidbody->mass;
    setEmission(nitroParticles, false);
    // No boost is drawn in the first ten seconds, even if the race has started.
    co_await engine::seconds(10.0);
    for (;;) {
        if (raceIsStarted) {
            // A 1 asks for the boost. The limiter and front-hit flags are looked at only at the
            // draw, so a running boost lasts at least until the next one.
            randomNitro = world().random().below(2);
            nitroState = randomNitro == 1;
            boost(nitroState && !inSpeedLimiter && !frontHit);
        }
        co_await engine::seconds(randomizerDelay);
    }
}

// Can be repeated with the same value: the mass comes from the stored one, and the sound helpers
// check whether it is playing.
void Racer_Nitro::boost(bool on) {
    if (carRigidbody) carRigidbody->mass = on ? mass * nitroMassFactor(nitroBoost) : mass;
    setEmission(nitroParticles, on);
    if (on)
        startSound(nitroSource.get());
    else
        stopSound(nitroSource.get());
}

}  // namespace Korvath
