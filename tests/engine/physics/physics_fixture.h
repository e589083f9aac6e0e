/*
 * Gives physics tests a world with physics installed, short helpers for building objects, and a
 * component that records contact calls. A test creates its objects, sets fields on the references
 * it gets back, then calls steps() and compares poses or log entries. The scene owns what the
 * helpers create, so the references and the pointers in Car are good only while those objects
 * exist.
 */
#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace engine::test {

/// Writes down every trigger and collision call its object hears.
class ContactLog : public Component {
  public:
    struct Entry {
        std::string call;  // "trigger enter", "collision stay", ...
        Collider* other = nullptr;
        vec3 normal{0.0f};  // first contact's
        vec3 relativeVelocity{0.0f};
    };
    std::vector<Entry> entries;

    // With no other given, calls about any collider are counted.
    int count(std::string_view call, const Collider* other = nullptr) const {
        int n = 0;
        for (const Entry& e : entries)
            if (e.call == call && (!other || e.other == other)) ++n;
        return n;
    }
    // The pointer leads into entries, so it must not be kept across further steps: another
    // recorded call may move the storage.
    const Entry* first(std::string_view call) const {
        for (const Entry& e : entries)
            if (e.call == call) return &e;
        return nullptr;
    }

    // Trigger calls carry no contact, so normal and relativeVelocity stay zero.
    void onTriggerEnter(Collider& c) override { entries.push_back({"trigger enter", &c}); }
    void onTriggerStay(Collider& c) override { entries.push_back({"trigger stay", &c}); }
    void onTriggerExit(Collider& c) override { entries.push_back({"trigger exit", &c}); }
    void onCollisionEnter(const Collision& c) override { log("collision enter", c); }
    void onCollisionStay(const Collision& c) override { log("collision stay", c); }
    void onCollisionExit(const Collision& c) override { log("collision exit", c); }

  private:
    void log(const char* call, const Collision& c) {
        // A collision may come without contacts; the check keeps contacts[0] from being read then,
        // and the normal is recorded as zero.
        entries.push_back(
            {call, c.collider, c.contacts.empty() ? vec3(0.0f) : c.contacts[0].normal, c.relativeVelocity});
    }
};

struct Car {
    Object* root = nullptr;
    RigidBody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right

    float forwardSpeed() const { return glm::dot(body->velocity(), root->transform().forward()); }
    // Drives the rear pair only, each wheel with the full torque given, not half of it.
    void drive(float torque) { wheels[2]->motorTorque = wheels[3]->motorTorque = torque; }
    void brake(float torque) {
        for (WheelCollider* w : wheels)
            w->brakeTorque = torque;
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    static constexpr float kStep = Time::kFixedDeltaTime;
    // The car below sits with its root this high above the ground at rest: wheel radius plus the
    // unused half of the suspension travel.
    static constexpr float kCarRideHeight = 0.35f + 0.15f;

    // Installed before a test can add any object; the world member is already built when this body
    // runs.
    PhysicsTest() { installPhysics(world); }

    Scene& scene() { return world.activeScene(); }
    PhysicsWorld& physics() { return physicsOf(scene()); }
    // Each frame lasts exactly one fixed step, so n frames advance the simulation by n steps.
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            world.frame(kStep);
    }

    // The position is relative to the parent if there is one, otherwise in the world: a child at x
    // = 0.8 under a parent at -5 stands at -4.2.
    Object& object(const std::string& name, const vec3& position, Object* parent = nullptr) {
        Object& o = scene().createObject(name, parent ? &parent->transform() : nullptr);
        if (parent)
            o.transform().setLocalPosition(position);
        else
            o.transform().setPosition(position);
        return o;
    }
    // Takes full edge lengths, not half extents. The collider is returned so that a test can go on
    // to set its centre or make it a trigger.
    BoxCollider& box(Object& o, const vec3& size) {
        auto& b = o.addComponent<BoxCollider>();
        b.size = size;
        return b;
    }
    /// A static slab whose top face is at y = 0.
    BoxCollider& ground() { return box(object("Ground", vec3(0, -0.5f, 0)), vec3(400, 1, 400)); }
    RigidBody& body(Object& o, float mass = 1.0f) {
        auto& b = o.addComponent<RigidBody>();
        b.mass = mass;
        return b;
    }
    SphereCollider& ball(Object& o, float radius = 0.5f) {
        auto& s = o.addComponent<SphereCollider>();
        s.radius = radius;
        return s;
    }

    /// A 1200 kg car: a box chassis and four ray-cast wheels at the corners of a 1.6 x 2.6 m
    /// rectangle, centre of mass at the root.
    Car car(const vec3& position, float mass = 1200.0f) {
        Car c;
        world.build([&] {
            c.root = &object("Car", position);
            c.body = &body(*c.root, mass);
            c.body->interpolation = Interpolation::Interpolate;
            c.body->collisionDetection = CollisionDetection::Continuous;
            BoxCollider& chassis = box(*c.root, vec3(1.8f, 0.5f, 4.2f));
            // Half the box's height is 0.25, so its underside is 0.1 above the root and some 0.6
            // above the ground at ride height.
            chassis.center = vec3(0, 0.35f, 0);
            // Puts the centre of mass 0.35 below the middle of the chassis box.
            c.body->setCenterOfMass(vec3(0.0f));
            // In the order of Car::wheels: negative x is left and positive z is front. drive()
            // relies on the last two being the rear wheels.
            const vec3 corners[] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
            for (int i = 0; i < 4; ++i) {
                Object& w = object("Wheel " + std::to_string(i), corners[i], c.root);
                c.wheels[static_cast<std::size_t>(i)] = &w.addComponent<WheelCollider>();
            }
            return 0;
        });
        return c;
    }

    World world;
};

}  // namespace engine::test
