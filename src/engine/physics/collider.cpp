/*
 * Turns collider settings into Bullet shapes and hands the collider to and from its physics world.
 * makeShape, volume and shapeStillFits each work for the scale they are given and keep no record
 * of it. A mesh collider also owns the buffers and the grid behind its triangle shape, so these
 * have to stay unchanged for as long as that shape is in use.
 */
#include "engine/physics/collider.h"

#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/grid_mesh_shape.h"
#include "engine/physics/physics_bullet.h"
#include "engine/physics/triangle_grid.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (PhysicsWorld* w = world_.get()) w->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    // Going on with an unchanged flag would make touching pairs restart their calls for nothing.
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    if (PhysicsWorld* w = world_.get()) {
        w->colliderChanged();
        w->refreshStructure();
    }
}

void Collider::onEnable() {
    PhysicsWorld& w = physicsOf(scene());
    // Set before the collider is handed over, so physicsWorld() already answers while addCollider
    // runs.
    world_ = &w;
    w.addCollider(*this);
}

void Collider::onDisable() {
    if (PhysicsWorld* w = world_.get()) w->removeCollider(*this);
}

namespace {
vec3 absScale(const vec3& s) {
    return glm::abs(s);
}
}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const vec3& scale) {
    // Half extents are at least 1 mm, so a zero size or scale still gives a solid box. With a
    // smallest half extent of 0.03 the margin below becomes 0.01; from 0.12 upward it stays at
    // 0.04.
    vec3 half = glm::max(glm::abs(size) * absScale(scale) * 0.5f, vec3(1e-3f));
    auto shape = std::make_unique<btBoxShape>(toBt(half));
    // The margin lies inside a box; keep it below a third of the thinnest side.
    shape->setMargin(std::min(0.04f, glm::min(half.x, glm::min(half.y, half.z)) / 3.0f));
    return shape;
}

float BoxCollider::volume(const vec3& scale) const {
    vec3 s = glm::abs(size) * absScale(scale);
    return s.x * s.y * s.z;
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const vec3& scale) {
    vec3 s = absScale(scale);
    // A sphere can't be stretched, so the largest scale component counts: radius 0.5 at scale (1,
    // 2, 3) gives 1.5.
    return std::make_unique<btSphereShape>(std::max(radius * std::max(s.x, std::max(s.y, s.z)), 1e-3f));
}

float SphereCollider::volume(const vec3& scale) const {
    vec3 s = absScale(scale);
    float r = radius * std::max(s.x, std::max(s.y, s.z));
    return 4.0f / 3.0f * kPi * r * r * r;
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const vec3& scale) {
    scaled_.clear();
    scaled_.reserve(vertices.size() * 3);
    for (const vec3& v : vertices) {
        vec3 p = v * scale;
        scaled_.insert(scaled_.end(), {p.x, p.y, p.z});
    }
    grid_.reset();
    // Fewer than three indices make no triangle, so such a mesh becomes a hull even when `convex`
    // is off. The choice is remembered for shapeStillFits, and grid_ stays null for a hull.
    builtConvex_ = convex || indices.size() < 3;
    if (builtConvex_) {
        auto hull = std::make_unique<btConvexHullShape>(scaled_.data(), static_cast<int>(vertices.size()),
                                                        static_cast<int>(3 * sizeof(float)));
        hull->setMargin(0.01f);
        hull->optimizeConvexHull();
        return hull;
    }
    // Drops an incomplete last triangle: of 7 indices, 6 are kept.
    triangles_.assign(indices.begin(), indices.end() - static_cast<std::ptrdiff_t>(indices.size() % 3));
    grid_ = std::make_unique<TriangleGrid>();
    grid_->build(scaled_, triangles_);
    return std::make_unique<GridMeshShape>(*grid_);
}

bool MeshCollider::shapeStillFits(const vec3& scale) const {
    // The size test must come first, as the loop below indexes scaled_ by vertex.
    if (builtConvex_ != (convex || indices.size() < 3) || scaled_.size() != vertices.size() * 3) return false;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const vec3 p = vertices[i] * scale;
        // Exact comparison is intended: the same vertex and scale give the same product as in
        // makeShape, and a real change has to force a new shape.
        if (p.x != scaled_[i * 3] || p.y != scaled_[i * 3 + 1] || p.z != scaled_[i * 3 + 2]) return false;
    }
    if (builtConvex_) return true;
    const std::size_t count = indices.size() - indices.size() % 3;
    if (triangles_.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (static_cast<int>(indices[i]) != triangles_[i]) return false;
    return true;
}

// Uses the bounding box of the scaled vertices, not the enclosed volume, so a mesh spanning 2 by 1
// by 3 metres counts as 6. A flat mesh gets a tiny positive value, an empty one zero.
float MeshCollider::volume(const vec3& scale) const {
    if (vertices.empty()) return 0.0f;
    vec3 lo(vertices[0] * scale), hi(lo);
    for (const vec3& v : vertices) {
        lo = glm::min(lo, v * scale);
        hi = glm::max(hi, v * scale);
    }
    vec3 d = hi - lo;
    return std::max(d.x * d.y * d.z, 1e-6f);
}

Object& RaycastHit::object() const {
    return collider->object();
}

const std::string& RaycastHit::tag() const {
    return collider->object().tag();
}

// Climbs to the top of the transform hierarchy, where object() stops at the object carrying the
// collider.
Object& RaycastHit::root() const {
    return collider->transform().root().object();
}

}  // namespace engine
