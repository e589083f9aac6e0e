/*
 * Wraps one Bullet rigid body as a scene component, turning engine calls into Bullet ones and
 * converting between two poses. Bullet places a body by its centre of mass, while the rest of the
 * engine uses the object's origin, so simulatedPose and applyPose carry the offset between them.
 * Enabling hands the body to its scene's PhysicsWorld, and until it is registered there, pose
 * queries answer from the transform. Changes to the centre of mass only mark the body for a
 * rebuild, which the world carries out.
 */
#include "engine/physics/rigid_body.h"

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_bullet.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace engine {

// The Bullet body keeps a raw pointer to the compound shape, so compound_ must stay declared
// before body_: it is then built first and destroyed last. With no motion state, poses are read
// from and written to the body directly.
RigidBody::RigidBody()
    : compound_(std::make_unique<btCompoundShape>(true, 4)),
      body_(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(
          1.0f, nullptr, compound_.get(), btVector3(0.1f, 0.1f, 0.1f)))) {
    body_->setUserPointer(this);
    body_->setUserIndex(static_cast<int>(BulletOwner::Body));
    // Bullet never puts the body to sleep, so velocities and forces set here act without waking it
    // first.
    body_->setActivationState(DISABLE_DEACTIVATION);
    body_->setDamping(0.0f, 0.0f);  // drag is applied our way, see PhysicsWorld
    body_->setSleepingThresholds(0.0f, 0.0f);
}

RigidBody::~RigidBody() {
    // The reference yields null once the world is gone, so a body may outlive it. onDisable leaves
    // world_ set, so removal can be asked for twice.
    if (PhysicsWorld* w = world_.get()) w->removeBody(*this);
}

void RigidBody::onEnable() {
    PhysicsWorld& w = physicsOf(scene());
    world_ = &w;
    w.addBody(*this);
}

void RigidBody::onDisable() {
    if (PhysicsWorld* w = world_.get()) w->removeBody(*this);
}

vec3 RigidBody::velocity() const {
    return toVec3(body_->getLinearVelocity());
}

void RigidBody::setVelocity(const vec3& v) {
    body_->setLinearVelocity(toBt(v));
}

vec3 RigidBody::angularVelocity() const {
    return toVec3(body_->getAngularVelocity());
}

void RigidBody::setAngularVelocity(const vec3& w) {
    body_->setAngularVelocity(toBt(w));
}

vec3 RigidBody::pointVelocity(const vec3& worldPoint) const {
    // Bullet wants the offset from the centre of mass in world axes and returns v + w × r.
    // Spinning at (0, 2, 0) rad/s, a point offset by (0, 0, 3) gains (6, 0, 0) m/s.
    return toVec3(body_->getVelocityInLocalPoint(toBt(worldPoint) - body_->getCenterOfMassPosition()));
}

namespace {
float massOf(const RigidBody& b) {
    // Bullet takes a mass of zero to mean immovable, so zero or negative values are raised to a
    // tiny positive mass.
    return std::max(b.mass, 1e-6f);
}
}  // namespace

void RigidBody::addForce(const vec3& force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(toBt(force));
            break;
        case ForceMode::Acceleration:
            // Scaling by mass cancels Bullet's division: 2 m/s² on 1000 kg is applied as 2000 N.
            body_->applyCentralForce(toBt(force * massOf(*this)));
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(toBt(force));
            break;
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + toBt(force));
            break;
    }
}

void RigidBody::addTorque(const vec3& torque, ForceMode mode) {
    if (isKinematic) return;
    btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse tensor gives the world inertia, and inertia times angular
            // acceleration is torque. Kinematic bodies have left by now; their inverse inertia is
            // zero and could not be inverted.
            body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t);
            break;
    }
}

void RigidBody::addForceAtPosition(const vec3& force, const vec3& worldPoint, ForceMode mode) {
    if (isKinematic) return;
    btVector3 r = toBt(worldPoint) - body_->getCenterOfMassPosition();
    btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(f, r);
            break;
        case ForceMode::Acceleration:
            body_->applyForce(f * massOf(*this), r);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(f, r);
            break;
        case ForceMode::VelocityChange:
            body_->applyImpulse(f * massOf(*this), r);
            break;
    }
}

RigidBody::Pose RigidBody::simulatedPose() const {
    const btTransform& t = body_->getWorldTransform();
    quat r = toQuat(t.getRotation());
    // Uses the applied centre, not centerOfMass_, which may already hold a value the Bullet pose
    // does not reflect. With a centre at (0, 0.5, 0), no rotation and a Bullet origin of (0, 2,
    // 0), the object is at (0, 1.5, 0).
    return {toVec3(t.getOrigin()) - r * appliedCenterOfMass_, r};
}

bool RigidBody::mayHaveTunnelled(const vec3& moved) const {
    // The path lies inside the body's box at the end of the step while the step is shorter than
    // the box reaches behind the centre along the motion; the contacts then meet whatever the
    // centre crossed. Ahead a car reaches two metres, so only a crash or a fall that moves it
    // sideways or down by more than about its width or height in a step needs the sweep.
    const float length = glm::length(moved);
    // Written as a negation so that NaN is turned away along with zero, before the division below.
    if (!(length > 0.0f)) return false;
    const vec3 along = glm::inverse(simulatedPose().rotation) * (moved / length);
    float behind = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        // Each axis gives the distance back from the centre to the box face it is leaving, and the
        // nearest face wins. Falling straight down with the top 0.7 m above the centre, a 0.5 m
        // step passes but a 1 m step needs the sweep.
        if (along[i] > 0.0f) behind = std::min(behind, -boundsLow_[i] / along[i]);
        if (along[i] < 0.0f) behind = std::min(behind, boundsHigh_[i] / -along[i]);
    }
    return length > behind;
}

vec3 RigidBody::position() const {
    return registered_ ? simulatedPose().position : transform().position();
}

quat RigidBody::rotation() const {
    return registered_ ? simulatedPose().rotation : transform().rotation();
}

void RigidBody::applyPose(const vec3& p, const quat& r, bool keepVelocity) {
    btTransform t = toBt(p + r * appliedCenterOfMass_, r);
    body_->setWorldTransform(t);
    body_->setInterpolationWorldTransform(t);
    if (!keepVelocity) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    }
    body_->setInterpolationLinearVelocity(body_->getLinearVelocity());
    body_->setInterpolationAngularVelocity(body_->getAngularVelocity());
    // Both ends of the blend get the new pose, otherwise an interpolated body would be drawn
    // sliding from its old place.
    previous_ = current_ = {p, r};
    if (PhysicsWorld* w = world_.get()) w->posesChanged();
}

void RigidBody::setPosition(const vec3& p) {
    quat r = rotation();
    applyPose(p, r, true);
    if (registered_) {
        transform().setPositionAndRotation(p, r);
        // Must be read after the write above, so that this change counts as the body's own and not
        // as an outside move.
        writtenVersion_ = transform().version();
    }
}

void RigidBody::setRotation(const quat& r) {
    vec3 p = position();
    applyPose(p, r, true);
    if (registered_) {
        transform().setPositionAndRotation(p, r);
        writtenVersion_ = transform().version();
    }
}

void RigidBody::setCenterOfMass(const vec3& local) {
    centerOfMass_ = local;
    centerOfMassSet_ = true;
    needsRebuild_ = true;
    // Refreshing at once lets the new centre take effect before the next step. resetCenterOfMass
    // only raises the flag, so centerOfMass() keeps its old value until a later refresh.
    if (PhysicsWorld* w = world_.get()) {
        w->colliderChanged();
        w->refreshStructure();
    }
}

void RigidBody::resetCenterOfMass() {
    centerOfMassSet_ = false;
    needsRebuild_ = true;
    if (PhysicsWorld* w = world_.get()) w->colliderChanged();
}

vec3 RigidBody::worldCenterOfMass() const {
    if (registered_) return toVec3(body_->getCenterOfMassPosition());
    return transform().position() + transform().rotation() * centerOfMass_;
}

vec3 RigidBody::inertiaTensor() const {
    return unitInertia_ * massOf(*this);
}

void RigidBody::updateMassProperties() {
    float m = massOf(*this);
    if (isKinematic) {
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        body_->setMassProps(m, toBt(unitInertia_ * m));
    }
    // setMassProps changes only the body-axis inertia; the world tensor has to be recomputed from
    // it and the current rotation.
    body_->updateInertiaTensor();
    // Keeps the raw field rather than the floored m, so a mass of 0 still compares equal to what
    // was applied.
    appliedMass_ = mass;
    appliedKinematic_ = isKinematic;
}

}  // namespace engine
