// The ray-cast wheel model. Each physics step, before the bodies move:
//  1. suspension: a ray per wheel; a spring of the wheel's share of the current mass, given as a
//     frequency and damping ratio, carries that share at the target position;
//  2. tyres: sequential impulses drive the slip at each contact patch and the brakes' hold on each
//     wheel towards zero, a few sub-steps a step so the light wheels spin up and lock smoothly.
//     Each tyre's accumulated impulse is capped by grip curve x stiffness x load x time, shared
//     between the rolling and sideways axes on an ellipse (the friction circle).
// The body's velocity is predicted along the way (gravity, forces, the tyres' own impulses), and
// the summed tyre impulses are handed to Bullet, which integrates the rest.
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_bullet.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/object.h"

namespace engine {

namespace {

constexpr int kSubSteps = 4;
constexpr int kIterations = 4;
constexpr float kBumpStopStiffness = 10.0f;  // times the spring rate, beyond full compression

struct WheelWork {
    WheelCollider* wheel = nullptr;
    bool grounded = false;
    vec3 point{0.0f}, normal{0.0f}, forward{0.0f}, sideways{0.0f};
    vec3 arm{0.0f};  // contact point from the centre of mass
    float load = 0.0f;
    float inertia = 1.0f;
    float gripForward = 0.0f, gripSideways = 0.0f;  // curve x stiffness, per newton of load
    btRigidBody* ground = nullptr;
    vec3 groundVelocity{0.0f};  // of the contact point on the ground, m/s
    // Constant through the step: the tyre's lever arms, the spin a unit impulse along each axis
    // gives the body, the ground's speed along each axis and the effective masses' inverses.
    vec3 rf{0.0f}, rs{0.0f};
    vec3 spinF{0.0f}, spinS{0.0f};
    float groundF = 0.0f, groundS = 0.0f;
    float kf = 0.0f, ks = 0.0f;
    // The wheel's own values through the tyre solve, spin included (rad/s), per step.
    float radius = 0.0f, invInertia = 0.0f, spin = 0.0f;
    float motor = 0.0f;                                      // spin the motor adds a sub-step, rad/s
    float brake = 0.0f, rolling = 0.0f, damping = 0.0f;      // N m; N m; N m s
    float limitF = 0.0f, limitS = 0.0f;                      // impulse caps a sub-step, N s
    vec3 impulse{0.0f};                                      // summed over the step, on the body
    float jForward = 0.0f, jSideways = 0.0f, jBrake = 0.0f;  // accumulated in one sub-step
    float spinBefore = 0.0f;
};

std::vector<WheelWork>& workspace() {
    static std::vector<WheelWork> work;  // main thread only; grows to the largest car once
    return work;
}

mat3 toMat3(const btMatrix3x3& m) {
    mat3 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[c][r] = m[r][c];
    return out;
}

vec3 groundVelocity(const WheelWork& w) {
    if (!w.ground) return vec3(0.0f);
    return toVec3(w.ground->getVelocityInLocalPoint(toBt(w.point) - w.ground->getCenterOfMassPosition()));
}

}  // namespace

void PhysicsWorld::stepWheels(RigidBody& body, float dt) {
    btRigidBody& rb = body.bullet();
    auto& work = workspace();
    work.clear();
    for (WheelCollider* w : body.wheels_)
        if (w->isActiveAndEnabled()) work.push_back({w});
    if (work.empty()) return;

    const float mass = std::max(body.mass, 1e-6f);
    const float sprung = mass / float(work.size());
    const vec3 com = toVec3(rb.getCenterOfMassPosition());
    const RigidBody::Pose pose = body.simulatedPose();
    const Transform& bodyT = body.transform();
    const quat toBody = glm::inverse(bodyT.rotation());
    const bool driven = !body.isKinematic;

    // 1. Suspension.
    for (WheelWork& ww : work) {
        WheelCollider& w = *ww.wheel;
        const Transform& t = w.transform();
        vec3 mount =
            pose.position + pose.rotation * (toBody * (t.transformPoint(w.center) - bodyT.position()));
        quat rot = pose.rotation * (toBody * t.rotation());
        vec3 up = rot * vec3(0, 1, 0);
        float radius = std::max(w.radius, 0.01f);
        float reach = std::max(w.suspensionDistance, 0.0f) + radius;
        ww.inertia = std::max(0.5f * std::max(w.mass, 0.1f) * radius * radius, 1e-3f);

        std::optional<RaycastHit> hit = castRay(mount, -up, reach, kDefaultRaycastLayers, false, &body);
        if (!hit) {
            w.grounded_ = false;
            w.compression_ = 0.0f;
            w.hit_ = {};
            continue;
        }
        float used = reach - hit->distance;
        float travel = std::max(w.suspensionDistance, 0.0f);
        float over = std::max(used - travel, 0.0f);
        w.compression_ = std::clamp(used, 0.0f, travel);

        ww.grounded = true;
        ww.point = hit->point;
        ww.normal = hit->normal;
        ww.ground = hit->rigidBody ? &hit->rigidBody->bullet() : nullptr;

        float omega = 2.0f * kPi * std::max(w.suspensionSpring.frequency, 0.01f);
        float k = sprung * omega * omega;
        float c = 2.0f * std::max(w.suspensionSpring.dampingRatio, 0.0f) * std::sqrt(k * sprung);
        float target = std::clamp(w.suspensionSpring.targetPosition, 0.0f, 1.0f) * travel;
        vec3 relative = toVec3(rb.getVelocityInLocalPoint(toBt(ww.point) - rb.getCenterOfMassPosition())) -
                        groundVelocity(ww);
        float rate = dot(relative, -ww.normal);  // compression speed, m/s; not the lean's share of the travel
        float preload = sprung * std::max(dot(gravity_, -up), 0.0f);
        float force = preload + k * (w.compression_ - target) + c * rate + k * kBumpStopStiffness * over;
        float support = std::max(dot(ww.normal, up), 0.0f);  // a wall under the ray carries nothing
        ww.load = std::max(force, 0.0f) * support;

        vec3 fw = rot * (glm::angleAxis(w.steerAngle * kDegToRad, vec3(0, 1, 0)) * vec3(0, 0, 1));
        ww.forward = safeNormalize(fw - ww.normal * dot(fw, ww.normal));
        ww.sideways = safeNormalize(glm::cross(ww.normal, ww.forward));
        vec3 apply = ww.point + up * w.forceAppPointDistance;
        ww.arm = ww.point - com;
        ww.gripForward = w.forwardFriction.gripLimit(w.lastForwardSlip_);
        ww.gripSideways = w.sidewaysFriction.gripLimit(w.lastSidewaysSlip_);

        if (driven) {
            // Along the ground's normal, so a resting car is not pushed along by its own lean.
            vec3 f = ww.normal * ww.load;
            rb.applyForce(toBt(f), toBt(apply - com));
            if (ww.ground && !ww.ground->isStaticOrKinematicObject())
                ww.ground->applyForce(toBt(-f), toBt(ww.point) - ww.ground->getCenterOfMassPosition());
        }
        w.hit_.point = ww.point;
        w.hit_.normal = ww.normal;
        w.hit_.forwardDir = ww.forward;
        w.hit_.sidewaysDir = ww.sideways;
        w.hit_.force = ww.load;
        w.hit_.collider = hit->collider;
        w.grounded_ = true;
    }

    // 2. Tyres and spin, on a predicted copy of the body's velocity.
    const float invMass = driven ? 1.0f / mass : 0.0f;
    const mat3 invInertia = driven ? toMat3(rb.getInvInertiaTensorWorld()) : mat3(0.0f);
    const vec3 force = toVec3(rb.getTotalForce()) + toVec3(rb.getGravity()) * mass;
    const vec3 torque = toVec3(rb.getTotalTorque());
    vec3 v = toVec3(rb.getLinearVelocity());
    vec3 av = toVec3(rb.getAngularVelocity());
    const float h = dt / float(kSubSteps);

    for (WheelWork& ww : work) {
        if (!ww.grounded) continue;
        const float radius = std::max(ww.wheel->radius, 0.01f);
        ww.groundVelocity = groundVelocity(ww);
        ww.rf = glm::cross(ww.arm, ww.forward);
        ww.rs = glm::cross(ww.arm, ww.sideways);
        ww.spinF = invInertia * ww.rf;
        ww.spinS = invInertia * ww.rs;
        ww.groundF = dot(ww.groundVelocity, ww.forward);
        ww.groundS = dot(ww.groundVelocity, ww.sideways);
        ww.kf = invMass + dot(ww.rf, ww.spinF) + radius * radius / ww.inertia;
        ww.ks = invMass + dot(ww.rs, ww.spinS);
    }

    for (WheelWork& ww : work) {
        const WheelCollider& w = *ww.wheel;
        ww.radius = std::max(w.radius, 0.01f);
        ww.invInertia = 1.0f / ww.inertia;
        ww.spin = w.spin_;
        ww.motor = w.motorTorque * h * ww.invInertia;
        ww.brake = std::max(w.brakeTorque, 0.0f);
        ww.rolling = w.rollingResistance * ww.load * ww.radius;
        ww.damping = w.wheelDampingRate;
        ww.limitF = ww.gripForward * ww.load * h;
        ww.limitS = ww.gripSideways * ww.load * h;
    }

    for (int sub = 0; sub < kSubSteps; ++sub) {
        v += force * invMass * h;
        av += invInertia * torque * h;
        for (WheelWork& ww : work) {
            ww.spinBefore = ww.spin;
            ww.spin += ww.motor;
            ww.jForward = ww.jSideways = ww.jBrake = 0.0f;
            if (!ww.grounded) {
                const float hold = (ww.brake + ww.damping * std::abs(ww.spin)) * h * ww.invInertia;
                ww.spin = moveTowards(ww.spin, 0.0f, hold);
            }
        }
        for (int it = 0; it < kIterations; ++it) {
            for (WheelWork& ww : work) {
                if (!ww.grounded) continue;
                // The contact patch's velocity over the ground along each axis, (v + av x arm -
                // ground) . axis, with the spin's part as av . (arm x axis).
                const float slipF = dot(v, ww.forward) + dot(av, ww.rf) - ww.groundF - ww.spin * ww.radius;
                const float slipS = dot(v, ww.sideways) + dot(av, ww.rs) - ww.groundS;
                float jf = ww.jForward - slipF / ww.kf;
                float js = ww.ks > 0.0f ? ww.jSideways - slipS / ww.ks : 0.0f;

                const float limitF = ww.limitF, limitS = ww.limitS;
                const float ef = limitF > 0.0f ? jf / limitF : (jf != 0.0f ? 1e9f : 0.0f);
                const float es = limitS > 0.0f ? js / limitS : (js != 0.0f ? 1e9f : 0.0f);
                const float q = ef * ef + es * es;
                if (q > 1.0f) {
                    const float scale = 1.0f / std::sqrt(q);
                    jf = limitF > 0.0f ? jf * scale : 0.0f;
                    js = limitS > 0.0f ? js * scale : 0.0f;
                }
                const float df = jf - ww.jForward, ds = js - ww.jSideways;
                ww.jForward = jf;
                ww.jSideways = js;
                const vec3 j = ww.forward * df + ww.sideways * ds;
                v += j * invMass;
                av += ww.spinF * df + ww.spinS * ds;
                ww.spin -= df * ww.radius * ww.invInertia;
                ww.impulse += j;

                // Brakes, rolling drag and bearing damping hold the wheel towards standstill; last,
                // so that a wheel they can hold ends the sub-step held.
                const float holdLimit = (ww.brake + ww.rolling + ww.damping * std::abs(ww.spin)) * h;
                const float wanted = ww.jBrake - ww.spin * ww.inertia;
                const float brake = std::clamp(wanted, -holdLimit, holdLimit);
                ww.spin = brake == wanted ? 0.0f : ww.spin + (brake - ww.jBrake) * ww.invInertia;
                ww.jBrake = brake;
            }
        }
        // A braked wheel stops; it never turns the other way within a sub-step.
        for (WheelWork& ww : work) {
            if (ww.brake > 0.0f && ww.spin * ww.spinBefore < 0.0f && ww.motor * ww.spinBefore >= 0.0f)
                ww.spin = 0.0f;
        }
    }
    for (WheelWork& ww : work)
        ww.wheel->spin_ = ww.spin;

    for (WheelWork& ww : work) {
        WheelCollider& w = *ww.wheel;
        float radius = std::max(w.radius, 0.01f);
        w.spinAngle_ = std::fmod(w.spinAngle_ + w.spin_ * dt, 2.0f * kPi);
        if (!ww.grounded) {
            w.lastForwardSlip_ = w.lastSidewaysSlip_ = 0.0f;
            continue;
        }
        vec3 contact = v + glm::cross(av, ww.arm) - groundVelocity(ww);
        w.lastForwardSlip_ = w.spin_ * radius - dot(contact, ww.forward);
        w.lastSidewaysSlip_ = dot(contact, ww.sideways);
        w.hit_.forwardSlip = w.lastForwardSlip_;
        w.hit_.sidewaysSlip = w.lastSidewaysSlip_;
        if (!driven) continue;
        rb.applyImpulse(toBt(ww.impulse), toBt(ww.arm));
        if (ww.ground && ww.ground != &rb && !ww.ground->isStaticOrKinematicObject())
            ww.ground->applyImpulse(toBt(-ww.impulse), toBt(ww.point) - ww.ground->getCenterOfMassPosition());
    }
}

}  // namespace engine
