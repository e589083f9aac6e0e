#pragma once

#include "engine/core/maths.h"

#include <string>

namespace engine {

class Collider;
class Object;
class RigidBody;

/// The nearest surface a ray reached. Pointers are valid until the end of the frame.
struct RaycastHit {
    float distance = 0.0f;  // metres from the ray's origin
    vec3 point{0.0f};
    vec3 normal{0.0f};  // unit surface normal facing the ray
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;  // the body the collider belongs to, null when static

    Object& object() const;
    const std::string& tag() const;
    /// The top object of the hit collider's hierarchy (a car's root for any of its parts).
    Object& root() const;
};

}  // namespace engine
