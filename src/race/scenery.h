#pragma once

#include "engine/core/colour.h"
#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/gpu/material.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

// Small behaviours of the track scenery. Each is independent of the others and of the race.

/// Switches an object on within `cullDistance` of the player's car and off beyond it.
class ObjectDistanceCulling : public engine::Component {
  public:
    engine::Ref<engine::Object> targetPlayer;
    engine::Ref<engine::Object> targetObject;
    float updateDelay = 1.0f;     // seconds
    float cullDistance = 150.0f;  // metres
    float currentDistance = 0.0f;

    void start() override;

  private:
    engine::Routine cull();
};

/// The path of waypoints below this object, in hierarchy order, named "Way 0", "Way 1"...
class WaypointSystem : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>> waypoints;
    int index = 0;
    bool disableInGame = false;

    /// Collects the path when the track is built; a running race uses the saved list.
    void collect();
    void update() override;
};

/// Slows a walker's navigation agent while the player's car is in the zone.
class BrakeZone : public engine::Component {
  public:
    float targetSpeed = 14.0f;
    float orginalSpeed = 0.0f;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

namespace Korvath {

/// Far clip and per-layer draw distances of the camera on this object.
class CameraCulling : public engine::Component {
  public:
    std::vector<float> LayerIndex;
    float defaultDistance = 1000.0f;  // metres
    int LayerID1 = 0;
    float LayerDistance1 = 300.0f;
    int LayerID2 = 0;
    float LayerDistance2 = 300.0f;
    int LayerID3 = 0;
    float LayerDistance3 = 300.0f;
    int LayerID4 = 0;
    float LayerDistance4 = 300.0f;

    void start() override;
};

/// Turns the light on this object's shadows off once the scene runs.
class DisableShadow : public engine::Component {
  public:
    void start() override;

  private:
    engine::Routine switchOff();
};

/// Keeps a flare's forward axis on the player's car, checking every `updateInterval` seconds
/// while the flare is on screen.
class Flare_LookAt : public engine::Component {
  public:
    float updateInterval = 1.0f;  // seconds
    engine::Ref<engine::Object> target;
    /// True while no camera sees the flare: an off-screen flare is left as it is.
    bool isVisible = false;

    void start() override;
    void onBecameVisible() override;
    void onBecameInvisible() override;

  private:
    engine::Routine face();
    void turnToTarget();
};

/// Draws the camera on this object without the scene's fog; other cameras keep it.
class DisableFog : public engine::Component {
  public:
    bool doWeHaveFogInScene = false;

    void start() override;
    void onPreRender() override;
    void onPostRender() override;
};

/// Sets one colour property of shared materials, tinting every object that draws with them.
class Imposter_Exposure : public engine::Component {
  public:
    engine::Colour color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string propertyName = "_BaseColor";
    std::vector<engine::MaterialPtr> materials;
    /// Set to apply `color` once more on the next frame.
    bool apply = false;

    void Apply_Imposter_Exposure(engine::Colour tint);
    void start() override;
    void update() override;
};

/// Scrolls the main texture of this object's material with game time, in repeats a second.
class UV_Panner : public engine::Component {
  public:
    float horizontalScrollSpeed = 0.25f;
    float verticalScrollSpeed = 0.25f;
    bool scroll = true;

    void fixedUpdate() override;
    /// Stops or restarts the scroll; a restart jumps to the offset of the current time.
    void DoActivateTrigger();
};

/// Spins by `dir` x `speed` degrees a second about its own axes.
class Rotator : public engine::Component {
  public:
    engine::Ref<engine::Object> target;
    engine::vec3 dir{0.0f};
    float speed = 100.0f;

    void start() override;
    void update() override;
};

/// Spins `speed` degrees a second about the local axis `angle`.
class Simple_Rotator : public engine::Component {
  public:
    float speed = 5.0f;
    engine::vec3 angle{0.0f};

    void update() override;
};

/// Walks a path once activated: toward point 1, then on in order, and removes itself at the last.
class NavMover : public engine::Component {
  public:
    engine::Ref<WaypointSystem> path;
    float remainingDistance = 0.1f;  // metres
    float speed = 5.0f;              // metres per second
    std::vector<engine::Ref<engine::Object>> points;
    int destPoint = 0;
    bool isActive = false;

    void ActivateMover();
    void GotoNextPoint();
    void update() override;
};

/// Shows a particle effect as if it had long been running when the scene appears.
class ParticleBooster : public engine::Component {
  public:
    float originalSpeed = 0.0f;
    /// Simulation speed of the warm-up and how long it lasts; together a warm-up of about
    /// 12300 s of the effect's own time.
    static constexpr float kBoostSpeed = 100000.0f;
    static constexpr float kBoostSeconds = 0.123f;
    /// Longest step of the warm-up, seconds of the effect's time, and the most steps it takes.
    static constexpr float kWarmStep = 0.05f;
    static constexpr int kMaxWarmSteps = 400;

    void start() override;

  private:
    engine::Routine boost();
};

/// Removes its object `destroyTime` seconds of game time after the scene starts. The wait is a
/// routine, so switching the object off before then keeps it for good.
class TimedObjectDetroyer : public engine::Component {
  public:
    float destroyTime = 3.0f;  // seconds
    engine::Ref<engine::Object> smoke;

    void start() override;

  private:
    engine::Routine removeLater();
};

/// Snow or rain by the scene's name.
class WeatherSelect : public engine::Component {
  public:
    engine::Ref<engine::Object> snowParticle;
    engine::Ref<engine::Object> rainParticle;
    std::vector<std::string> snowLevels;
    std::vector<std::string> rainLevels;

    void start() override;
};

}  // namespace Korvath
