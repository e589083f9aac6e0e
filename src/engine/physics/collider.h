#pragma once

#include "engine/core/maths.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class RigidBody;
class TriangleGrid;

/// A shape on an object. With a rigid body on the object or a parent, the collider is part of
/// that body (solid colliders of a body form one compound); without one it is static. A trigger
/// reports overlaps and never pushes anything.
///
/// Shape settings (centre, size and the like) are read when the collider is enabled; scale is the
/// object's world scale at that moment.
class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    vec3 center{0.0f};  // local offset of the shape, metres
    float friction = 0.6f;
    float bounciness = 0.0f;

    bool isTrigger() const { return trigger_; }
    /// Switches between trigger and solid; takes effect at once, pairs restart their calls.
    void setTrigger(bool trigger);

    /// The body this collider is part of, null while static or not enabled.
    RigidBody* attachedRigidbody() const { return body_; }
    PhysicsWorld* physicsWorld() const { return world_.get(); }
    /// The triangles of a static mesh filed for rays, null for other shapes.
    virtual const TriangleGrid* triangleGrid() const { return nullptr; }

    void onEnable() override;
    void onDisable() override;

  protected:
    /// Builds the shape in the collider's own frame (centre excluded), scaled by the object's world
    /// scale. Derived colliders may keep extra buffers the shape points into.
    virtual std::unique_ptr<btCollisionShape> makeShape(const vec3& scale) = 0;
    /// Volume of the shape in cubic metres, for the body's centre of mass and inertia.
    virtual float volume(const vec3& scale) const = 0;
    /// Whether the shape last made still matches the settings at this scale, so that a collider
    /// switched off and on again (a culled fence) keeps it instead of building it anew.
    virtual bool shapeStillFits(const vec3&) const { return false; }

  private:
    friend class PhysicsWorld;
    friend class RigidBody;
    friend struct WheelSolver;
    Ref<PhysicsWorld> world_;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionShape> spareShape_;   // kept while detached, see shapeStillFits
    std::unique_ptr<btCollisionObject> standalone_;  // static colliders and triggers
    RigidBody* body_ = nullptr;
    bool trigger_ = false;
    bool attachedAsTrigger_ = false;
    bool attached_ = false;
    std::uint32_t serial_ = 0;   // new on every attachment: pairs of an older one are stale
    int staticSlot_ = -1;        // in the world's grid of static colliders while static
    int formerStaticSlot_ = -1;  // the slot it last had there, to come back to
    std::uint64_t poseVersion_ = 0;
    float volume_ = 0.0f;
};

/// A box of `size` metres (before scale) about `center`.
class BoxCollider : public Collider {
  public:
    vec3 size{1.0f};

  protected:
    std::unique_ptr<btCollisionShape> makeShape(const vec3& scale) override;
    float volume(const vec3& scale) const override;
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;  // metres, scaled by the largest scale component

  protected:
    std::unique_ptr<btCollisionShape> makeShape(const vec3& scale) override;
    float volume(const vec3& scale) const override;
};

/// A shape from vertex data. Convex: the hull of the vertices, usable on a body. Not convex: the
/// triangles given by `indices` (three a triangle), for static level geometry only.
class MeshCollider : public Collider {
  public:
    MeshCollider();
    ~MeshCollider() override;
    const TriangleGrid* triangleGrid() const override { return grid_.get(); }

    std::vector<vec3> vertices;          // local positions, metres
    std::vector<std::uint32_t> indices;  // triangle list; unused for a convex hull
    bool convex = false;

  protected:
    std::unique_ptr<btCollisionShape> makeShape(const vec3& scale) override;
    float volume(const vec3& scale) const override;
    bool shapeStillFits(const vec3& scale) const override;

  private:
    bool builtConvex_ = false;
    std::vector<float> scaled_;  // the triangle mesh reads these in place
    std::vector<int> triangles_;
    std::unique_ptr<TriangleGrid> grid_;
};

}  // namespace engine
