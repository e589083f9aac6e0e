/*
 * Joins a collider's triangle grid to Bullet. GridMeshShape answers Bullet's triangle queries from
 * the grid, and GridMeshGate stands in front of Bullet's own pair algorithm to skip it while there
 * is nothing to find. In each step processCollision looks first for points left in the inner
 * algorithm's manifolds, then for triangles near the other shape, and passes the pair on if it
 * finds either. A gate relies on handles() having accepted its pair.
 */
#include "engine/physics/grid_mesh_shape.h"

#include "engine/physics/triangle_grid.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <LinearMath/btAabbUtil2.h>

namespace engine {

GridMeshShape::GridMeshShape(const TriangleGrid& grid) : grid_(&grid) {
    // A concave type no part of the library treats as its own mesh or height field, so every
    // query takes the general path through processAllTriangles.
    m_shapeType = FAST_CONCAVE_MESH_PROXYTYPE;
}

void GridMeshShape::processAllTriangles(btTriangleCallback* callback, const btVector3& lo,
                                        const btVector3& hi) const {
    grid_->forEachOverlapping(lo, hi, [callback](int index, const btVector3* corners) {
        // processTriangle takes a pointer to mutable corners, so it gets a copy and the grid's
        // data stays untouched. The index is passed on so that a contact can be traced to its
        // triangle.
        btVector3 triangle[3] = {corners[0], corners[1], corners[2]};
        callback->processTriangle(triangle, 0, index);
    });
}

void GridMeshShape::getAabb(const btTransform& t, btVector3& lo, btVector3& hi) const {
    // The grid's corners are in the mesh's own frame; the box returned encloses them after the
    // transform, widened by the margin.
    btTransformAabb(grid_->lowCorner(), grid_->highCorner(), getMargin(), t, lo, hi);
}

void GridMeshShape::setLocalScaling(const btVector3&) {
    // The collider bakes its object's scale into the vertices and makes a new shape when it changes.
}

void GridMeshShape::calculateLocalInertia(btScalar, btVector3& inertia) const {
    inertia.setValue(0, 0, 0);  // static geometry only
}

namespace {

// Returns null for any other shape. The cheap type test comes first, so the dynamic_cast runs only
// for shapes of that one type.
const GridMeshShape* gridMeshOf(const btCollisionObjectWrapper& w) {
    return w.getCollisionShape()->getShapeType() == FAST_CONCAVE_MESH_PROXYTYPE
               ? dynamic_cast<const GridMeshShape*>(w.getCollisionShape())
               : nullptr;
}

// Looks one level deep: a compound inside a compound is not convex and is refused.
// processCollision depends on this when it takes the bounds of each child by itself.
bool convexOrCompound(const btCollisionShape& shape) {
    if (shape.isConvex()) return true;
    if (!shape.isCompound()) return false;
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        if (!compound.getChildShape(i)->isConvex()) return false;
    return true;
}

/// Whether a triangle lies in the bounds the library's convex-concave path would search for
/// `shape` at `place`: the shape's bounds in the mesh's frame, widened by the mesh's margin.
bool nearTriangles(const btCollisionShape& shape, const btTransform& place, const GridMeshShape& mesh,
                   const btTransform& meshPlace, btScalar widen) {
    btVector3 lo, hi;
    // The inverse brings the shape into the mesh's frame, where the grid lies. With an unrotated
    // mesh at x = 10 and a shape at x = 12, the search is around x = 2.
    shape.getAabb(meshPlace.inverse() * place, lo, hi);
    const btVector3 margin(widen, widen, widen);
    return mesh.grid().anyOverlapping(lo - margin, hi + margin);
}

}  // namespace

bool GridMeshGate::handles(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
    if (gridMeshOf(a)) return convexOrCompound(*b.getCollisionShape());
    if (gridMeshOf(b)) return convexOrCompound(*a.getCollisionShape());
    return false;
}

GridMeshGate::GridMeshGate(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper*,
                           const btCollisionObjectWrapper*)
    : btCollisionAlgorithm(info) {}

GridMeshGate::~GridMeshGate() {
    if (!inner_) return;
    // The memory belongs to the dispatcher, so the destructor is called by hand and the block is
    // then given back; a plain delete would bypass the dispatcher's allocator.
    inner_->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(inner_);
}

bool GridMeshGate::holdsPoints() {
    if (!inner_) return false;
    // getAllContactManifolds appends, so the list of the previous step has to be emptied first.
    manifolds_.resize(0);  // keeps its memory
    inner_->getAllContactManifolds(manifolds_);
    for (int i = 0; i < manifolds_.size(); ++i)
        if (manifolds_[i]->getNumContacts() > 0) return true;
    return false;
}

void GridMeshGate::processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                    const btDispatcherInfo& info, btManifoldResult* result) {
    // While points remain, the inner algorithm must run even with no triangle near, because it is
    // what refreshes and removes them. Skipping it would leave old contacts in place after the
    // shapes part.
    if (!holdsPoints()) {
        // Bullet may pass the pair in either order, so the mesh side is looked up here. The
        // wrappers go on to the inner algorithm in their original order.
        const bool meshFirst = gridMeshOf(*a) != nullptr;
        const btCollisionObjectWrapper& meshSide = meshFirst ? *a : *b;
        const btCollisionObjectWrapper& other = meshFirst ? *b : *a;
        const GridMeshShape& mesh = *gridMeshOf(meshSide);
        const btScalar widen = mesh.getMargin() + result->m_closestPointDistanceThreshold;
        const btCollisionShape& shape = *other.getCollisionShape();
        bool near = false;
        if (shape.isCompound()) {
            // Children are tested one by one because the box around a whole compound can reach
            // triangles that no part is near. An empty compound is near nothing.
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            for (int i = 0; i < compound.getNumChildShapes() && !near; ++i)
                near = nearTriangles(*compound.getChildShape(i),
                                     other.getWorldTransform() * compound.getChildTransform(i), mesh,
                                     meshSide.getWorldTransform(), widen);
        } else {
            near = nearTriangles(shape, other.getWorldTransform(), mesh, meshSide.getWorldTransform(), widen);
        }
        if (!near) return;  // the library would find no triangle and have no point to refresh
    }
    // The qualified call goes past FilteringDispatcher's override to Bullet's own choice of
    // algorithm. It is made once and kept for later steps; the null manifold leaves the inner
    // algorithm to provide its own.
    if (!inner_)
        inner_ = static_cast<btCollisionDispatcher*>(m_dispatcher)
                     ->btCollisionDispatcher::findAlgorithm(a, b, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (inner_) inner_->processCollision(a, b, info, result);
}

btScalar GridMeshGate::calculateTimeOfImpact(btCollisionObject* a, btCollisionObject* b,
                                             const btDispatcherInfo& info, btManifoldResult* result) {
    // A fraction of 1 means the whole motion is free of a hit, which is the answer until an inner
    // algorithm exists.
    return inner_ ? inner_->calculateTimeOfImpact(a, b, info, result) : btScalar(1);
}

void GridMeshGate::getAllContactManifolds(btManifoldArray& manifolds) {
    // The gate owns no manifold itself, so it adds nothing to the list before the inner algorithm
    // is made.
    if (inner_) inner_->getAllContactManifolds(manifolds);
}

}  // namespace engine
