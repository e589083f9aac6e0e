#pragma once

// A trigger only needs to know whether something is inside it. Between boxes (a trigger box and a
// body of one box, the usual zone and car) the separating-axis test answers that directly, where
// the general box-box path would build a full contact manifold every step for nothing.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <LinearMath/btTransform.h>

namespace engine {

/// Whether two boxes, half extents `a` and `b` placed by `ta` and `tb`, overlap or touch.
bool boxesOverlap(const btVector3& a, const btTransform& ta, const btVector3& b, const btTransform& tb);

/// The pair's algorithm when either side is a trigger and both are a box or a body of one box:
/// while the boxes overlap, the pair's manifold holds one point, at depth 0, between the centres.
class TriggerOverlapAlgorithm : public btActivatingCollisionAlgorithm {
  public:
    static bool handles(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b);

    TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                            const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b);
    ~TriggerOverlapAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

  private:
    btPersistentManifold* manifold_ = nullptr;
};

}  // namespace engine
