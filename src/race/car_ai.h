#pragma once

#include "engine/core/colour.h"
#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/physics/layers.h"
#include "engine/scene/component.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace Korvath {

class Racer_Nitro;
class TrubekController;

/// A named, closed path of waypoints in driving order: after the last comes the first.
class Waypoint_System : public engine::Component {
  public:
    using Waypoints = std::vector<engine::Ref<engine::Transform>>;

    engine::Colour lineColor{1.0f, 0.0f, 0.0f, 1.0f};  // development drawing
    /// Shared with every driver that follows the path.
    std::shared_ptr<Waypoints> waypoints = std::make_shared<Waypoints>();
    int index = 0;  // running count while the path is collected

    /// Collects every object below the path, depth first, and names them "Way 0", "Way 1"...
    /// The track build calls it once; during a race the list is only read.
    void Collect();

    void update() override;
};

/// The computer driver: steers toward the current waypoint, brakes before bends and for a car
/// straight ahead, steers round obstacles with four angled rays, backs out when stuck and puts
/// itself back on the path when it stays stuck.
///
/// Speeds are km/h (the rigid body's m/s x 3.6).
class Car_AI : public engine::Component {
  public:
    bool debugBrake = false;
    float gizmoRadius = 3.0f;
    float steerLimit = 0.07f;  // waypoint steering above which the car brakes when faster than 30 km/h
    bool canRespawn = true;
    float respawnYOffset = 1.0f;  // metres above the waypoint
    std::string pathName = "Path_1";
    float remainingDistance = 22.0f;  // metres from the waypoint at which the next one is taken
    engine::Ref<engine::Transform> rayPosition;
    float sideSensorLength = 4.0f;  // metres
    float sideSensorAngle = 90.0f;  // degrees from straight ahead
    float centerSensorLength = 7.0f;
    float centerSensorAngle = 15.0f;
    float frontSensorLength = 7.0f;
    engine::LayerMask raycastLayers = 0;

    float steerInput_Temp = 0.0f;
    bool raysHit = false;
    bool followWaypoint = false;
    bool raceStarted = false;
    int currentWaypoint = 0;
    int currentLap = 0;
    engine::Ref<Waypoint_System> path;
    float newSteer = 0.0f;
    bool centerLeft_Hit = false, centerRight_Hit = false, cornerLeft_Hit = false, cornerRight_Hit = false,
         front_Hit_Center = false;
    float steerInput_cornerRight = 0.0f, steerInput_centerLeft = 0.0f, steerInput_centerRight = 0.0f,
          steerInput_cornerLeft = 0.0f;
    std::shared_ptr<Waypoint_System::Waypoints> waypoints = std::make_shared<Waypoint_System::Waypoints>();
    engine::Ref<TrubekController> vController;
    bool checkReversing = false;
    bool isReversing = false;
    bool isBraking = false;
    float carSpeed = 0.0f;  // km/h
    bool canReverseCheck = false;
    engine::Ref<Racer_Nitro> racerNitro;
    bool respawnCheck_1 = false, respawnCheck_2 = false, respawnCheck_3 = false, respawnCheck_4 = false;
    bool respawnCheking = false;

    /// Times this car has been put back on the path (read by the playtests).
    int respawnCount = 0;

    void AI_Sensors();
    void Respawn_Check();
    void GotoNextPoint();

    void start() override;
    void update() override;
    void fixedUpdate() override { AI_Sensors(); }

  private:
    struct Ray {
        float angle = 0.0f;
        float length = 0.0f;
    };
    /// The sensor's hit distance when it sees something, else a negative value.
    float castRay(const engine::vec3& origin, const Ray& ray, bool* carAhead);
    void drawRay(const engine::vec3& origin, const engine::vec3& direction, float length, bool hit) const;
    engine::Routine Check_Reversing();
    engine::Routine Check_Respawn();
    void respawn();
    std::array<bool*, 4> respawnSamples() {
        return {&respawnCheck_1, &respawnCheck_2, &respawnCheck_3, &respawnCheck_4};
    }
    void clearRespawnCheck();
    engine::vec3 waypointPosition(int index) const;
    int waypointCount() const { return static_cast<int>(waypoints->size()); }
};

/// Gives a car a new random speed cap, in mph, every `delayInterval` seconds.
class Random_Car_Speed : public engine::Component {
  public:
    float delayInterval = 5.0f;  // seconds
    float speedMin = 40.0f;      // mph
    float speedMax = 110.0f;     // mph

    void start() override;

  private:
    engine::Routine Randomise();
};

}  // namespace Korvath
