#include "engine/physics/grid_mesh_shape.h"

#include "engine/physics/triangle_grid.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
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
        btVector3 triangle[3] = {corners[0], corners[1], corners[2]};
        callback->processTriangle(triangle, 0, index);
    });
}

void GridMeshShape::getAabb(const btTransform& t, btVector3& lo, btVector3& hi) const {
    btTransformAabb(grid_->lowCorner(), grid_->highCorner(), getMargin(), t, lo, hi);
}

void GridMeshShape::setLocalScaling(const btVector3&) {
    // The collider bakes its object's scale into the vertices and makes a new shape when it changes.
}

void GridMeshShape::calculateLocalInertia(btScalar, btVector3& inertia) const {
    inertia.setValue(0, 0, 0);  // static geometry only
}

}  // namespace engine
