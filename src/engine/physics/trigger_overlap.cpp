#include "engine/physics/trigger_overlap.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <cmath>

namespace engine {
namespace {

/// The box a wrapper stands for, with its place in the world: a box, or a compound of one box.
const btBoxShape* boxOf(const btCollisionObjectWrapper& w, btTransform* place) {
    const btCollisionShape* shape = w.getCollisionShape();
    const btTransform& world = w.getWorldTransform();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        if (place) *place = world;
        return static_cast<const btBoxShape*>(shape);
    }
    if (!shape->isCompound()) return nullptr;
    const auto& compound = *static_cast<const btCompoundShape*>(shape);
    if (compound.getNumChildShapes() != 1 || compound.getChildShape(0)->getShapeType() != BOX_SHAPE_PROXYTYPE)
        return nullptr;
    if (place) *place = world * compound.getChildTransform(0);
    return static_cast<const btBoxShape*>(compound.getChildShape(0));
}

}  // namespace

bool boxesOverlap(const btVector3& a, const btTransform& ta, const btVector3& b, const btTransform& tb) {
    // The separating axes: the three faces of each box and the nine crossings of their edges,
    // all in the frame of box a. A small term keeps near-parallel edges from a false gap.
    constexpr btScalar kParallel = btScalar(1e-6);
    const btMatrix3x3& basisA = ta.getBasis();
    const btMatrix3x3 r = basisA.transposeTimes(tb.getBasis());  // r[i][j] = a's axis i . b's axis j
    const btVector3 t = (tb.getOrigin() - ta.getOrigin()) * basisA;
    btScalar absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            absR[i][j] = std::abs(r[i][j]) + kParallel;

    for (int i = 0; i < 3; ++i) {
        const btScalar rb = b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2];
        if (std::abs(t[i]) > a[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
        const btScalar distance = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(distance) > ra + b[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
            const btScalar rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool TriggerOverlapAlgorithm::handles(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
    const bool trigger =
        !a.getCollisionObject()->hasContactResponse() || !b.getCollisionObject()->hasContactResponse();
    const bool bothBodies = a.getCollisionShape()->isCompound() && b.getCollisionShape()->isCompound();
    return trigger && !bothBodies && boxOf(a, nullptr) && boxOf(b, nullptr);
}

TriggerOverlapAlgorithm::TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b)
    : btActivatingCollisionAlgorithm(info, a, b) {
    // Between two boxes the manifold is made with the algorithm, as Bullet's own box algorithm
    // makes it; a body's box takes one when its bounds first meet the other's, as Bullet's
    // compound path gives one to each part. The world's list of manifolds, which sets the order
    // the solver meets the contacts in, changes as little as it can.
    const bool body = a->getCollisionShape()->isCompound() || b->getCollisionShape()->isCompound();
    if (!body && m_dispatcher->needsCollision(a->getCollisionObject(), b->getCollisionObject()))
        manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
}

TriggerOverlapAlgorithm::~TriggerOverlapAlgorithm() {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void TriggerOverlapAlgorithm::processCollision(const btCollisionObjectWrapper* a,
                                               const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                                               btManifoldResult* result) {
    btTransform placeA, placeB;
    const btBoxShape* boxA = boxOf(*a, &placeA);
    const btBoxShape* boxB = boxOf(*b, &placeB);
    if (!boxA || !boxB) return;
    if (a->getCollisionShape()->isCompound() || b->getCollisionShape()->isCompound()) {
        // A body's box keeps its manifold only while its bounds meet the other's, as Bullet's
        // compound path keeps its part's.
        btVector3 loA, hiA, loB, hiB;
        boxA->getAabb(placeA, loA, hiA);
        boxB->getAabb(placeB, loB, hiB);
        if (!TestAabbAgainstAabb2(loA, hiA, loB, hiB)) {
            if (manifold_) m_dispatcher->releaseManifold(manifold_);
            manifold_ = nullptr;
            return;
        }
        // The body first, as there.
        const btCollisionObject* body = (a->getCollisionShape()->isCompound() ? a : b)->getCollisionObject();
        const btCollisionObject* other = (a->getCollisionShape()->isCompound() ? b : a)->getCollisionObject();
        if (!manifold_ && m_dispatcher->needsCollision(body, other))
            manifold_ = m_dispatcher->getNewManifold(body, other);
    }
    if (!manifold_) return;
    result->setPersistentManifold(manifold_);
    manifold_->clearManifold();
    if (!boxesOverlap(boxA->getHalfExtentsWithMargin(), placeA, boxB->getHalfExtentsWithMargin(), placeB))
        return;
    // Where and which way do not matter to a trigger; a compound's box is its first part.
    const btVector3 between = placeA.getOrigin() - placeB.getOrigin();
    const btVector3 normal = between.length2() > SIMD_EPSILON ? between.normalized() : btVector3(0, 1, 0);
    if (a->getCollisionShape()->isCompound()) result->setShapeIdentifiersA(-1, 0);
    if (b->getCollisionShape()->isCompound()) result->setShapeIdentifiersB(-1, 0);
    result->addContactPoint(normal, (placeA.getOrigin() + placeB.getOrigin()) * btScalar(0.5), 0);
}

void TriggerOverlapAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_) manifolds.push_back(manifold_);
}

}  // namespace engine
