#pragma once

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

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

    const TriangleGrid& grid() const { return *grid_; }

  private:
    const TriangleGrid* grid_;
    btVector3 scaling_{1, 1, 1};
};

/// The pair algorithm between a grid mesh and a body or other convex collider: the library's own,
/// asked only in steps when a triangle lies near one of the collider's parts or its manifold still
/// holds points. A car rides on its wheels, so most steps its body is clear of the road and the
/// ground beneath it, and the library's compound and convex-concave layers have nothing to find.
class GridMeshGate : public btCollisionAlgorithm {
  public:
    /// Whether one side is a grid mesh and the other a convex shape or a compound of them.
    static bool handles(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b);

    GridMeshGate(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                 const btCollisionObjectWrapper* b);
    ~GridMeshGate() override;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* a, btCollisionObject* b, const btDispatcherInfo& info,
                                   btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

  private:
    bool holdsPoints();

    btCollisionAlgorithm* inner_ = nullptr;  // the library's, made when first needed
    btManifoldArray manifolds_;              // the inner algorithm's, asked for each step
};

}  // namespace engine
