#pragma once

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/physics/collision.h"
#include "engine/physics/layers.h"
#include "engine/physics/raycast_hit.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class btCollisionObject;

namespace engine {

class Collider;
class Component;
class RigidBody;
class Scene;
class WheelCollider;
class World;

/// The simulation of one scene: its bodies, colliders and wheels. Made on first use through
/// `scene.extension<PhysicsWorld>()` and run by the hooks that installPhysics adds.
class PhysicsWorld : public Trackable {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene& scene() const { return *scene_; }
    vec3 gravity() const { return gravity_; }
    void setGravity(const vec3& g) { gravity_ = g; }

    /// Nearest hit along the ray within maxDistance metres, on colliders whose object's layer is
    /// in layerMask.
    std::optional<RaycastHit> raycast(const vec3& origin, const vec3& direction, float maxDistance,
                                      LayerMask layerMask = kDefaultRaycastLayers,
                                      bool includeTriggers = true);
    /// Stops (or restores) contacts between two colliders; either may be part of a body.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool collisionIgnored(const Collider& a, const Collider& b) const;

    /// One physics step of dt seconds: components' settings and moved transforms are taken in,
    /// wheels act, the bodies move and their transforms follow.
    void simulate(float dt);
    /// Trigger and collision calls for what the last step found.
    void dispatchContacts();
    /// Shows interpolated bodies blended between their last two poses; alpha 0 is the older.
    void interpolate(float alpha);

    // Used by the components.
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addWheel(WheelCollider& wheel);
    void removeWheel(WheelCollider& wheel);
    void colliderChanged() { structureDirty_ = true; }
    /// Brings colliders up to date with bodies added, removed or switched since the last step.
    void refreshStructure();
    /// Bounds of moving objects kept for rays are taken again before the next ray.
    void posesChanged();
    /// False when every collider pair between the two Bullet objects is ignored.
    bool mayCollide(const btCollisionObject& a, const btCollisionObject& b) const;

    struct Bullet;  // the Bullet objects, kept out of this header
    Bullet& bullet() { return *bullet_; }

  private:
    struct PairState {
        std::uint64_t key = 0;
        Ref<Collider> a, b;
        std::uint32_t serialA = 0, serialB = 0;
        bool trigger = false;
    };
    enum class Phase { Enter, Stay, Exit };

    RigidBody* desiredBody(const Collider& collider) const;
    void attach(Collider& collider);
    void detach(Collider& collider);
    void rebuildBody(RigidBody& body);
    /// Suspension and tyres of one body's wheels, before the body moves (wheel_solver.cpp).
    void stepWheels(RigidBody& body, float dt);
    std::optional<RaycastHit> castRay(const vec3& origin, const vec3& direction, float maxDistance,
                                      LayerMask layerMask, bool includeTriggers, const RigidBody* skip);
    void syncFromTransforms(float dt);
    void gatherMovingBounds();
    void writeBack();
    /// Stops fast continuous bodies where a swept sphere first meets something solid.
    void sweepContinuous();
    void rebalanceStillTree();
    void gatherPairs();
    void tell(const PairState& pair, Phase phase, std::size_t first, std::size_t count);
    void tellSide(Collider& self, Collider& other, bool trigger, Phase phase, const Collision& c);
    void tellObject(Object& target, Collider& other, bool trigger, Phase phase, const Collision& c);

    Scene* scene_;
    std::unique_ptr<Bullet> bullet_;
    vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::vector<RigidBody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<WheelCollider*> wheels_;
    std::unordered_map<std::uint32_t, Collider*> bySerial_;
    std::set<std::pair<std::uint64_t, std::uint64_t>> ignored_;  // collider handle pairs, ordered
    std::uint32_t nextSerial_ = 1;
    bool structureDirty_ = false;
    bool bodiesChanged_ = false;         // bodies added or removed since the structure was refreshed
    bool stepped_ = false;               // a step ran since the last dispatch
    std::uint64_t staticPosesSeen_ = 0;  // Transform::watchedPoseChanges() at the last sync

    // Reused every step.
    std::vector<PairState> pairs_, previousPairs_;
    std::vector<char> seen_;
    std::vector<std::pair<std::size_t, std::size_t>> pairContacts_;  // first, count in points_
    std::vector<ContactPoint> points_;  // oriented toward each pair's first collider
    std::vector<ContactPoint> flipped_;
    std::vector<Component*> listeners_;
    std::vector<Ref<Component>> listenerRefs_;
};

/// Hooks the physics of the active and persistent scenes into the world's frame.
void installPhysics(World& world);

/// The scene's physics world (made on first use).
PhysicsWorld& physicsOf(Scene& scene);

}  // namespace engine
