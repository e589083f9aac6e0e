#pragma once

#include "engine/core/handle.h"
#include "engine/core/maths.h"

#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class Space { World, Self };

/// Position, rotation and scale of one object in its parent's space, with the world pose derived
/// on demand. Rotations follow the engine's Euler convention (z, then x, then y; degrees).
class Transform : public Trackable {
  public:
    explicit Transform(Object& owner) : object_(&owner) {}

    Object& object() const { return *object_; }

    vec3 localPosition() const { return localPosition_; }
    quat localRotation() const { return localRotation_; }
    vec3 localScale() const { return localScale_; }
    void setLocalPosition(const vec3& p);
    void setLocalRotation(const quat& r);
    void setLocalScale(const vec3& s);
    vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalEulerAngles(const vec3& degrees) { setLocalRotation(eulerToQuat(degrees)); }

    vec3 position() const;
    quat rotation() const;
    vec3 lossyScale() const;
    void setPosition(const vec3& p);
    void setRotation(const quat& r);
    void setPositionAndRotation(const vec3& p, const quat& r);
    vec3 eulerAngles() const { return quatToEuler(rotation()); }  ///< each in 0..360
    void setEulerAngles(const vec3& degrees) { setRotation(eulerToQuat(degrees)); }

    vec3 forward() const { return rotation() * vec3(0, 0, 1); }
    vec3 right() const { return rotation() * vec3(1, 0, 0); }
    vec3 up() const { return rotation() * vec3(0, 1, 0); }

    const mat4& localToWorld() const;
    const mat4& worldToLocal() const;
    vec3 transformPoint(const vec3& p) const { return vec3(localToWorld() * vec4(p, 1)); }
    vec3 inverseTransformPoint(const vec3& p) const { return vec3(worldToLocal() * vec4(p, 1)); }
    vec3 transformDirection(const vec3& d) const { return rotation() * d; }
    vec3 inverseTransformDirection(const vec3& d) const { return glm::inverse(rotation()) * d; }

    void translate(const vec3& delta, Space space = Space::Self);
    void rotate(const vec3& eulerDegrees, Space space = Space::Self);
    void rotateAround(const vec3& point, const vec3& axis, float degrees);
    void lookAt(const vec3& target, const vec3& worldUp = vec3(0, 1, 0));

    Transform* parent() const { return parent_; }
    /// Reparents; with worldPositionStays the world pose is kept, else the local one. A parent in
    /// another scene or below this transform is a logged error and changes nothing.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& child(int index) const { return *children_[static_cast<std::size_t>(index)]; }
    const std::vector<Transform*>& children() const { return children_; }
    /// Finds a descendant by a slash-separated path of names ("Body/Wheel FL").
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& other) const;

    /// Bumped on every change of this transform or an ancestor; lets systems skip unchanged poses.
    std::uint64_t version() const;

    /// A system that keeps copies of some poses (the physics world, of its static colliders)
    /// watches their transforms, counted, since several may share one. Every change of a watched
    /// transform, or of an ancestor, bumps one process-wide count: while it stands still, none of
    /// the watched poses need looking at.
    void watchPose(bool watch);
    static std::uint64_t watchedPoseChanges() { return watchedChanges_; }

  private:
    friend class Object;
    friend class World;
    void markDirty();

    Object* object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    vec3 localPosition_{0.0f};
    quat localRotation_{1, 0, 0, 0};
    vec3 localScale_{1.0f};
    mutable mat4 world_{1.0f};
    mutable mat4 inverse_{1.0f};         // of world_, kept as children placed in world space ask for it
    mutable quat rotation_{1, 0, 0, 0};  // in the world, kept for a transform with a parent
    mutable bool dirty_ = true;
    mutable bool inverseDirty_ = true;
    mutable bool rotationDirty_ = true;
    std::uint16_t watchers_ = 0;
    std::uint64_t version_ = 1;
    static inline std::uint64_t watchedChanges_ = 0;
};

}  // namespace engine
