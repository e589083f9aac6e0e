/*
 * Puts a global and a local volume in a scene and checks the value the manager writes into a stack
 * for several positions and layer masks. The stack's component is fetched once and each update
 * rewrites it in place, so one reference shows the result of each case.
 */
#include "engine/render/volume_manager.h"
#include "engine/render/volume.h"
#include "engine/render/volume_profile.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class Haze : public VolumeComponentOf<Haze> {
  public:
    FloatParameter density{*this, 1.0f};
};

Volume& addVolume(Scene& scene, const char* name, float density, float priority) {
    Volume& v = scene.createObject(name).addComponent<Volume>();
    v.profile = std::make_shared<VolumeProfile>();
    v.profile->add<Haze>().density.overrideWith(density);
    v.priority = priority;
    return v;
}

TEST(VolumeManager, BlendsGlobalAndLocalVolumesEnabledInTheSceneForAPosition) {
    World world;
    Scene& scene = world.activeScene();
    VolumeManager& manager = VolumeManager::global();
    manager.registerType<Haze>();
    VolumeStack stack = manager.createStack();
    const Haze& haze = stack.get<Haze>();

    addVolume(scene, "Global", 10.0f, 0.0f);
    Volume& local = addVolume(scene, "Local", 20.0f, 1.0f);
    local.isGlobal = false;
    // A 10 m box centred at x = 100 ends at x = 105, so x = 110 is 5 m out of a 10 m blend: weight
    // 0.5, giving 10 + (20 - 10) * 0.5 = 15.
    local.bounds.size = vec3(10.0f);
    local.blendDistance = 10.0f;
    local.transform().setPosition(vec3(100, 0, 0));
    local.object().setLayer(3);

    struct Case {
        vec3 position;
        std::uint32_t mask;
        float expected;
    };
    const Case cases[] = {
        {vec3(0), ~0u, 10.0f},                 // far from the local one
        {vec3(100, 0, 0), ~0u, 20.0f},         // inside it: higher priority wins
        {vec3(110, 0, 0), ~0u, 15.0f},         // halfway through its blend distance
        {vec3(100, 0, 0), ~(1u << 3), 10.0f},  // its layer masked out
    };
    for (const Case& c : cases) {
        manager.update(stack, c.position, c.mask);
        EXPECT_FLOAT_EQ(haze.density.value, c.expected) << c.position.x;
    }

    // This position gave 20 above, so 10 shows that the disabled volume no longer takes part.
    local.setEnabled(false);
    manager.update(stack, vec3(100, 0, 0));
    EXPECT_FLOAT_EQ(haze.density.value, 10.0f);
}

}  // namespace
}  // namespace engine
