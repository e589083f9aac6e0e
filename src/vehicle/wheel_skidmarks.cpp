/*
 * Each physics step compares one wheel's sideways slip with a threshold, then either extends its
 * skid trail or ends it. The car's wheels share one TrubekAudio: a wheel writes its own checkWheel
 * slot before calling Check_InRoad, and stops the shared sound and smoke only if inRoadCheck is
 * then false. start() resolves the references that fixedUpdate() needs.
 */
#include "vehicle/wheel_skidmarks.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "vehicle/skidmarks_manager.h"
#include "vehicle/trubek_audio.h"

#include <cmath>

namespace Korvath {

void WheelSkidmarks::start() {
    carRigid = &transform().root().object();
    carAudio = carRigid->getComponent<TrubekAudio>();
    wheel_col = getComponent<engine::WheelCollider>();
    skidmarksMananger = world().find<Skidmarks_Manager>();
}

void WheelSkidmarks::fixedUpdate() {
    // A car missing its audio, body or wheel makes no marks rather than failing the step.
    if (!carAudio || !carAudio->raceIsStarted || !skidmarksMananger || !wheel_col || !carRigid) return;
    markStep();
}

void WheelSkidmarks::markStep() {
    engine::WheelHit hit;
    wheel_col->getGroundHit(hit);
    // A hit without a collider counts as off the road, which ends the trail.
    inRoad = hit.collider && hit.collider->object().compareTag("Road");
    const float slip = std::abs(hit.sidewaysSlip);
    // A negative wheelID wraps to a huge index, so the bounds test rejects it too.
    const auto id = static_cast<std::size_t>(wheelID);
    const bool known = id < carAudio->checkWheel.size();
    if (slip > startSlipValue && inRoad) {
        auto* body = carRigid->getComponent<engine::RigidBody>();
        if (!body) return;
        // Places the mark two steps of travel ahead: at 30 m/s and 0.02 s steps, 1.2 m.
        const engine::vec3 ahead = body->velocity() * world().time().deltaTime * 2.0f;
        lastSkidmark =
            skidmarksMananger->AddSkidMark(hit.point + ahead, hit.normal, slip * 0.5f, lastSkidmark);
        if (known) carAudio->checkWheel[id] = true;
        carAudio->Check_InRoad();
        Play_Skid_Sound();
        return;
    }
    // Forgets the previous mark, so the next slide does not pass its index to AddSkidMark.
    lastSkidmark = -1;
    if (known) carAudio->checkWheel[id] = false;
    carAudio->Check_InRoad();
    if (!carAudio->inRoadCheck) Stop_Skid_Sound();
}

void WheelSkidmarks::Play_Skid_Sound() {
    if (engine::AudioSource* skid = carAudio->asphaltSkidSource.get()) {
        if (inRoad) {
            // Runs on every sliding step, so play() is called only when the source is silent.
            if (!skid->isPlaying()) skid->play();
        } else if (skid->isPlaying()) {
            skid->stop();
        }
    }
    setEmission(carAudio->wheelSmokes, inRoad);
}

void WheelSkidmarks::Stop_Skid_Sound() {
    if (engine::AudioSource* skid = carAudio->asphaltSkidSource.get(); skid && skid->isPlaying())
        skid->stop();
    setEmission(carAudio->wheelSmokes, false);
}

}  // namespace Korvath
