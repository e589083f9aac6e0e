#pragma once

#include <BulletCollision/CollisionShapes/btConcaveShape.h>

namespace engine {

class TriangleGrid;

/// A static triangle mesh for the physics library that finds its triangles through the mesh's
/// triangle grid: a body's bounds cover a handful of the grid's columns, where a tree over the
/// mesh is walked from its root for every body and every step and must be built at load. Contacts,
/// sweeps and rays of the library all come through processAllTriangles. The grid stays owned by
/// the collider and must outlive the shape.
class GridMeshShape : public btConcaveShape {
  public:
    explicit GridMeshShape(const TriangleGrid& grid);

    void processAllTriangles(btTriangleCallback* callback, const btVector3& lo,
                             const btVector3& hi) const override;
    void getAabb(const btTransform& t, btVector3& lo, btVector3& hi) const override;
    void setLocalScaling(const btVector3& scaling) override;
    const btVector3& getLocalScaling() const override { return scaling_; }
    void calculateLocalInertia(btScalar mass, btVector3& inertia) const override;
    const char* getName() const override { return "GridMesh"; }

  private:
    const TriangleGrid* grid_;
    btVector3 scaling_{1, 1, 1};
};

}  // namespace engine
