#pragma once

#include "engine/core/maths.h"
#include "engine/physics/wheel_friction_curve.h"
#include "engine/scene/component.h"

namespace engine {

class Collider;
class PhysicsWorld;
class RigidBody;

/// The suspension: a spring given as a natural frequency and damping ratio of the mass it
/// carries, so a body whose mass changes keeps its ride height and feel.
struct SuspensionSpring {
    float frequency = 2.0f;       // Hz
    float dampingRatio = 0.7f;    // 1 = critically damped
    float targetPosition = 0.5f;  // rest point along the travel: 0 fully extended, 1 fully compressed
};

/// The tyre's contact with the ground in the last physics step.
struct WheelHit {
    vec3 point{0.0f};
    vec3 normal{0.0f};
    vec3 forwardDir{0.0f};      // rolling direction along the ground
    vec3 sidewaysDir{0.0f};     // to the wheel's right along the ground
    float force = 0.0f;         // suspension load, newtons
    float forwardSlip = 0.0f;   // wheel surface speed minus ground speed along forwardDir, m/s
    float sidewaysSlip = 0.0f;  // sliding speed along sidewaysDir, m/s
    Collider* collider = nullptr;
};

/// A ray-cast wheel on a child object of a rigid body. The suspension ray starts at the wheel's
/// centre at full compression and looks down the body's local -y.
///
/// The tyre works in impulses: each step it aims for zero slip at the contact, and the impulse it
/// may use is capped by curve x stiffness x load, shared between the rolling and sideways axes.
class WheelCollider : public Component {
  public:
    WheelCollider();
    ~WheelCollider() override;

    vec3 center{0.0f};                // local offset of the wheel's centre, metres
    float radius = 0.35f;             // metres
    float suspensionDistance = 0.3f;  // travel, metres
    SuspensionSpring suspensionSpring;
    float forceAppPointDistance = 0.0f;  // metres above the contact where the tyre pushes the body
    float mass = 20.0f;                  // kg, for the wheel's spin inertia
    float wheelDampingRate = 0.25f;      // N m s per rad of spin
    float rollingResistance = 0.015f;    // rolling drag as a fraction of the load
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    // Commands, read every physics step.
    float motorTorque = 0.0f;  // N m, positive drives forward
    float brakeTorque = 0.0f;  // N m, never negative
    float steerAngle = 0.0f;   // degrees about the body's up, positive turns right

    bool isGrounded() const { return grounded_; }
    float rpm() const { return spin_ * 60.0f / (2.0f * kPi); }
    /// The last step's contact; false (and an empty hit) when the wheel is in the air.
    bool getGroundHit(WheelHit& hit) const;
    /// Where the wheel's mesh goes: suspension travel, steer and spin applied.
    void getWorldPose(vec3& position, quat& rotation) const;
    /// The body the wheel belongs to.
    RigidBody* attachedRigidbody() const { return body_; }

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    friend struct WheelSolver;
    Ref<PhysicsWorld> world_;
    RigidBody* body_ = nullptr;
    bool grounded_ = false;
    WheelHit hit_;
    float compression_ = 0.0f;  // metres of travel used
    float spin_ = 0.0f;         // rad/s about the axle, positive rolling forward
    float spinAngle_ = 0.0f;    // radians, for the mesh
    float lastForwardSlip_ = 0.0f;
    float lastSidewaysSlip_ = 0.0f;
};

}  // namespace engine
