/*
 * Shapes the tyre grip curve and ties a wheel to its physics world. Enabling registers the wheel,
 * disabling or destroying it unregisters it. PhysicsWorld::stepWheels writes the contact,
 * compression and spin that the getters read, and caps tyre impulses through gripLimit.
 */
#include "engine/physics/wheel_collider.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace engine {

float WheelFrictionCurve::evaluate(float slip) const {
    float s = std::abs(slip);
    if (extremumSlip <= 0.0f) return s <= 0.0f ? 0.0f : asymptoteValue;
    if (s <= extremumSlip) {
        float t = s / extremumSlip;
        return extremumValue * t * (2.0f - t);  // rises steeply, flat at the extremum
    }
    if (s >= asymptoteSlip) return asymptoteValue;
    // The divisor is positive here, since s lies above extremumSlip and below asymptoteSlip.
    float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    float smooth = t * t * (3.0f - 2.0f * t);
    return extremumValue + (asymptoteValue - extremumValue) * smooth;
}

float WheelFrictionCurve::gripLimit(float slip) const {
    float s = std::abs(slip);
    // With an extremum of 1 at slip 0.4, slip 0.2 evaluates to 0.75, yet the limit is the full 1.
    float value = s <= extremumSlip ? extremumValue : evaluate(s);
    return std::max(value * stiffness, 0.0f);
}

WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider() {
    if (PhysicsWorld* w = world_.get()) w->removeWheel(*this);
}

void WheelCollider::onEnable() {
    PhysicsWorld& w = physicsOf(scene());
    world_ = &w;
    w.addWheel(*this);
}

void WheelCollider::onDisable() {
    if (PhysicsWorld* w = world_.get()) w->removeWheel(*this);
    grounded_ = false;
    hit_ = {};
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    hit = grounded_ ? hit_ : WheelHit{};
    return grounded_;
}

void WheelCollider::getWorldPose(vec3& position, quat& rotation) const {
    const Transform& t = transform();
    quat r = t.rotation();
    vec3 down = r * vec3(0, -1, 0);
    float travel = grounded_ ? suspensionDistance - compression_ : suspensionDistance;
    position = t.transformPoint(center) + down * travel;
    // The rightmost turn applies first: spin about the axle, then steer, then the object's
    // rotation.
    rotation =
        r * glm::angleAxis(steerAngle * kDegToRad, vec3(0, 1, 0)) * glm::angleAxis(spinAngle_, vec3(1, 0, 0));
}

}  // namespace engine
