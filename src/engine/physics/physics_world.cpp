/*
 * Runs the rigid-body simulation of one scene on Bullet and answers its ray queries. Colliders,
 * bodies and wheels register in plain lists, and a dirty flag puts off building shapes and
 * compounds until the next step or ray needs them. A step pushes transforms into Bullet, solves,
 * sweeps fast bodies and writes poses back; contacts are gathered and told to components in a
 * later call, so callbacks run outside the step. Rays go around Bullet's broadphase, through
 * cached bounds of bodies and a grid of static colliders, so a change of pose must mark those
 * bounds stale.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/grid_mesh_shape.h"
#include "engine/physics/physics_bullet.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/triangle_grid.h"
#include "engine/physics/trigger_overlap.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <new>

namespace engine {

namespace {

/// Contact points farther apart than this (metres) are not reported as touching.
constexpr float kContactSlop = 0.01f;

/// Children of compounds meet only when their colliders' pair is not ignored.
bool childShapesMayMeet(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* a = static_cast<const Collider*>(s0->getUserPointer());
    auto* b = static_cast<const Collider*>(s1->getUserPointer());
    // A child with no collider behind it cannot be on the ignore list, so the pair is let through.
    if (!a || !b) return true;
    PhysicsWorld* w = a->physicsWorld();
    return !w || !w->collisionIgnored(*a, *b);
}

// The key does not depend on the order of its arguments: the smaller id goes first, so ignoring
// (a, b) and asking about (b, a) reach the same entry. An id holds the generation in its high half
// and the index in its low half; generation 2 with index 5 gives 0x0000000200000005.
std::pair<std::uint64_t, std::uint64_t> ignoreKey(const Collider& a, const Collider& b) {
    auto id = [](const Collider& c) {
        HandleId h = c.handleId();
        return (std::uint64_t{h.generation} << 32) | h.index;
    };
    std::uint64_t x = id(a), y = id(b);
    return x < y ? std::pair{x, y} : std::pair{y, x};
}

/// The pose of a collider (with its centre) relative to a body's object, scale left out.
void relativePose(const Transform& body, const Collider& c, vec3& position, quat& rotation) {
    const Transform& t = c.transform();
    quat inv = glm::inverse(body.rotation());
    // The centre is scaled before it is turned, so the offset is in world units and the body's own
    // scale never enters. With an unrotated body at (10, 0, 0) and a collider at (12, 0, 0) with
    // centre (0, 1, 0) and scale 2, the relative position is (2, 2, 0).
    vec3 p = t.position() + t.rotation() * (c.center * t.lossyScale());
    position = inv * (p - body.position());
    rotation = inv * t.rotation();
}

// The transform carries no scale. The shape is already built at the collider's scale, so just the
// offset of the centre has to be multiplied by it.
btTransform worldPose(const Collider& c) {
    const Transform& t = c.transform();
    return toBt(t.position() + t.rotation() * (c.center * t.lossyScale()), t.rotation());
}

// Inertia of a shape of unit mass about a point `offset` away, in the body's axes. The local
// tensor is turned by the rotation and the parallel axis theorem adds the squared distance from
// each axis; the products off the diagonal are dropped. An offset of (0, 0, 2) adds 4 to x and y
// and nothing to z.
vec3 diagonalInertia(const btCollisionShape& shape, const quat& rotation, const vec3& offset) {
    btVector3 local;
    shape.calculateLocalInertia(1.0f, local);
    mat3 r = glm::mat3_cast(rotation);
    mat3 tensor =
        r * mat3(vec3(local.x(), 0, 0), vec3(0, local.y(), 0), vec3(0, 0, local.z())) * glm::transpose(r);
    vec3 d = offset;
    vec3 parallel(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y);
    return vec3(tensor[0][0], tensor[1][1], tensor[2][2]) + parallel;
}

}  // namespace

// Bullet's own flags are asked first, then the owner, then the ignore list. A body and the
// triggers it carries are separate Bullet objects, so without the owner test a trigger would
// report the body it rides on.
bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    RigidBody* ba = bodyOf(*a);
    // The null check matters: two colliders without a body both give null and must not pass for
    // parts of the same body.
    if (ba && ba == bodyOf(*b)) return false;
    return world_->mayCollide(*a, *b);
}

btCollisionAlgorithm* FilteringDispatcher::findAlgorithm(const btCollisionObjectWrapper* a,
                                                         const btCollisionObjectWrapper* b,
                                                         btPersistentManifold* shared,
                                                         ebtDispatcherQueryType type) {
    // Closest-point queries keep Bullet's own algorithms; the two special ones below produce
    // contacts for a step.
    if (type != BT_CONTACT_POINT_ALGORITHMS) return btCollisionDispatcher::findAlgorithm(a, b, shared, type);
    btCollisionAlgorithmConstructionInfo info(this, -1);
    // Asked before the mesh gate, so a pair that both could handle gets the overlap test. The
    // memory comes from the dispatcher's pool because the dispatcher also destroys and frees the
    // algorithm.
    if (TriggerOverlapAlgorithm::handles(*a, *b))
        return new (allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm)))
            TriggerOverlapAlgorithm(info, a, b);
    // At the top of a pair only: a body's part, met inside the library's compound path, is
    // already behind the gate.
    const auto whole = [](const btCollisionObjectWrapper* w) {
        // For a child of a compound Bullet pairs the child's shape with the parent's object, so
        // equal shapes mean that the wrapper stands for the whole object.
        return w->getCollisionShape() == w->getCollisionObject()->getCollisionShape();
    };
    if (whole(a) && whole(b) && GridMeshGate::handles(*a, *b))
        return new (allocateCollisionAlgorithm(sizeof(GridMeshGate))) GridMeshGate(info, a, b);
    return btCollisionDispatcher::findAlgorithm(a, b, shared, type);
}

// Walks the non-static bodies and not the whole object list, since static colliders have no
// kinematic velocity to record.
void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

// movers_ lists what updateAabbs has to refresh. The static flag is read once, here, so an
// object's collision flags must be set before it is added, and a body that changes kind has to be
// taken out and added again.
void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    if (!object->isStaticObject()) movers_.push_back(object);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    movers_.remove(object);
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

// Bullet's removeRigidBody goes straight to the base collision world and not through
// removeCollisionObject above. Without its own removal here, movers_ would keep a pointer to a
// body that has left.
void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    movers_.remove(body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

// Static objects are not in movers_, so their bounds stay as they are until syncFromTransforms
// refreshes them by hand.
void DynamicsWorld::updateAabbs() {
    for (int i = 0; i < movers_.size(); ++i)
        if (getForceUpdateAllAabbs() || movers_[i]->isActive()) updateSingleAabb(movers_[i]);
}

// Hands all contacts and constraints to the solver as one group, with no split into islands.
// Splitting serves to let resting groups sleep, and bodies here have deactivation disabled.
void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    // Contacts with a trigger or between two still objects ask for no response.
    responding_.resize(0);
    const int count = m_dispatcher1->getNumManifolds();
    btPersistentManifold** manifolds = m_dispatcher1->getInternalManifoldPointer();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = manifolds[i];
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) continue;
        if (m_dispatcher1->needsResponse(a, b)) responding_.push_back(m);
    }
    m_sortedConstraints.resize(0);
    for (int i = 0; i < m_constraints.size(); ++i)
        if (m_constraints[i]->isEnabled()) m_sortedConstraints.push_back(m_constraints[i]);
    // The cast holds because btCollisionObject is the sole base of btRigidBody, so both pointers
    // have the same value. An empty Bullet array must not be indexed, hence the null pointers that
    // go with a count of zero.
    auto** bodies = reinterpret_cast<btCollisionObject**>(
        m_nonStaticRigidBodies.size() > 0 ? &m_nonStaticRigidBodies[0] : nullptr);
    m_constraintSolver->prepareSolve(m_nonStaticRigidBodies.size(), responding_.size());
    m_constraintSolver->solveGroup(bodies, m_nonStaticRigidBodies.size(),
                                   responding_.size() > 0 ? &responding_[0] : nullptr, responding_.size(),
                                   m_sortedConstraints.size() > 0 ? &m_sortedConstraints[0] : nullptr,
                                   m_sortedConstraints.size(), info, m_debugDrawer, m_dispatcher1);
    m_constraintSolver->allSolved(info, m_debugDrawer);
}

// The dynamics world keeps pointers to the dispatcher, broadphase, solver and configuration, so
// these must be constructed before it and destroyed after it.
PhysicsWorld::Bullet::Bullet(PhysicsWorld& world)
    : dispatcher(&config, world), dynamics(&dispatcher, &broadphase, &solver, &config) {
    // These two hooks are global in Bullet and shared by all physics worlds. The function
    // therefore finds the world in question through the collider and keeps no state of its own.
    gCompoundChildShapePairCallback = &childShapesMayMeet;
    gCompoundCompoundChildShapePairCallback = &childShapesMayMeet;
    dynamics.setGravity(btVector3(0, 0, 0));  // applied per body, see syncFromTransforms
    // With split impulses, pushing overlapping bodies apart corrects their positions without
    // adding to their velocity, so they do not pop away from each other.
    dynamics.getSolverInfo().m_splitImpulse = 1;
    dynamics.getSolverInfo().m_numIterations = 10;
    dynamics.getDispatchInfo().m_useContinuous = true;
    // Static colliders sleep and keep their bounds until their transform moves (see
    // syncFromTransforms): refreshing the bounds of a track's hundreds of barrier boxes every
    // step took an eighth of a headless race.
    dynamics.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Bullet::~Bullet() = default;

// Turns a Bullet object and the part number of a hit into a collider. A standalone object belongs
// to one collider and the part is disregarded; for a body the part is the index of a child of its
// compound. Gives null for a body without children and for an object with no known owner.
Collider* colliderOf(const btCollisionObject& object, int part) {
    switch (static_cast<BulletOwner>(object.getUserIndex())) {
        case BulletOwner::Collider:
            return static_cast<Collider*>(object.getUserPointer());
        case BulletOwner::Body: {
            auto* shape = static_cast<const btCompoundShape*>(object.getCollisionShape());
            int n = shape->getNumChildShapes();
            if (n == 0) return nullptr;
            // Hits that name no child arrive with -1; they are credited to the first child, so a
            // contact with a body still finds a collider.
            if (part < 0 || part >= n) part = 0;
            return static_cast<Collider*>(shape->getChildShape(part)->getUserPointer());
        }
        default:
            return nullptr;
    }
}

// A standalone collider is asked for its body, so a trigger carried by a body counts as part of
// that body, while a static collider gives null.
RigidBody* bodyOf(const btCollisionObject& object) {
    switch (static_cast<BulletOwner>(object.getUserIndex())) {
        case BulletOwner::Body:
            return static_cast<RigidBody*>(object.getUserPointer());
        case BulletOwner::Collider:
            return static_cast<Collider*>(object.getUserPointer())->attachedRigidbody();
        default:
            return nullptr;
    }
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene), bullet_(std::make_unique<Bullet>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive this world; leave them detached so they never reach back.
    for (Collider* c : colliders_) {
        // Only Bullet's pointer is dropped here; the collision object stays owned by its collider.
        // This has to happen while the dynamics world still exists.
        if (c->standalone_) bullet_->dynamics.removeCollisionObject(c->standalone_.get());
        c->staticSlot_ = -1;
        c->attached_ = false;
        c->body_ = nullptr;
    }
    for (RigidBody* b : bodies_) {
        if (b->body_->isInWorld()) bullet_->dynamics.removeRigidBody(b->body_.get());
        b->registered_ = false;
        b->solids_.clear();
        b->triggers_.clear();
        b->wheels_.clear();
    }
    for (WheelCollider* w : wheels_)
        w->body_ = nullptr;
}

PhysicsWorld& physicsOf(Scene& scene) {
    return scene.extension<PhysicsWorld>();
}

// --- Registration -------------------------------------------------------------------------------

void PhysicsWorld::addBody(RigidBody& body) {
    if (std::find(bodies_.begin(), bodies_.end(), &body) != bodies_.end()) return;
    bodies_.push_back(&body);
    body.needsRebuild_ = true;
    // The second flag makes the next refresh look up the body of each collider again, since the
    // new body may claim colliders that were static or belonged to a body further up.
    structureDirty_ = bodiesChanged_ = true;
}

void PhysicsWorld::removeBody(RigidBody& body) {
    auto it = std::find(bodies_.begin(), bodies_.end(), &body);
    if (it == bodies_.end()) return;
    posesChanged();
    // Walks a copy, because detach erases the collider from the very list being read. The same
    // goes for the triggers below.
    for (Collider* c : std::vector<Collider*>(body.solids_))
        detach(*c);
    for (Collider* c : std::vector<Collider*>(body.triggers_))
        detach(*c);
    if (body.body_->isInWorld()) bullet_->dynamics.removeRigidBody(body.body_.get());
    for (WheelCollider* w : body.wheels_)
        w->body_ = nullptr;
    body.wheels_.clear();
    // rebuildBody reads this flag: a body added again later takes its pose from the transform and
    // not from where the simulation left it.
    body.registered_ = false;
    bodies_.erase(it);
    structureDirty_ = bodiesChanged_ = true;  // its colliders become static
}

void PhysicsWorld::addCollider(Collider& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) != colliders_.end()) return;
    colliders_.push_back(&collider);
    // Nothing reaches Bullet yet. The next refresh finds the collider unattached and builds its
    // shape then, so many colliders can be added for the price of one rebuild, and a scale set
    // after this call still counts.
    structureDirty_ = true;
}

void PhysicsWorld::removeCollider(Collider& collider) {
    auto it = std::find(colliders_.begin(), colliders_.end(), &collider);
    if (it == colliders_.end()) return;
    // If the collider was a solid of a body, detach marks that body for a rebuild, so that its
    // centre of mass and inertia are worked out without it.
    detach(collider);
    colliders_.erase(it);
}

void PhysicsWorld::addWheel(WheelCollider& wheel) {
    if (std::find(wheels_.begin(), wheels_.end(), &wheel) != wheels_.end()) return;
    wheels_.push_back(&wheel);
    structureDirty_ = true;
}

void PhysicsWorld::removeWheel(WheelCollider& wheel) {
    auto it = std::find(wheels_.begin(), wheels_.end(), &wheel);
    if (it == wheels_.end()) return;
    if (RigidBody* b = wheel.body_) std::erase(b->wheels_, &wheel);
    wheel.body_ = nullptr;
    wheels_.erase(it);
}

// Walks from the collider's object up to the root and returns the nearest registered body. A
// RigidBody that is not registered is passed over, so the collider can fall to one further up;
// with none at all it is static.
RigidBody* PhysicsWorld::desiredBody(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        for (RigidBody* b : t->object().getComponents<RigidBody>())
            if (std::find(bodies_.begin(), bodies_.end(), b) != bodies_.end()) return b;
    return nullptr;
}

// Builds the shape and gives it one of two places: a solid with a body waits for that body's
// compound, and a trigger or a collider without a body gets a collision object of its own. Expects
// the collider to be detached.
void PhysicsWorld::attach(Collider& c) {
    RigidBody* body = desiredBody(c);
    vec3 scale = c.transform().lossyScale();
    // detach keeps the last shape, so a collider switched off and on again skips the building of a
    // new one as long as the old shape fits the present scale.
    if (c.spareShape_ && c.shapeStillFits(scale))
        c.shape_ = std::move(c.spareShape_);
    else
        c.shape_ = c.makeShape(scale);
    c.spareShape_.reset();
    c.shape_->setUserPointer(&c);
    c.volume_ = c.volume(scale);
    // Each attachment gets a new serial. Pairs remembered from the last step still hold the old
    // one, which no longer resolves, so a collider that is attached anew starts with an Enter and
    // its old pairs end without an Exit.
    c.serial_ = nextSerial_++;
    bySerial_[c.serial_] = &c;
    c.body_ = body;
    // Records the kind that was built, as trigger_ can change afterwards. refreshStructure
    // compares the two to find colliders that have to be attached again.
    c.attachedAsTrigger_ = c.trigger_;
    c.attached_ = true;
    if (body && !c.trigger_) {
        if (c.shape_->isConcave())
            logWarning("physics: mesh collider on '{}' is not convex; a body needs a convex shape",
                       c.object().name());
        body->solids_.push_back(&c);
        // The child is not added to the compound here: its place depends on the centre of mass,
        // which needs all solids of the body, so rebuildBody does it.
        body->needsRebuild_ = true;
        structureDirty_ = true;
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape_.get());
    object->setUserPointer(&c);
    object->setUserIndex(static_cast<int>(BulletOwner::Collider));
    object->setFriction(c.friction);
    object->setRestitution(c.bounciness);
    // A trigger on a body is kinematic: simulate places it each step and no force moves it.
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    if (body) {
        // Staying active keeps the trigger's bounds refreshed in updateAabbs as its body carries
        // it along.
        object->setActivationState(DISABLE_DEACTIVATION);
        body->triggers_.push_back(&c);
    } else {
        object->setActivationState(ISLAND_SLEEPING);  // as Bullet keeps its own static bodies
    }
    object->setWorldTransform(worldPose(c));
    // Marks this pose as already applied, so the next sync does not move the object again.
    c.poseVersion_ = c.transform().version();
    bullet_->dynamics.addCollisionObject(object.get(), body ? kKinematicGroup : kStaticGroup,
                                         body ? kMovingMask : kStaticMask);
    if (!body) {
        c.staticSlot_ = bullet_->statics.add(*object, c.formerStaticSlot_);
        // Counts towards the threshold at which rebalanceStillTree rebuilds the tree of still
        // objects.
        ++bullet_->stillAdded;
        // Only colliders without a body are watched. Their count of changes lets
        // syncFromTransforms skip its scan while none of them has moved.
        c.transform().watchPose(true);
    }
    // Bullet already holds the raw pointer. Moving the unique_ptr changes the owner and not the
    // address, so that pointer stays valid.
    c.standalone_ = std::move(object);
}

// Undoes attach and keeps the shape as a spare. Does nothing for a collider that is not attached,
// so refreshStructure can call it on new ones too.
void PhysicsWorld::detach(Collider& c) {
    if (!c.attached_) return;
    // The cached ray bounds may point at the object about to be freed, so they must be marked
    // stale.
    posesChanged();
    if (c.standalone_) {
        if (!c.body_) c.transform().watchPose(false);
        bullet_->statics.remove(c.staticSlot_);
        c.formerStaticSlot_ = std::exchange(c.staticSlot_, -1);
        // The object leaves Bullet before it is freed, since the dynamics world does not own it.
        bullet_->dynamics.removeCollisionObject(c.standalone_.get());
        c.standalone_.reset();
        if (c.body_) std::erase(c.body_->triggers_, &c);
    } else if (RigidBody* b = c.body_) {
        // The compound holds a plain pointer to the shape, so the child has to go before the shape
        // is given away. If the body has not been rebuilt since the collider was attached, there
        // is no such child and nothing is removed.
        b->compound_->removeChildShape(c.shape_.get());
        std::erase(b->solids_, &c);
        b->needsRebuild_ = true;
        structureDirty_ = true;
    }
    bySerial_.erase(c.serial_);
    c.spareShape_ = std::move(c.shape_);
    c.body_ = nullptr;
    c.attached_ = false;
}

void PhysicsWorld::refreshStructure() {
    // Brings Bullet in line with the registered components, and costs next to nothing when none
    // has changed, so that each step and each ray can begin with it. Colliders find their bodies
    // first, then the bodies are built from them, then wheels are handed out.
    if (!structureDirty_) return;
    structureDirty_ = false;
    posesChanged();
    // Which body a collider belongs to changes only with the bodies; colliders switched on and
    // off (culled scenery) need no walk up every collider's parents.
    const bool bodiesChanged = std::exchange(bodiesChanged_, false);
    for (Collider* c : colliders_)
        if (!c->attached_ || c->attachedAsTrigger_ != c->trigger_ ||
            (bodiesChanged && c->body_ != desiredBody(*c))) {
            detach(*c);
            attach(*c);
        }
    // Runs after all colliders have found their place, so a body that gained or lost several is
    // rebuilt once.
    for (RigidBody* b : bodies_)
        if (b->needsRebuild_ || !b->registered_) rebuildBody(*b);
    // The wheel lists are filled from scratch below, so they are emptied first lest a wheel be
    // listed twice.
    for (RigidBody* b : bodies_)
        b->wheels_.clear();
    for (WheelCollider* w : wheels_) {
        w->body_ = nullptr;
        for (const Transform* t = &w->transform(); t && !w->body_; t = t->parent())
            for (RigidBody* b : t->object().getComponents<RigidBody>())
                if (std::find(bodies_.begin(), bodies_.end(), b) != bodies_.end()) {
                    w->body_ = b;
                    b->wheels_.push_back(w);
                    break;
                }
    }
    // attach and detach raised the flag again during the loops above. The rebuild they asked for
    // is done by now, and a raised flag would make the next call repeat the whole pass.
    structureDirty_ = false;
}

// Works out the compound, centre of mass, inertia, surface and flags from the solids and adds the
// body to Bullet anew. Taking it out and adding it again is what files it under the right group
// and in the right lists when isKinematic has changed.
void PhysicsWorld::rebuildBody(RigidBody& b) {
    b.needsRebuild_ = false;
    posesChanged();
    // Read before anything is altered: Bullet's transform sits at the centre of mass, which may
    // move below. A body not built before has no simulated pose and starts from its transform.
    RigidBody::Pose pose = b.registered_
                               ? b.simulatedPose()
                               : RigidBody::Pose{b.transform().position(), b.transform().rotation()};
    btRigidBody& rb = *b.body_;
    if (rb.isInWorld()) bullet_->dynamics.removeRigidBody(&rb);
    while (b.compound_->getNumChildShapes() > 0)
        b.compound_->removeChildShapeByIndex(b.compound_->getNumChildShapes() - 1);

    // Centre of mass: the volume-weighted centre of the solid colliders unless set.
    struct Part {
        vec3 position;
        quat rotation;
    };
    std::vector<Part> parts(b.solids_.size());
    float totalVolume = 0.0f;
    vec3 centroid(0.0f);
    for (std::size_t i = 0; i < b.solids_.size(); ++i) {
        relativePose(b.transform(), *b.solids_[i], parts[i].position, parts[i].rotation);
        totalVolume += b.solids_[i]->volume_;
        centroid += parts[i].position * b.solids_[i]->volume_;
    }
    // Volumes 3 and 1 at x = 0 and x = 4 put the centre at x = 1. Without any volume the body's
    // origin is used.
    if (!b.centerOfMassSet_) b.centerOfMass_ = totalVolume > 0.0f ? centroid / totalVolume : vec3(0.0f);
    b.appliedCenterOfMass_ = b.centerOfMass_;

    vec3 unitInertia(0.0f);
    // Bullet knows one friction and one bounciness per body, so the lowest friction and the
    // highest bounciness among the solids win. The huge start value gives way to the first
    // collider's.
    float friction = 1e9f, restitution = 0.0f;
    for (std::size_t i = 0; i < b.solids_.size(); ++i) {
        Collider& c = *b.solids_[i];
        // Children are placed relative to the centre of mass, because Bullet takes the origin of a
        // body's shape as that centre.
        vec3 offset = parts[i].position - b.centerOfMass_;
        b.compound_->addChildShape(toBt(offset, parts[i].rotation), c.shape_.get());
        // A part's share of the mass follows its volume, as if all were equally dense. When no
        // part has volume the mass is split evenly, so each of four parts gets 0.25.
        float share = totalVolume > 0.0f ? c.volume_ / totalVolume : 1.0f / float(b.solids_.size());
        unitInertia += share * diagonalInertia(*c.shape_, parts[i].rotation, offset);
        friction = std::min(friction, c.friction);
        restitution = std::max(restitution, c.bounciness);
    }
    // Kept per unit of mass, so that a change of mass needs no rebuild. The floor keeps very small
    // or thin shapes from ending with a component of zero.
    b.unitInertia_ = b.solids_.empty() ? vec3(0.1f) : glm::max(unitInertia, vec3(1e-4f));
    rb.setFriction(b.solids_.empty() ? 0.6f : friction);
    rb.setRestitution(restitution);
    rb.setCollisionShape(b.compound_.get());

    // The static bit is cleared too, as Bullet sets it by itself on a body whose mass is zero.
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    b.updateMassProperties();
    b.applyPose(pose.position, pose.rotation, true);
    b.preStepVelocity_ = b.velocity();
    bullet_->dynamics.addRigidBody(&rb, b.isKinematic ? kKinematicGroup : kDynamicGroup, kMovingMask);
    // Bodies never fall asleep, so their bounds are refreshed every step and a resting one needs
    // no waking when something it leans on goes away.
    rb.setActivationState(DISABLE_DEACTIVATION);
    // Storing the opposite of the present setting forces a mismatch, so the next sync measures the
    // bounds and the sweep radius on the new compound.
    b.appliedContinuous_ = !(b.collisionDetection == CollisionDetection::Continuous);  // reapplied next sync
    // A first build took its pose from the transform, so that version is already applied. On a
    // later rebuild, an edit of the transform that has not been seen yet must stay pending for
    // syncFromTransforms.
    if (!b.registered_) b.writtenVersion_ = b.transform().version();
    b.registered_ = true;
}

// --- Ignoring pairs -----------------------------------------------------------------------------

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    // Keyed by handle and not by serial, so an ignored pair stays ignored when its colliders are
    // switched off and on.
    if (ignore)
        ignored_.insert(ignoreKey(a, b));
    else
        ignored_.erase(ignoreKey(a, b));
    // Contacts already found between them must not push this step.
    for (Collider* c : {&a, &b})
        if (btCollisionObject* o = c->standalone_ ? c->standalone_.get()
                                   : c->body_     ? c->body_->body_.get()
                                                  : nullptr)
            bullet_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(),
                                                                               &bullet_->dispatcher);
}

bool PhysicsWorld::collisionIgnored(const Collider& a, const Collider& b) const {
    return !ignored_.empty() && ignored_.count(ignoreKey(a, b)) > 0;
}

// Decides for whole objects: they may meet as long as one pair of their colliders is not ignored.
// With a body of two solids against a wall, ignoring one of them still lets the pair through, and
// childShapesMayMeet then drops that child alone.
bool PhysicsWorld::mayCollide(const btCollisionObject& a, const btCollisionObject& b) const {
    if (ignored_.empty()) return true;
    auto parts = [](const btCollisionObject& o, Collider*& single) -> const std::vector<Collider*>* {
        single = nullptr;
        if (static_cast<BulletOwner>(o.getUserIndex()) == BulletOwner::Body)
            return &static_cast<RigidBody*>(o.getUserPointer())->solids_;
        single = static_cast<Collider*>(o.getUserPointer());
        return nullptr;
    };
    // A standalone collider is seen as a span of one element over these locals, so the same loop
    // serves bodies and single colliders.
    Collider *sa, *sb;
    const std::vector<Collider*>* la = parts(a, sa);
    const std::vector<Collider*>* lb = parts(b, sb);
    std::span<Collider* const> xa = la ? std::span<Collider* const>(*la) : std::span<Collider* const>(&sa, 1);
    std::span<Collider* const> xb = lb ? std::span<Collider* const>(*lb) : std::span<Collider* const>(&sb, 1);
    for (Collider* x : xa)
        for (Collider* y : xb)
            if (x && y && !collisionIgnored(*x, *y)) return true;
    return false;
}

// --- Stepping -----------------------------------------------------------------------------------

void PhysicsWorld::simulate(float dt) {
    if (dt <= 0.0f) return;
    // The order matters. Bodies and shapes must exist before poses are pushed into them, wheels
    // and triggers build on the pushed poses, and the sweep comes before the write-back so that
    // transforms receive the corrected position.
    refreshStructure();
    syncFromTransforms(dt);
    // A ray cast while the wheels are stepped has to see the poses just pushed.
    posesChanged();
    for (RigidBody* b : bodies_)
        if (!b->wheels_.empty()) stepWheels(*b, dt);
    // Triggers carried by bodies start the step where their body is.
    for (RigidBody* b : bodies_) {
        if (b->triggers_.empty()) continue;
        // The offset comes from the transforms but is hung on the simulated pose, because an
        // interpolated body's transform may show a point between two steps.
        RigidBody::Pose pose = b->simulatedPose();
        btTransform body = toBt(pose.position, pose.rotation);
        for (Collider* c : b->triggers_) {
            vec3 p;
            quat r;
            relativePose(b->transform(), *c, p, r);
            c->standalone_->setWorldTransform(body * toBt(p, r));
        }
    }
    // With zero substeps Bullet advances by exactly dt in one go and keeps no time of its own.
    // Dividing time into fixed steps is left to the caller.
    bullet_->dynamics.stepSimulation(dt, 0, dt);
    rebalanceStillTree();
    sweepContinuous();
    writeBack();
    posesChanged();
    stepped_ = true;
}

// Just a mark: the next ray gathers the bounds, so any number of changes between two rays costs
// one pass.
void PhysicsWorld::posesChanged() {
    bullet_->movingStale = true;
}

// The cache keeps plain pointers to collision objects. Code that frees or moves a body or a
// trigger has to call posesChanged, or the next ray would read an old place or a dead object.
void PhysicsWorld::gatherMovingBounds() {
    auto& moving = bullet_->moving;
    moving.clear();
    const auto add = [&moving](const btCollisionObject& o) {
        Bullet::MovingBounds m{&o, {}, {}};
        o.getCollisionShape()->getAabb(o.getWorldTransform(), m.lo, m.hi);
        moving.push_back(m);
    };
    for (RigidBody* b : bodies_) {
        if (b->body_->isInWorld()) add(*b->body_);
        for (Collider* c : b->triggers_)
            if (c->standalone_) add(*c->standalone_);
    }
    bullet_->movingStale = false;
}

// Pushes settings and outside edits of transforms into Bullet. writtenVersion_ holds the
// transform's version after the last write made by the physics, so any other version means that
// something else has moved the object.
void PhysicsWorld::syncFromTransforms(float dt) {
    for (RigidBody* b : bodies_) {
        // Comes first because a rebuild resets appliedContinuous_, which the check below then
        // picks up in the same pass.
        if (b->isKinematic != b->appliedKinematic_) rebuildBody(*b);
        if (b->mass != b->appliedMass_) b->updateMassProperties();
        btRigidBody& rb = *b->body_;
        bool continuous = b->collisionDetection == CollisionDetection::Continuous;
        if (continuous != b->appliedContinuous_) {
            btVector3 lo, hi;
            // Measured about the centre of mass, so the six values are its distances to the faces.
            // Bounds from (-1, -0.3, -2) to (1, 0.9, 2) have the nearest face at 0.3 and give a
            // radius of 0.15. If the centre lies outside the bounds the distance is negative and
            // the floor of 0.05 applies.
            b->compound_->getAabb(btTransform::getIdentity(), lo, hi);
            // The probe stays inside the body round its centre of mass. A car's sits low, and a
            // probe reaching below the body would scrape the road it rides over and stop the
            // body at every seam of the road's triangles.
            float inside = std::min({-lo.x(), -lo.y(), -lo.z(), hi.x(), hi.y(), hi.z()});
            // Bullet sweeps convex bodies only; ours are compounds, so the sweep is our own.
            b->sweepRadius_ = continuous ? std::max(0.05f, inside * 0.5f) : 0.0f;
            b->boundsLow_ = toVec3(lo);
            b->boundsHigh_ = toVec3(hi);
            b->appliedContinuous_ = continuous;
        }
        // Set on each step because Bullet gives a body the world's gravity, here zero, whenever it
        // is added. This also picks up changes to useGravity and gravity_.
        rb.setGravity(b->useGravity && !b->isKinematic ? toBt(gravity_) : btVector3(0, 0, 0));
        Transform& t = b->transform();
        if (t.version() != b->writtenVersion_) {
            if (b->isKinematic) {
                // Bullet derives the kinematic velocity from the old and new pose.
                rb.setWorldTransform(
                    toBt(t.position() + t.rotation() * b->appliedCenterOfMass_, t.rotation()));
                // writeBack passes over kinematic bodies, so their current pose is recorded here.
                b->current_ = {t.position(), t.rotation()};
            } else {
                b->applyPose(t.position(), t.rotation(), true);
            }
            b->writtenVersion_ = t.version();
        }
        if (!b->isKinematic) {
            // Dividing by 1 + drag * dt slows the body without ever turning it round, however
            // large the drag. A drag of 2 at a step of 0.02 leaves 1 / 1.04, about 96 percent of
            // the speed. Negative drag counts as none.
            rb.setLinearVelocity(rb.getLinearVelocity() * (1.0f / (1.0f + std::max(b->drag, 0.0f) * dt)));
            rb.setAngularVelocity(rb.getAngularVelocity() *
                                  (1.0f / (1.0f + std::max(b->angularDrag, 0.0f) * dt)));
        }
        // Taken before the solver runs: contact callbacks report this speed of approach, and the
        // sweep starts from this centre.
        b->preStepVelocity_ = b->velocity();
        b->preStepCenter_ = toVec3(rb.getCenterOfMassPosition());
    }
    // Static colliders follow their transforms when one has moved since the last look.
    const std::uint64_t changes = Transform::watchedPoseChanges();
    // The count covers watched transforms everywhere, so a change in another scene can lead to a
    // scan here; the version check below then skips the colliders that stood still.
    if (changes == staticPosesSeen_) return;
    staticPosesSeen_ = changes;
    for (Collider* c : colliders_) {
        if (!c->standalone_ || c->body_) continue;
        std::uint64_t v = c->transform().version();
        if (v == c->poseVersion_) continue;
        c->standalone_->setWorldTransform(worldPose(*c));
        // updateAabbs leaves static objects out, so the broadphase and the ray grid both have to
        // be told of the move.
        bullet_->dynamics.updateSingleAabb(c->standalone_.get());
        bullet_->statics.moved(c->staticSlot_);
        c->poseVersion_ = v;
    }
}

void PhysicsWorld::rebalanceStillTree() {
    // Below this many leaves the build pairs nodes bottom-up, which costs the cube of the count.
    constexpr int kBottomUpLeaves = 4;
    // Colliders that stop moving pass into the broadphase's tree of still objects one insertion
    // at a time, which leaves it lopsided, and every pair search and sweep pays for the extra
    // nodes. It is rebuilt top-down once they have settled: a few steps after a load, or once
    // an eighth as many colliders as it holds have come back (culled scenery switched on near
    // the player). (Rays do not walk it: they go through the grid of static colliders.)
    btDbvtBroadphase& broadphase = bullet_->broadphase;
    // Bullet raises this count when objects pass into the tree of still objects. At zero the tree
    // has gained nothing and there is no work to do.
    if (broadphase.m_fixedleft <= 0) return;
    btDbvt& still = broadphase.m_sets[1];
    // A tree of 800 leaves waits for 100 added colliders; one of fewer than 16 is rebuilt after a
    // single one.
    if (bullet_->stillAdded >= std::max(still.m_leaves / 8, 1)) {
        still.optimizeTopDown(kBottomUpLeaves);
        bullet_->stillAdded = 0;
    }
    broadphase.m_fixedleft = 0;  // no incremental passes: a few insertions cost less than they do
}

namespace {

// Finds the first thing that would stop the probe. Triggers, the body itself with its own parts,
// and ignored pairs are passed over.
struct SweepQuery : btCollisionWorld::ClosestConvexResultCallback {
    SweepQuery(const btVector3& from, const btVector3& to, const btCollisionObject& self,
               const PhysicsWorld& world)
        : ClosestConvexResultCallback(from, to), self_(&self), world_(&world) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == self_ || !other->hasContactResponse()) return false;
        // The sweeping object is a rigid body, so its side is not null and static colliders, which
        // give null, are not mistaken for parts of it.
        if (bodyOf(*other) == bodyOf(*self_)) return false;
        return world_->mayCollide(*self_, *other);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A rejected hit returns 1 and leaves the closest fraction alone, so the sweep goes on
        // looking for others.
        if (n.dot(m_convexToWorld - m_convexFromWorld) >= 0.0f) return 1.0f;  // moving away or along
        // Touching at the start (a probe wider than the body's height over the road): the step's
        // contacts deal with it; stopping here would pin the body where it stands.
        if (r.m_hitFraction <= 1e-4f) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

  private:
    const btCollisionObject* self_;
    const PhysicsWorld* world_;
};

}  // namespace

// Catches what the step's contacts cannot see: a fast body may lie in front of a wall before the
// step and behind it afterwards. A small sphere is swept along the path of the centre of mass, and
// the body is set back to the first obstacle.
void PhysicsWorld::sweepContinuous() {
    for (RigidBody* b : bodies_) {
        if (b->sweepRadius_ <= 0.0f || b->isKinematic) continue;
        btRigidBody& rb = *b->body_;
        btVector3 from = toBt(b->preStepCenter_), to = rb.getCenterOfMassPosition();
        if (!b->mayHaveTunnelled(toVec3(to - from))) continue;
        btSphereShape probe(b->sweepRadius_);
        SweepQuery q(from, to, rb, *this);
        q.m_collisionFilterGroup = kDynamicGroup;
        q.m_collisionFilterMask = kMovingMask;
        // Both ends use the same rotation, as turning makes no difference to a sphere.
        btTransform start(rb.getWorldTransform().getBasis(), from),
            end(rb.getWorldTransform().getBasis(), to);
        bullet_->dynamics.convexSweepTest(&probe, start, end, q);
        if (!q.hasHit()) continue;
        // Stop at the first touch; the next step's contacts take it from there.
        btTransform t = rb.getWorldTransform();
        // For a move of 4 metres with a hit at 0.25 the centre ends 1 metre from its start. The
        // velocity is left as it is, so the body still presses against the obstacle in the next
        // step.
        t.setOrigin(from.lerp(to, q.m_closestHitFraction));
        rb.setWorldTransform(t);
        rb.setInterpolationWorldTransform(t);
    }
}

void PhysicsWorld::writeBack() {
    for (RigidBody* b : bodies_) {
        // For kinematic bodies the transform is the source of the pose, so there is nothing to
        // write back.
        if (b->isKinematic) continue;
        // The pose before this one is kept as the other end for interpolate.
        b->previous_ = b->current_;
        b->current_ = b->simulatedPose();
        Transform& t = b->transform();
        t.setPositionAndRotation(b->current_.position, b->current_.rotation);
        // Read after the write, so the next sync does not take the physics' own change for an
        // outside move.
        b->writtenVersion_ = t.version();
    }
}

// Shows each interpolating body between its last two steps: 0 is the earlier pose, 1 the later,
// 0.25 a quarter of the way. What is shown lags the simulation by up to one step but never runs
// ahead of it.
void PhysicsWorld::interpolate(float alpha) {
    for (RigidBody* b : bodies_) {
        if (b->isKinematic || b->interpolation != Interpolation::Interpolate) continue;
        Transform& t = b->transform();
        if (t.version() != b->writtenVersion_) continue;  // moved by a component: it wins
        vec3 p = glm::mix(b->previous_.position, b->current_.position, alpha);
        quat r = nlerp(b->previous_.rotation, b->current_.rotation, alpha);
        t.setPositionAndRotation(p, r);
        // Without this the next sync would take the shown pose for an outside move and put the
        // body back to it.
        b->writtenVersion_ = t.version();
    }
}

// --- Rays ---------------------------------------------------------------------------------------

namespace {

// Keeps the nearest hit that passes the filters. Whole objects are judged by wants; the layer is
// checked on each hit, because the colliders of one body can sit on objects of different layers.
struct RayQuery : btCollisionWorld::RayResultCallback {
    LayerMask mask = kDefaultRaycastLayers;
    bool triggers = true;
    const RigidBody* skip = nullptr;
    Collider* collider = nullptr;
    btVector3 normal;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return wants(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    bool wants(const btCollisionObject& o) const {
        if (!triggers && !o.hasContactResponse()) return false;
        if (skip && bodyOf(o) == skip) return false;
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // For a body this index names the child, which is what colliderOf needs. For a standalone
        // mesh it is a triangle, and colliderOf disregards it.
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = colliderOf(*r.m_collisionObject, part);
        // A hit on an unwanted layer leaves the closest fraction unchanged, so things behind it
        // can still be found.
        if (!c || !(mask & layerBit(c->object().layer()))) return m_closestHitFraction;
        if (!triggers && c->isTrigger()) return m_closestHitFraction;
        collider = c;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

/// Entry of a ray into a box, found with the slab method in the box's own frame. Bullet's
/// iterative convex cast loses its footing on very large boxes (a ground slab of a kilometre)
/// and misses now and then, which drops a wheel for a step; boxes need no iteration.
bool rayEntersBox(const btBoxShape& box, const btTransform& boxToWorld, const btVector3& from,
                  const btVector3& to, btScalar& fraction, btVector3& normalWorld) {
    const btTransform worldToBox = boxToWorld.inverse();
    const btVector3 a = worldToBox * from;
    const btVector3 d = worldToBox * to - a;
    // Bullet stores a box's extents with the collision margin taken off; this call gives the full
    // size back.
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar enter = 0, exit = 1;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        // The ray runs parallel to this pair of faces, and dividing by its tiny component would
        // blow up. It either stays between the faces for its whole length or misses the box.
        if (btFabs(d[i]) < btScalar(1e-12)) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        // Fractions of the ray at which it meets the two faces. With a half extent of 1 and a ray
        // from x = -3 to x = 5 they are 2 / 8 = 0.25 and 4 / 8 = 0.5, and the ray enters through
        // the negative face.
        btScalar t0 = (-half[i] - a[i]) / d[i];
        btScalar t1 = (half[i] - a[i]) / d[i];
        btScalar s = -1;
        if (t0 > t1) {
            // A ray running towards negative values meets the positive face first, so the normal
            // changes side too.
            std::swap(t0, t1);
            s = 1;
        }
        // The last pair of faces to be entered decides both the point of entry and the normal.
        // Since enter begins at 0, faces behind the start do not count.
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = s;
        }
        exit = std::min(exit, t1);
        // The ray has left one pair of faces before entering another, so it passes beside the box.
        if (enter > exit) return false;
    }
    if (axis < 0) return false;  // starts inside: like any convex shape, no hit from within
    btVector3 local(0, 0, 0);
    local[axis] = side;
    normalWorld = boxToWorld.getBasis() * local;
    fraction = enter;
    return true;
}

/// Tests one collision object against the ray: boxes (alone or as the parts of a body) exactly, a
/// static mesh through its triangle grid, every other shape with Bullet.
struct RayTraversal {
    // All tests use this same segment, so fractions found in different ways can be compared
    // directly.
    RayTraversal(RayQuery& query, const btVector3& start, const btVector3& end)
        : q(query), from(start), to(end), segment(start, end) {
        rayFrom.setIdentity();
        rayFrom.setOrigin(from);
        rayTo.setIdentity();
        rayTo.setOrigin(to);
    }
    /// A moving object, by its bounds where it stands.
    void moving(const PhysicsWorld::Bullet::MovingBounds& m) {
        if (!q.wants(*m.object)) return;
        if (segment.mayCross(m.lo, m.hi)) process(*m.object);
    }
    void process(const btCollisionObject& object) {
        // A hit at the very start cannot be bettered, so the remaining objects are skipped.
        if (q.m_closestHitFraction == btScalar(0)) return;
        if (!q.wants(object)) return;
        const btCollisionShape* shape = object.getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            box(object, *static_cast<const btBoxShape*>(shape), object.getWorldTransform(), nullptr);
        } else if (shape->isCompound() && allBoxes(*static_cast<const btCompoundShape*>(shape))) {
            // A body of boxes (a car): each child exactly, as Bullet's compound path would report
            // it, with the child's index as the part.
            const auto& compound = *static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                btCollisionWorld::LocalShapeInfo part{-1, i};
                box(object, *static_cast<const btBoxShape*>(compound.getChildShape(i)),
                    object.getWorldTransform() * compound.getChildTransform(i), &part);
            }
        } else if (const TriangleGrid* grid = meshGrid(object)) {
            mesh(object, *grid);
        } else {
            // Bullet takes the object as mutable but only reads it.
            btCollisionWorld::rayTestSingle(rayFrom, rayTo, const_cast<btCollisionObject*>(&object), shape,
                                            object.getWorldTransform(), q);
        }
    }

    static const TriangleGrid* meshGrid(const btCollisionObject& object) {
        // The user pointer of a body's object is a RigidBody, so it may be read as a collider only
        // after this check.
        if (static_cast<BulletOwner>(object.getUserIndex()) != BulletOwner::Collider) return nullptr;
        return static_cast<const Collider*>(object.getUserPointer())->triangleGrid();
    }

    /// The ray in the mesh's own frame, as Bullet's triangle-mesh path takes it there.
    void mesh(const btCollisionObject& object, const TriangleGrid& grid) {
        const btTransform& toWorld = object.getWorldTransform();
        const btTransform toMesh = toWorld.inverse();
        // The closest hit so far goes in as the limit. A rigid change of frame keeps fractions
        // along the ray, so the result needs no conversion on the way back.
        btScalar fraction = q.m_closestHitFraction;
        btVector3 normal;
        int triangle = -1;
        if (!grid.raycast(toMesh * from, toMesh * to, fraction, normal, triangle)) return;
        btCollisionWorld::LocalShapeInfo part{0, triangle};
        btCollisionWorld::LocalRayResult result(&object, &part, toWorld.getBasis() * normal, fraction);
        q.addSingleResult(result, true);
    }

    static bool allBoxes(const btCompoundShape& compound) {
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            if (compound.getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
        return compound.getNumChildShapes() > 0;
    }

    void box(const btCollisionObject& object, const btBoxShape& shape, const btTransform& boxToWorld,
             btCollisionWorld::LocalShapeInfo* part) {
        // Starts at the full length and not at the closest hit so far; addSingleResult drops the
        // box if something nearer is already known.
        btScalar fraction = 1;
        btVector3 normal;
        if (!rayEntersBox(shape, boxToWorld, from, to, fraction, normal)) return;
        btCollisionWorld::LocalRayResult result(&object, part, normal, fraction);
        q.addSingleResult(result, true);
    }

    RayQuery& q;
    btVector3 from, to;
    RaySegment segment;
    btTransform rayFrom, rayTo;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const vec3& origin, const vec3& direction, float maxDistance,
                                                LayerMask layerMask, bool includeTriggers) {
    return castRay(origin, direction, maxDistance, layerMask, includeTriggers, nullptr);
}

// Returns the nearest accepted hit, or nothing for a direction of zero or a distance that is not
// positive, NaN included. `skip` leaves out one body along with the triggers it carries.
std::optional<RaycastHit> PhysicsWorld::castRay(const vec3& origin, const vec3& direction, float maxDistance,
                                                LayerMask layerMask, bool includeTriggers,
                                                const RigidBody* skip) {
    // Colliders may have been added or removed since the last step, and the ray has to see the
    // present set.
    refreshStructure();
    vec3 dir = safeNormalize(direction);
    if (dir == vec3(0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
    // Infinity is a natural thing to pass, but the end point must be finite for fractions of the
    // segment to mean anything.
    maxDistance = std::min(maxDistance, 1e6f);
    RayQuery q;
    q.mask = layerMask;
    q.triggers = includeTriggers;
    q.skip = skip;
    q.m_collisionFilterGroup = kRayGroup;
    q.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
    RayTraversal traversal(q, from, to);
    // Bodies and the triggers they carry are few: each is checked by its bounds. Static colliders
    // come from their grid, nearest columns first.
    if (bullet_->movingStale) gatherMovingBounds();
    for (const Bullet::MovingBounds& m : bullet_->moving)
        traversal.moving(m);
    // Moving objects were tested first, so a hit on one of them is already the limit handed to
    // this walk.
    bullet_->statics.walk(from, to, q.m_closestHitFraction,
                          [&traversal](const btCollisionObject& o) { traversal.process(o); });
    if (!q.collider) return std::nullopt;
    RaycastHit hit;
    // The fraction refers to the capped length: 0.25 of 40 metres is 10 metres.
    hit.distance = q.m_closestHitFraction * maxDistance;
    hit.point = origin + dir * hit.distance;
    hit.normal = safeNormalize(toVec3(q.normal));
    hit.collider = q.collider;
    hit.rigidBody = q.collider->attachedRigidbody();
    return hit;
}

// --- Contacts -----------------------------------------------------------------------------------

namespace {
// One contact point with the pair it belongs to. Equal keys bring the points of a pair together
// when sorted.
struct RawContact {
    std::uint64_t key;
    Collider* a;
    Collider* b;
    ContactPoint point;
};
std::vector<RawContact>& rawContacts() {
    static std::vector<RawContact> raw;  // main thread only; reused every step
    return raw;
}
bool moves(const Collider& c) {
    return c.attachedRigidbody() && !c.attachedRigidbody()->isKinematic;
}
}  // namespace

// Flattens Bullet's contacts into pairs of colliders sorted by key, with the points of each pair
// lying side by side in points_. Two bodies that touch with several colliders give one pair for
// each combination, and contacts of the same combination end up in one pair.
void PhysicsWorld::gatherPairs() {
    auto& raw = rawContacts();
    raw.clear();
    int manifolds = bullet_->dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = bullet_->dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kContactSlop) continue;
            Collider* a = colliderOf(*m->getBody0(), pt.m_index0);
            Collider* b = colliderOf(*m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            bool trigger = a->attachedAsTrigger_ || b->attachedAsTrigger_;
            // Apart from triggers, a contact is reported only if a body that is simulated, and not
            // just placed, takes part.
            if (!trigger && !moves(*a) && !moves(*b)) continue;
            vec3 n = toVec3(pt.m_normalWorldOnB);  // points from b toward a
            // Ordering by serial gives a pair the same key whichever way round Bullet lists it.
            // Serials 7 and 3 become a = 3 and b = 7, and the normal is turned so that it still
            // points from b toward a.
            if (a->serial_ > b->serial_) {
                std::swap(a, b);
                n = -n;
            }
            vec3 p = toVec3(pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            raw.push_back({(std::uint64_t{a->serial_} << 32) | b->serial_, a, b, {p, n, pt.getDistance()}});
        }
    }
    // dispatchContacts relies on this order to compare two steps in one walk. The stable sort also
    // keeps the points of a pair in the order in which Bullet gave them.
    std::stable_sort(raw.begin(), raw.end(),
                     [](const RawContact& x, const RawContact& y) { return x.key < y.key; });
    pairs_.clear();
    pairContacts_.clear();
    points_.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (i == 0 || raw[i].key != raw[i - 1].key) {
            Collider& a = *raw[i].a;
            Collider& b = *raw[i].b;
            pairs_.push_back(
                {raw[i].key, &a, &b, a.serial_, b.serial_, a.attachedAsTrigger_ || b.attachedAsTrigger_});
            // Holds the start and count of the pair's run in points_, and the count grows below.
            // Points with keys K, K, L give the runs (0, 2) and (2, 1).
            pairContacts_.push_back({points_.size(), 0});
        }
        points_.push_back(raw[i].point);
        ++pairContacts_.back().second;
    }
}

// Compares the pairs of this step with those of the last and tells components what began, went on
// or ended.
void PhysicsWorld::dispatchContacts() {
    // Reports once per step: in a frame without a step the same pairs would otherwise be told Stay
    // again.
    if (!stepped_) return;
    stepped_ = false;
    gatherPairs();
    // Callbacks never rebuild pairs_, so it can be walked while they run.
    seen_.assign(previousPairs_.size(), 0);
    std::size_t p = 0;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        // Both lists are sorted by key, so one forward walk finds the matches. With old keys 2 and
        // 5 and new keys 5 and 9, 5 stays and 9 enters, while 2 is never marked as seen and exits
        // below.
        while (p < previousPairs_.size() && previousPairs_[p].key < pairs_[i].key)
            ++p;
        bool stays = p < previousPairs_.size() && previousPairs_[p].key == pairs_[i].key;
        if (stays) seen_[p] = 1;
        tell(pairs_[i], stays ? Phase::Stay : Phase::Enter, pairContacts_[i].first, pairContacts_[i].second);
    }
    for (std::size_t i = 0; i < previousPairs_.size(); ++i) {
        const PairState& old = previousPairs_[i];
        if (seen_[i]) continue;
        // A pair whose collider went away or changed kind ends without a call.
        auto a = bySerial_.find(old.serialA), b = bySerial_.find(old.serialB);
        if (a == bySerial_.end() || b == bySerial_.end()) continue;
        if (a->second != old.a.get() || b->second != old.b.get()) continue;
        // An exit has no contact points, so its range is empty.
        tell(old, Phase::Exit, 0, 0);
    }
    // This step's pairs become the ones to compare with next time; the old buffer is cleared and
    // reused by gatherPairs.
    std::swap(previousPairs_, pairs_);
}

// Tells both sides of a pair, each seen from its own end. The serials guard against a collider
// that is still alive but has been attached anew since the pair was found.
void PhysicsWorld::tell(const PairState& pair, Phase phase, std::size_t first, std::size_t count) {
    Collider* a = pair.a.get();
    Collider* b = pair.b.get();
    if (!a || !b || a->serial_ != pair.serialA || b->serial_ != pair.serialB) return;
    auto velocityOf = [](const Collider& c) {
        return c.attachedRigidbody() ? c.attachedRigidbody()->preStepVelocity_ : vec3(0.0f);
    };
    // The velocity is the other's as seen by the one being told, from before the solver changed
    // it. When a car at 20 m/s hits a wall, the car is told -20 and the wall 20 along the car's
    // way.
    Collision toA{b, &b->object(), b->attachedRigidbody(), velocityOf(*b) - velocityOf(*a),
                  std::span<const ContactPoint>(points_.data() + first, count)};
    tellSide(*a, *b, pair.trigger, phase, toA);

    // Looked up again because the callbacks of the first side may have destroyed or detached
    // either collider.
    a = pair.a.get();
    b = pair.b.get();
    if (!a || !b || a->serial_ != pair.serialA || b->serial_ != pair.serialB) return;
    // The normals are flipped in a copy, so that they point toward the collider being told on this
    // side as well, while points_ keeps its own.
    flipped_.assign(points_.begin() + static_cast<std::ptrdiff_t>(first),
                    points_.begin() + static_cast<std::ptrdiff_t>(first + count));
    for (ContactPoint& cp : flipped_)
        cp.normal = -cp.normal;
    Collision toB{a, &a->object(), a->attachedRigidbody(), velocityOf(*a) - velocityOf(*b),
                  std::span<const ContactPoint>(flipped_)};
    tellSide(*b, *a, pair.trigger, phase, toB);
}

// Tells the collider's object and then its body's, if that is another one, so that components
// beside the RigidBody hear of contacts on colliders further down. The second round is dropped
// when the first has destroyed the other collider.
void PhysicsWorld::tellSide(Collider& self, Collider& other, bool trigger, Phase phase, const Collision& c) {
    Ref<Collider> otherRef(other);
    Object* own = &self.object();
    Object* bodyObject = self.attachedRigidbody() ? &self.attachedRigidbody()->object() : nullptr;
    tellObject(*own, other, trigger, phase, c);
    if (bodyObject && bodyObject != own && otherRef) tellObject(*bodyObject, other, trigger, phase, c);
}

void PhysicsWorld::tellObject(Object& target, Collider& other, bool trigger, Phase phase,
                              const Collision& c) {
    // listenerRefs_ works as a stack: this call appends its own entries and cuts them off at the
    // end. The components are listed before any callback runs, so one added meanwhile is not told
    // this time and one destroyed is found null and skipped.
    std::size_t start = listenerRefs_.size();
    for (const auto& component : target.components())
        listenerRefs_.emplace_back(component.get());
    Ref<Collider> otherRef(other);
    for (std::size_t i = start; i < listenerRefs_.size(); ++i) {
        Component* listener = listenerRefs_[i].get();
        if (!listener || !otherRef) continue;
        if (trigger) {
            switch (phase) {
                case Phase::Enter:
                    listener->onTriggerEnter(other);
                    break;
                case Phase::Stay:
                    listener->onTriggerStay(other);
                    break;
                case Phase::Exit:
                    listener->onTriggerExit(other);
                    break;
            }
        } else {
            switch (phase) {
                case Phase::Enter:
                    listener->onCollisionEnter(c);
                    break;
                case Phase::Stay:
                    listener->onCollisionStay(c);
                    break;
                case Phase::Exit:
                    listener->onCollisionExit(c);
                    break;
            }
        }
    }
    listenerRefs_.resize(start);
}

// --- Frame hooks --------------------------------------------------------------------------------

namespace {
template <typename F>
void forEachPhysics(World& world, F&& f) {
    // A scene without physics is passed over and none is created for it. The active and the
    // persistent scene have separate Bullet worlds, so their bodies do not meet.
    if (PhysicsWorld* p = world.activeScene().findExtension<PhysicsWorld>()) f(*p);
    if (PhysicsWorld* p = world.persistentScene().findExtension<PhysicsWorld>()) f(*p);
}
}  // namespace

// Connects physics to the frame through three stages: stepping, contact callbacks and
// interpolation. The hooks look the scenes up on each run, so a change of active scene needs no
// new installation.
void installPhysics(World& world) {
    World* w = &world;
    world.addStageHook(FrameStage::PhysicsSimulate, [w] {
        float dt = w->time().fixedDeltaTime;
        forEachPhysics(*w, [dt](PhysicsWorld& p) { p.simulate(dt); });
    });
    world.addStageHook(FrameStage::PhysicsContacts,
                       [w] { forEachPhysics(*w, [](PhysicsWorld& p) { p.dispatchContacts(); }); });
    // Before the frame's updates: bodies show their pose at this frame's time, between the last
    // two steps by the part of a step that the fixed-step clock has not yet simulated.
    world.addStageHook(FrameStage::Input, [w] {
        const Time& t = w->time();
        // With a step of 0.04, a time of 5.03 and a fixed time of 5.02, the result is 0.25. A
        // fixed step of zero shows the latest pose and avoids the division.
        float alpha =
            t.fixedDeltaTime > 0.0f ? clamp01(float((t.time - t.fixedTime) / t.fixedDeltaTime)) : 1.0f;
        forEachPhysics(*w, [alpha](PhysicsWorld& p) { p.interpolate(alpha); });
    });
}

}  // namespace engine
