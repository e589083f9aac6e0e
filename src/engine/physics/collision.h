#pragma once

#include "engine/core/maths.h"

#include <span>

namespace engine {

class Collider;
class Object;
class RigidBody;

/// One point of a contact between two colliders.
struct ContactPoint {
    vec3 point{0.0f};         // world position, metres
    vec3 normal{0.0f};        // unit, pointing toward the object that hears the call
    float separation = 0.0f;  // metres; negative while the shapes overlap
};

/// What a component hears in onCollisionEnter/Stay/Exit: the other side of one collider pair.
/// Valid only during the call.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Object* object = nullptr;        // the other collider's object
    RigidBody* rigidBody = nullptr;  // the other collider's body, null for a static collider
    /// Velocity of the other side relative to the told one before the step resolved the contact,
    /// m/s (its length is the impact speed).
    vec3 relativeVelocity{0.0f};
    std::span<const ContactPoint> contacts;  // empty on exit
};

}  // namespace engine
