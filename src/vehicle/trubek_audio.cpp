/*
 * Plays one car's sounds and switches its particle effects as revs, collisions and controller
 * calls demand. After start has found the controller and set up the sources, update eases the
 * engine pitch towards the revs each frame. Collision callbacks move one impact source and one
 * spark object to the contact point, and CollisionEffects uses that same pair for another
 * collider. The launch skid and the repeated backfires are routines that wait between steps;
 * isFlamePlaying and stopRandom control the latter.
 */
#include "vehicle/trubek_audio.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "race/shake_utility.h"
#include "vehicle/trubek_controller.h"

namespace Korvath {

namespace {
constexpr int kFlameBurst = 10;       // particles of one backfire per exhaust
constexpr float kSparkMargin = 3.0f;  // m/s above collisionVelocity that throws sparks

// A null object or one without a particle system is passed over, so optional references can be
// handed in unchecked.
void setParticles(engine::Object* o, bool on) {
    if (!o) return;
    if (auto* ps = o->getComponent<engine::ParticleSystem>()) ps->emitting = on;
}

void prepare(engine::AudioSource* source, const engine::AudioClip& clip, float volume, bool loop) {
    if (!source) return;
    source->clip = clip;
    source->volume = volume;
    source->loop = loop;
    source->playOnAwake = false;
}
}  // namespace

void setEmission(const std::vector<engine::Ref<engine::Object>>& systems, bool on) {
    for (const auto& s : systems)
        setParticles(s.get(), on);
}

void TrubekAudio::setSparks(bool on, float lightIntensity) {
    if (!collisionSpark) return;
    setParticles(collisionSpark.get(), on);
    if (auto* light = collisionSpark->getComponentInChildren<engine::Light>(true))
        light->intensity = lightIntensity;
}

void TrubekAudio::Stop_Effects() {
    setEmission(wheelSmokes, false);
    setSparks(false, 0.0f);
}

void TrubekAudio::start() {
    Stop_Effects();
    m_vehicleController = getComponent<TrubekController>();
    shakeUtility = world().find<Shake_Utility>();
    // One flag per wheel collider, so the controller has to be looked up first. Without a
    // controller the list is empty and Check_InRoad yields false.
    checkWheel.assign(m_vehicleController ? m_vehicleController->Wheel_Colliders.size() : 0, false);
    engineStartVolume = engineVolume;
    prepareSources();
    const std::string& sceneName = scene().name();
    // Any scene whose name contains "Garage", or equals garageSceneName, silences the car. This
    // has to follow prepareSources, which has just started the engine loop.
    if (sceneName.find("Garage") != std::string::npos || sceneName == garageSceneName) {
        if (engineSource) engineSource->stop();
        setEnabled(false);
    }
}

void TrubekAudio::prepareSources() {
    // The gear source keeps the volume it already has, while the others take theirs from this
    // component's fields.
    prepare(gearSource.get(), gearShift, gearSource ? gearSource->volume : 1.0f, false);
    prepare(engineSource.get(), engineSound, engineVolume, true);
    // Only the engine loop starts here; the other sources are set up and left for later calls to
    // play.
    if (engineSource) engineSource->play();
    prepare(collisionSource.get(), collisionClip, collisionVolume, false);
    prepare(startSkidSource.get(), startSkidClip, startSkidVolume, false);
    prepare(asphaltSkidSource.get(), asphaltSkidClip, skidVolume, true);
    prepare(grassSkidSource.get(), grassSkidClip, skidVolume, true);
    prepare(flameSource.get(), flameClip, flameVolume, false);
}

void TrubekAudio::update() {
    if (!m_vehicleController || !engineSource) return;
    const float r = m_vehicleController->Revs * revMultiplier;
    // Blends from PitchMin at no revs to PitchMax at full revs and never goes above PitchMax. With
    // the default settings, Revs 0.5 gives 0.6 + 0.215 = 0.815.
    const float target = std::min(PitchMax * r + PitchMin * (1.0f - r), PitchMax);
    engineSource->pitch =
        engine::lerp(engineSource->pitch, pitchMultiplier * target, world().time().deltaTime * 5.0f);
}

void TrubekAudio::onCollisionEnter(const engine::Collision& collision) {
    const float v = glm::length(collision.relativeVelocity);
    if (v <= collisionVelocity) return;
    if (m_vehicleController && m_vehicleController->isPlayer && shakeUtility) {
        shakeUtility->collisionShaking = true;
        // The shake grows with driving speed, not impact speed: at a currentSpeed of 50 it is ten
        // times collisionShakeIntensity.
        shakeUtility->shakeIntensity =
            m_vehicleController->currentSpeed / 5.0f * m_vehicleController->collisionShakeIntensity;
    }
    // With no contact point the sound and sparks still fire, from wherever their objects were last
    // placed.
    const bool hasPoint = !collision.contacts.empty();
    if (collisionSource && hasPoint) collisionSource->transform().setPosition(collision.contacts[0].point);
    // With the default collisionVelocity of 5, an impact at 6 m/s is heard but throws no sparks;
    // they need more than 8.
    if (collisionSpark && v > collisionVelocity + kSparkMargin) {
        if (hasPoint) collisionSpark->transform().setPosition(collision.contacts[0].point);
        setSparks(true, 1.0f);
    }
    // A sound already playing is left to finish, so a run of quick impacts does not keep
    // restarting it.
    if (collisionSource && !collisionSource->isPlaying()) collisionSource->play();
}

void TrubekAudio::onCollisionStay(const engine::Collision& collision) {
    // Sparks go on while the bodies scrape at or above the spark speed and stop once the contact
    // slows below it. onCollisionExit ends them when contact is lost at any speed.
    if (!collisionSpark || glm::length(collision.relativeVelocity) >= collisionVelocity + kSparkMargin)
        return;
    if (m_vehicleController && m_vehicleController->isPlayer && shakeUtility)
        shakeUtility->collisionShaking = false;
    setSparks(false, 0.0f);
}

void TrubekAudio::onCollisionExit(const engine::Collision&) {
    if (!collisionSpark) return;
    if (m_vehicleController && m_vehicleController->isPlayer && shakeUtility)
        shakeUtility->collisionShaking = false;
    setSparks(false, 0.0f);
}

void TrubekAudio::StartSkid() {
    startRoutine(launchSkid());
}

engine::Routine TrubekAudio::launchSkid() {
    if (startSkidSource) startSkidSource->play();
    for (std::size_t i = 0; i < 2 && i < wheelSmokes.size(); ++i)
        setParticles(wheelSmokes[i].get(), true);
    auto* body = getComponent<engine::RigidBody>();
    const float mass = body ? body->mass : 0.0f;
    // Half the mass lets the same wheel torque push the car harder during the launch. The full
    // value waits in a local of this routine and is put back after startSkidDuration, so a mass
    // set by other code in between is overwritten.
    if (body) body->mass = mass * 0.5f;
    co_await engine::seconds(startSkidDuration);
    // The body is looked up again because it may have been removed during the wait.
    if (auto* b = getComponent<engine::RigidBody>()) b->mass = mass;
    if (startSkidSource && startSkidSource->isPlaying()) startSkidSource->stop();
    for (std::size_t i = 0; i < 2 && i < wheelSmokes.size(); ++i)
        setParticles(wheelSmokes[i].get(), false);
    // Set only when the launch skid is over, not when it begins.
    raceIsStarted = true;
}

void TrubekAudio::Play_ChangeGear_Sound() {
    if (gearSource) gearSource->playOneShot(gearShift);
}

void TrubekAudio::Play_Flame_Sound() {
    if (flameSource) flameSource->playOneShot(flameClip);
    for (const auto& flame : exhaustFlame)
        if (flame)
            if (auto* ps = flame->getComponent<engine::ParticleSystem>()) ps->emit(kFlameBurst);
}

void TrubekAudio::Play_RandomFlame_Sound() {
    // CalculateRevs can ask for this on every frame of a full-throttle hold, so the flag keeps one
    // loop running instead of starting one per frame.
    if (!isFlamePlaying) startRoutine(RandomFlame());
}

engine::Routine TrubekAudio::RandomFlame() {
    isFlamePlaying = true;
    for (;;) {
        // Tested only at the top of the loop: a stop that arrives during the wait still lets that
        // backfire sound before the routine ends and clears isFlamePlaying.
        if (stopRandom) {
            isFlamePlaying = false;
            co_return;
        }
        const float wait = world().random().range(0.3f, 1.0f);
        co_await engine::seconds(wait);
        Play_Flame_Sound();
    }
}

void TrubekAudio::Check_InRoad() {
    inRoadCheck = false;
    for (bool marking : checkWheel)
        inRoadCheck = inRoadCheck || marking;
}

void CollisionEffects::start() {
    // Looked up on the root object, so this component can sit on a collider nested anywhere below
    // the car.
    carAudio = transform().root().object().getComponent<TrubekAudio>();
}

void CollisionEffects::onCollisionEnter(const engine::Collision& collision) {
    // Turning sparks off silences this collider's impact sound as well.
    if (!sparks || !carAudio) return;
    const float v = glm::length(collision.relativeVelocity);
    if (v <= carAudio->collisionVelocity) return;
    const bool hasPoint = !collision.contacts.empty();
    if (carAudio->collisionSource && hasPoint)
        carAudio->collisionSource->transform().setPosition(collision.contacts[0].point);
    if (carAudio->collisionSpark && v > carAudio->collisionVelocity + kSparkMargin) {
        if (hasPoint) carAudio->collisionSpark->transform().setPosition(collision.contacts[0].point);
        // Switches the particles alone; the spark light and the camera shake are handled in
        // TrubekAudio's own collision callbacks.
        setParticles(carAudio->collisionSpark.get(), true);
    }
    if (carAudio->collisionSource && !carAudio->collisionSource->isPlaying())
        carAudio->collisionSource->play();
}

void CollisionEffects::onCollisionExit(const engine::Collision&) {
    if (sparks && carAudio && carAudio->collisionSpark) setParticles(carAudio->collisionSpark.get(), false);
}

}  // namespace Korvath
