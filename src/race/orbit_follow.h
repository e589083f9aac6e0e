#pragma once

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/physics/layers.h"
#include "engine/scene/component.h"

namespace Korvath {

/// What the main chase camera and the minimap camera share: after the first frame they find the
/// player's car, then every frame ease their pitch and yaw toward the target's and sit `distance`
/// behind a pivot `height` above it, pulled in by anything on `lineOfSightMask`.
class OrbitFollow : public engine::Component {
  public:
    engine::Ref<engine::Transform> target;
    float smooth = 0.33f;    // seconds of pitch and yaw smoothing
    float distance = 4.56f;  // metres behind the pivot
    float height = 0.5f;     // metres of the pivot above the target
    float Angle = 6.39f;     // degrees added to the target's pitch; positive looks down
    engine::LayerMask lineOfSightMask = 0;
    float yVelocity = 0.0f;
    float xVelocity = 0.0f;
    bool started = false;

    /// How far the camera may sit from `point` along `direction`: up to the first hit on
    /// lineOfSightMask, else `distance`.
    float AdjustLineOfSight(const engine::vec3& point, const engine::vec3& direction);

    void start() override;
    void update() override;

  protected:
    /// Yaw added to the target's, degrees.
    virtual float yawOffset() const { return 0.0f; }
    /// Called once the player's car is found, before the first placement.
    virtual void onTargetFound(engine::Object& car) { (void)car; }
    void placeAbove(engine::Object& car);

  private:
    engine::Routine startSequence();
};

}  // namespace Korvath
