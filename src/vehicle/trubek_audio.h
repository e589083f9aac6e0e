#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
struct Collision;
}  // namespace engine

namespace Korvath {

class TrubekController;
class Shake_Utility;

/// Sound and effects of one car: the engine loop whose pitch follows the revs, gear clicks,
/// impacts with sparks (and a camera shake for the player), the launch skid, backfires, and the
/// smoke and skid sources that the controller and the skid-mark wheels switch.
class TrubekAudio : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> engineSource;
    engine::Ref<engine::AudioSource> collisionSource;
    engine::Ref<engine::AudioSource> gearSource;
    engine::Ref<engine::AudioSource> startSkidSource;    // optional
    engine::Ref<engine::AudioSource> asphaltSkidSource;  // optional
    engine::Ref<engine::AudioSource> grassSkidSource;    // optional
    engine::Ref<engine::AudioSource> flameSource;        // optional
    engine::AudioClip engineSound;
    engine::AudioClip gearShift;
    engine::AudioClip collisionClip;
    engine::AudioClip startSkidClip;
    engine::AudioClip asphaltSkidClip;
    engine::AudioClip grassSkidClip;
    engine::AudioClip flameClip;
    float engineVolume = 1.0f;
    float collisionVolume = 1.0f;
    float startSkidVolume = 1.0f;
    float skidVolume = 1.0f;
    float flameVolume = 1.0f;
    float pitchMultiplier = 1.0f;
    float revMultiplier = 1.0f;
    float PitchMin = 0.43f;
    float PitchMax = 1.2f;
    float collisionVelocity = 5.0f;                        // m/s an impact needs; sparks need 3 m/s more
    float startSkidDuration = 2.3f;                        // seconds
    std::vector<engine::Ref<engine::Object>> wheelSmokes;  // 0 and 1 smoke at the launch
    std::vector<engine::Ref<engine::Object>> exhaustFlame;
    engine::Ref<engine::Object> collisionSpark;  // optional, may carry a child light
    std::string garageSceneName = "Garage";
    engine::Ref<TrubekController> m_vehicleController;
    bool raceIsStarted = false;
    engine::Ref<Shake_Utility> shakeUtility;
    float engineStartVolume = 0.0f;
    bool isFlamePlaying = false;
    bool stopRandom = false;
    bool inRoadCheck = false;
    std::vector<bool> checkWheel;

    void Stop_Effects();
    void StartSkid();
    void Play_StartSkid_Sound() { StartSkid(); }
    void Play_ChangeGear_Sound();
    void Play_Flame_Sound();
    void Play_RandomFlame_Sound();
    void Stop_RandomFlame_Sound() {}
    /// inRoadCheck = some wheel still lays a mark on the road.
    void Check_InRoad();
    static float ULerp(float from, float to, float value) { return to * value + (1.0f - value) * from; }

    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionStay(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;

    /// Sparks on or off, with their light.
    void setSparks(bool on, float lightIntensity);

  private:
    engine::Routine launchSkid();
    engine::Routine RandomFlame();
    void prepareSources();
};

/// Impact sound and sparks for a further collider of a car, through the car's TrubekAudio.
class CollisionEffects : public engine::Component {
  public:
    bool sparks = true;
    engine::Ref<TrubekAudio> carAudio;

    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;
};

/// Emission of every particle system on these objects.
void setEmission(const std::vector<engine::Ref<engine::Object>>& systems, bool on);

}  // namespace Korvath
