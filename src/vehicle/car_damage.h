#pragma once

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

namespace engine {
class MeshFilter;
}

namespace Korvath {

/// Dents a car's meshes around each contact in proportion to the impact, and restores them on
/// the repair key.
class CarDamage : public engine::Component {
  public:
    float maxMoveDelta = 1.0f;  // metres a vertex moves at most per impact
    float maxCollisionStrength = 50.0f;
    float YforceDamp = 0.1f;            // weight of the vertical part of the impact
    float demolutionRange = 0.5f;       // metres around the contact in which vertices move
    float impactDirManipulator = 0.0f;  // 0 pushes away from the contact, 1 toward the centre
    std::vector<engine::Ref<engine::MeshFilter>> MeshList;  // empty: every mesh below
    std::vector<engine::Ref<engine::MeshFilter>> meshfilters;
    float sqrDemRange = 0.0f;
    std::vector<std::vector<engine::vec3>> originalMeshData;

    void OnMeshForce(const engine::vec3& originPos, float force);
    void OnMeshForce(const engine::vec4& originPosAndForce) {
        OnMeshForce(engine::vec3(originPosAndForce), originPosAndForce.w);
    }
    void Repair();

    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;

  private:
    std::vector<engine::vec3> scratch_;
};

/// Breakable scenery: a car driving into it looses its pieces, plays its sound and removes the
/// whole object a few seconds later.
class Crack_Trigger : public engine::Component {
  public:
    std::string playerTag = "Player";
    std::string racerTag = "Racer";
    float destroyDelay = 5.0f;  // seconds
    bool startDestroy = false;
    std::vector<engine::Ref<engine::Object>> crackRigids;

    void onTriggerEnter(engine::Collider& other) override;

  private:
    void removeSelf();
};

}  // namespace Korvath
