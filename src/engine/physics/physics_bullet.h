#pragma once

// The Bullet side of a PhysicsWorld, shared by the physics sources only.
#include "engine/physics/physics_world.h"
#include "engine/physics/static_collider_grid.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

/// What a Bullet collision object stands for (its user index); its user pointer is the component.
enum class BulletOwner : int { None = 0, Body = 1, Collider = 2 };

// Collision groups: static things meet only moving ones; bit 0 is for ray queries.
inline constexpr int kRayGroup = 1;
inline constexpr int kStaticGroup = 2;
inline constexpr int kKinematicGroup = 4;
inline constexpr int kDynamicGroup = 8;
inline constexpr int kStaticMask = kRayGroup | kKinematicGroup | kDynamicGroup;
inline constexpr int kMovingMask = kRayGroup | kStaticGroup | kKinematicGroup | kDynamicGroup;

/// Asks the physics world whether two collision objects may touch at all (ignored pairs, parts of
/// one body).
class FilteringDispatcher : public btCollisionDispatcher {
  public:
    FilteringDispatcher(btCollisionConfiguration* config, PhysicsWorld& world)
        : btCollisionDispatcher(config), world_(&world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    /// Pairs with a trigger on one side test their boxes' overlap and nothing more.
    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                        btPersistentManifold* shared, ebtDispatcherQueryType type) override;

  private:
    PhysicsWorld* world_;
};

/// Bullet's dynamics world, kept from walking every collision object where only the bodies
/// matter: a track has a thousand static colliders and six bodies.
class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    /// Bodies change between kinematic and simulated only by being added again, so the bodies
    /// that are not static are all the kinematic ones there can be.
    void saveKinematicState(btScalar timeStep) override;

    /// Keeps the objects that can move (bodies, and the triggers they carry) on a list of their
    /// own; the bounds of still ones are refreshed when their transform moves.
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void removeRigidBody(btRigidBody* body) override;  // which bypasses the one above
    void updateAabbs() override;

  protected:
    /// Bodies never sleep, so islands would only group the contacts for the solver, at the cost
    /// of a union of every collision object and a sort of them all each step. The solver takes
    /// the bodies and the responding contacts in one group instead.
    void calculateSimulationIslands() override {}
    void solveConstraints(btContactSolverInfo& info) override;

  private:
    btAlignedObjectArray<btCollisionObject*> movers_;
    btAlignedObjectArray<btPersistentManifold*> responding_;  // reused every step
};

struct PhysicsWorld::Bullet {
    explicit Bullet(PhysicsWorld& world);
    ~Bullet();

    btDefaultCollisionConfiguration config;
    FilteringDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld dynamics;
    StaticColliderGrid statics;  // for rays; bodies and their triggers are few and checked one by one

    /// A moving collision object (a body, or a trigger it carries) with its bounds where it stands.
    struct MovingBounds {
        const btCollisionObject* object;
        btVector3 lo, hi;
    };
    /// Taken once after poses change rather than by every ray: a step's wheel rays and the
    /// drivers' sensors between steps all see the same poses.
    std::vector<MovingBounds> moving;
    bool movingStale = true;
    /// Static colliders added since the broadphase's tree of still objects was last rebuilt.
    int stillAdded = 0;
};

class Collider;
class RigidBody;

/// The collider that a contact or ray reached: `part` is the compound child index for a body.
Collider* colliderOf(const btCollisionObject& object, int part);
/// The body a collision object moves with, null for static colliders.
RigidBody* bodyOf(const btCollisionObject& object);

}  // namespace engine
