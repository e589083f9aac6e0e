#pragma once

#include "engine/core/maths.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;
class WheelCollider;

enum class ForceMode {
    Force,           // newtons, over the step
    Acceleration,    // m/s², over the step, whatever the mass
    Impulse,         // newton seconds, at once
    VelocityChange,  // m/s, at once, whatever the mass
};

enum class Interpolation { None, Interpolate };
enum class CollisionDetection { Discrete, Continuous };

/// A simulated body. Its colliders are those on its object and on children without a body of
/// their own. The transform shows the body's pose; with interpolation it is blended between the
/// last two physics steps so that motion is smooth at any frame rate.
class RigidBody : public Component {
  public:
    RigidBody();
    ~RigidBody() override;

    // Read every physics step, so they may change at any time.
    float mass = 1.0f;          // kg; inertia scales with it, so a lighter body turns as easily
    float drag = 0.0f;          // per second: velocity *= 1 / (1 + drag * dt) each step
    float angularDrag = 0.05f;  // per second, likewise for the angular velocity
    bool useGravity = true;
    bool isKinematic = false;  // moved only by its transform or setPosition, pushes others
    Interpolation interpolation = Interpolation::None;
    CollisionDetection collisionDetection = CollisionDetection::Discrete;

    vec3 velocity() const;  // m/s
    void setVelocity(const vec3& v);
    vec3 angularVelocity() const;  // rad/s, world axes
    void setAngularVelocity(const vec3& w);
    vec3 pointVelocity(const vec3& worldPoint) const;

    void addForce(const vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const vec3& torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const vec3& force, const vec3& worldPoint, ForceMode mode = ForceMode::Force);

    /// The simulated pose of the body's object (not blended).
    vec3 position() const;
    quat rotation() const;
    /// Moves the body at once, with no sweep and no blending; velocity is kept.
    void setPosition(const vec3& p);
    void setRotation(const quat& r);

    /// Centre of mass in the object's local space. Until set it follows the colliders' volumes.
    vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(const vec3& local);
    void resetCenterOfMass();
    vec3 worldCenterOfMass() const;
    /// Diagonal of the inertia tensor about the centre of mass, kg m².
    vec3 inertiaTensor() const;

    void onEnable() override;
    void onDisable() override;

    btRigidBody& bullet() { return *body_; }  ///< for the physics layer itself

  private:
    friend class PhysicsWorld;
    friend struct WheelSolver;
    struct Pose {
        vec3 position{0.0f};
        quat rotation{1, 0, 0, 0};
    };
    void applyPose(const vec3& p, const quat& r, bool keepVelocity);
    Pose simulatedPose() const;
    /// Whether the centre of mass, having moved by `moved` (metres) in the step just taken, can
    /// have crossed a surface that the discrete contact test misses.
    bool mayHaveTunnelled(const vec3& moved) const;
    void updateMassProperties();

    Ref<PhysicsWorld> world_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> solids_;    // compound children, in child order
    std::vector<Collider*> triggers_;  // triggers that follow this body
    std::vector<WheelCollider*> wheels_;
    vec3 centerOfMass_{0.0f};
    vec3 appliedCenterOfMass_{0.0f};  // the one the Bullet pose is offset by
    bool centerOfMassSet_ = false;
    vec3 unitInertia_{0.1f};  // per kg, about the centre of mass
    float appliedMass_ = -1.0f;
    bool appliedKinematic_ = false;
    bool appliedContinuous_ = false;
    bool registered_ = false;
    bool needsRebuild_ = false;
    vec3 preStepVelocity_{0.0f};
    vec3 preStepCenter_{0.0f};                 // world centre of mass before the step, for the sweep
    float sweepRadius_ = 0.0f;                 // metres; 0 without continuous collision
    vec3 boundsLow_{0.0f}, boundsHigh_{0.0f};  // the body's box about its centre of mass, body axes
    Pose previous_, current_;
    std::uint64_t writtenVersion_ = 0;  // transform version after our last write
};

}  // namespace engine
