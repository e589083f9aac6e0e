#pragma once

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/scene/component.h"

namespace engine {
class RigidBody;
}

namespace Korvath {

class TrubekController;

/// A second chase camera that trails the car with damped height and a yaw that follows faster
/// the quicker the car goes.
class SmoothFollow : public engine::Component {
  public:
    engine::Ref<engine::Transform> target;
    float distance = 10.0f;                // metres behind the look point
    float height = 5.0f;                   // metres above it
    float heightDamping = 2.0f;            // per second
    float rotationDamping = 3.0f;          // per second; recomputed from the speed every frame
    float daynamicCameraIntensity = 0.5f;  // metres added to distance; eased by the controller
    engine::vec3 offset{0.0f};             // look point from the car, turned with the wanted yaw
    engine::Ref<engine::RigidBody> carRigidBody;
    engine::Ref<TrubekController> carController;
    bool isReversing = false;

    void start() override;
    void update() override;

  private:
    engine::Routine startSequence();
};

}  // namespace Korvath
