/*
 * Stores each pose relative to the parent and derives world matrices and rotations only when
 * asked. Setters write local values and then mark this transform and its descendants dirty; the
 * getters climb the parents, refreshing whatever is stale on the way. World-space setters convert
 * through the parent and end in the same local values. Reparenting also keeps the scene's root
 * list and the object's active state in step.
 */
#include "engine/scene/transform.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

#include <algorithm>

namespace engine {
namespace {

// One counter for every transform, so a reparented transform never repeats an old version.
std::uint64_t nextVersion() {
    // The first number handed out is 2, so no changed transform shares the initial version 1.
    static std::uint64_t counter = 1;
    return ++counter;
}

// Divides per axis, keeping the numerator where the divisor is almost zero: a world scale of 6
// under a parent scale of 2 gives 3, and under 0 stays 6.
vec3 divideScale(const vec3& a, const vec3& b) {
    auto safe = [](float n, float d) { return std::abs(d) < 1e-8f ? n : n / d; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}

}  // namespace

void Transform::setLocalPosition(const vec3& p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(const quat& r) {
    localRotation_ = glm::normalize(r);
    markDirty();
}

void Transform::setLocalScale(const vec3& s) {
    localScale_ = s;
    markDirty();
}

// Needs only the parent's matrix, so reading a position does not rebuild this transform's own.
vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (rotationDirty_) {
        rotation_ = parent_->rotation() * localRotation_;
        rotationDirty_ = false;
    }
    return rotation_;
}

// Multiplies scales axis by axis and ignores rotations between levels, so skew from a rotated,
// unevenly scaled parent is not represented.
vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const vec3& p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const quat& r) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

void Transform::setPositionAndRotation(const vec3& p, const quat& r) {
    // Each is taken against the parent alone, so one pass over the descendants serves both.
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * r : r);
    markDirty();
}

const mat4& Transform::localToWorld() const {
    if (dirty_) {
        mat4 local = glm::translate(mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(mat4(1.0f), localScale_);
        // The parent refreshes itself first, so one call brings the stale part of the chain above
        // up to date.
        world_ = parent_ ? parent_->localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

const mat4& Transform::worldToLocal() const {
    if (inverseDirty_) {
        inverse_ = glm::inverse(localToWorld());
        inverseDirty_ = false;
    }
    return inverse_;
}

// In Self space the delta is turned by the world rotation but not scaled, so its length is in
// world units.
void Transform::translate(const vec3& delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

// A turn about the object's own axes multiplies on the right of the local rotation; one about the
// world's axes multiplies on the left of the world rotation.
void Transform::rotate(const vec3& eulerDegrees, Space space) {
    const quat q = eulerToQuat(eulerDegrees);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotateAround(const vec3& point, const vec3& axis, float degrees) {
    const quat q = glm::angleAxis(degrees * kDegToRad, safeNormalize(axis));
    // The offset from the point is turned, then added back: around the origin, 90 degrees about y
    // takes (1, 0, 0) to (0, 0, -1).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const vec3& target, const vec3& worldUp) {
    const vec3 direction = target - position();
    // The length is squared, so targets closer than a millionth of a unit give no usable direction
    // and leave the rotation alone.
    if (glm::dot(direction, direction) < 1e-12f) return;
    setRotation(lookRotation(direction, worldUp));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // isChildOf counts a transform as its own child, so this also refuses parenting to itself;
    // either case would make the parent walks endless.
    if (parent && parent->isChildOf(*this)) {
        logError("'{}' cannot become a child of its own descendant '{}'", object_->name(),
                 parent->object_->name());
        return;
    }
    if (parent && &parent->object_->scene() != &object_->scene()) {
        logError("'{}' cannot be parented to '{}' in another scene", object_->name(),
                 parent->object_->name());
        return;
    }
    const bool wasActive = object_->activeInHierarchy();
    // The world pose is read while parent_ still names the old parent; after the switch these
    // getters would answer for the new one.
    const vec3 worldPosition = position();
    const quat worldRotation = rotation();
    const vec3 worldScale = lossyScale();

    if (parent_)
        std::erase(parent_->children_, this);
    else
        object_->scene().removeRoot(*object_);
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        object_->scene().addRoot(*object_);

    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->inverseTransformPoint(worldPosition) : worldPosition;
        localRotation_ =
            parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * worldRotation) : worldRotation;
        localScale_ = parent_ ? divideScale(worldScale, parent_->lossyScale()) : worldScale;
    }
    markDirty();

    // The new ancestors may differ in active state, so it is worked out again, and activation is
    // propagated only if this object's own result changed.
    object_->refreshActiveInHierarchy();
    const bool nowActive = object_->activeInHierarchy();
    if (wasActive != nowActive) object_->propagateActivation(nowActive);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

// Takes one name per round: "Body/Wheel" looks for Body among the children, then Wheel among
// Body's. The first child with a matching name is followed without backtracking, even if a later
// namesake holds the rest of the path. An empty path gives null.
Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* c : current->children_)
            if (c->object_->name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

std::uint64_t Transform::version() const {
    return version_;
}

void Transform::watchPose(bool watch) {
    if (watch)
        ++watchers_;
    else if (watchers_ > 0)
        --watchers_;
}

void Transform::markDirty() {
    // Every descendant's world pose depends on this one, so each is re-derived on demand.
    dirty_ = inverseDirty_ = rotationDirty_ = true;
    version_ = nextVersion();
    // Each watched transform reached adds one, so moving a parent of three watched children raises
    // the count by three; readers should test for a difference, not for its size.
    if (watchers_ > 0) ++watchedChanges_;
    for (Transform* c : children_)
        c->markDirty();
}

}  // namespace engine
