#include "race/scenery.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace Korvath {
namespace {

TEST(ParticleBooster, WarmsUpToTheSteadyStateWithinOneFrameAndRestoresSpeed) {
    engine::World world;
    engine::ParticleSystem* particles = nullptr;
    world.build([&] {
        engine::Object& smoke = world.activeScene().createObject("Smoke");
        particles = &smoke.addComponent<engine::ParticleSystem>();
        particles->rateOverTime = 50.0f;
        particles->lifetime = 2.0f;
        smoke.addComponent<ParticleBooster>();
    });
    world.frame(0.02f);
    // 50 a second living 2 s: about 100 alive, as if it had long been running.
    EXPECT_NEAR(particles->particleCount(), 100, 5);
    for (int i = 0; i < 10; ++i)
        world.frame(0.02f);
    EXPECT_EQ(particles->simulationSpeed, 1.0f);
}

TEST(NavMover, WalksToPointOneThenTwoAndIsRemovedThere) {
    engine::World world;
    NavMover* mover = nullptr;
    engine::Object* walker = nullptr;
    world.build([&] {
        engine::Scene& scene = world.activeScene();
        engine::Object& pathObject = scene.createObject("Path");
        for (int i = 0; i < 3; ++i)
            scene.createObject("point", &pathObject.transform())
                .transform()
                .setPosition(engine::vec3(float(i) * 2.0f, 0.0f, 0.0f));
        auto& path = pathObject.addComponent<WaypointSystem>();
        path.collect();
        walker = &scene.createObject("Walker");
        mover = &walker->addComponent<NavMover>();
        mover->path = path;
        mover->speed = 10.0f;
    });
    world.frame(0.02f);
    EXPECT_EQ(mover->path->waypoints[2]->name(), "Way 2");
    mover->ActivateMover();
    EXPECT_EQ(mover->destPoint, 1);
    engine::Ref<engine::Object> alive(walker);
    for (int i = 0; i < 60 && alive; ++i)
        world.frame(0.02f);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace Korvath
