/*
 * Steps two scenery components inside a real world and reads back what they leave behind: the
 * `_BaseMap_ST` vector of a shared material, and the forward direction of an object. Each scene is
 * put together in `world.build`, then `world.frame` advances it and the test compares the result
 * with the game time or the player's position.
 */
#include "race/scenery_looks.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace Korvath {
namespace {

TEST(UV_Panner, OffsetFollowsGameTimeKeepsTheTilingAndStandsStillInPause) {
    engine::World world;
    auto material = engine::Material::create(nullptr, "Water");
    material->setVector("_BaseMap_ST", engine::vec4(4.0f, 2.0f, 0.0f, 0.0f));
    UV_Panner* panner = nullptr;
    world.build([&] {
        engine::Object& water = world.activeScene().createObject("Water");
        water.addComponent<engine::MeshRenderer>().setMaterial(material);
        panner = &water.addComponent<UV_Panner>();
        panner->verticalScrollSpeed = -0.5f;
    });
    for (int i = 0; i < 50; ++i)
        world.frame(0.02f);
    const auto st = [&] { return material->getVector(engine::PropertyId("_BaseMap_ST")); };
    const double t = world.time().fixedTime;
    // With t near 0 a panner that never moved would pass the checks below. After 50 frames of 0.02
    // s, t is about 1, so z is about 0.25 and w about -0.5. The 0.25 is the horizontal speed's
    // default, as the test sets the vertical one alone.
    ASSERT_GT(t, 0.5);
    EXPECT_NEAR(st().z, 0.25 * t, 1e-4);
    EXPECT_NEAR(st().w, -0.5 * t, 1e-4);
    EXPECT_EQ(st().x, 4.0f);
    EXPECT_EQ(st().y, 2.0f);

    world.time().timeScale = 0.0f;
    const engine::vec4 paused = st();
    for (int i = 0; i < 10; ++i)
        world.frame(0.02f);
    EXPECT_EQ(st(), paused);

    // A stop freezes the texture; a restart jumps to the offset of the time by then.
    world.time().timeScale = 1.0f;
    // The same call stops and restarts the scroll, so the order of the two calls matters.
    panner->DoActivateTrigger();
    for (int i = 0; i < 10; ++i)
        world.frame(0.02f);
    EXPECT_EQ(st(), paused);
    panner->DoActivateTrigger();
    world.frame(0.02f);
    EXPECT_NEAR(st().z, 0.25 * world.time().fixedTime, 1e-4);
}

TEST(Flare_LookAt, FacesThePlayerAndTurnsOnlyWhileOnScreen) {
    engine::World world;
    engine::Object* player = nullptr;
    engine::Object* flare = nullptr;
    Flare_LookAt* look = nullptr;
    world.build([&] {
        engine::Scene& scene = world.activeScene();
        player = &scene.createObject("Car");
        player->setTag("Player");
        player->transform().setPosition(engine::vec3(10.0f, 0.0f, 0.0f));
        flare = &scene.createObject("Flare");
        look = &flare->addComponent<Flare_LookAt>();
    });
    world.frame(0.02f);
    EXPECT_NEAR(glm::dot(flare->transform().forward(), engine::vec3(1, 0, 0)), 1.0f, 1e-4f);

    // Off screen the flare keeps its pose...
    look->onBecameInvisible();
    player->transform().setPosition(engine::vec3(0.0f, 0.0f, 10.0f));
    // These 1.2 s are as long as the loop after `onBecameVisible`, in which the flare does turn,
    // so a flare that stays put here is held by its visibility and not by a pending check.
    for (int i = 0; i < 60; ++i)
        world.frame(0.02f);
    EXPECT_NEAR(glm::dot(flare->transform().forward(), engine::vec3(1, 0, 0)), 1.0f, 1e-4f);
    // ...and turns again at the next check once it is seen.
    look->onBecameVisible();
    for (int i = 0; i < 60; ++i)
        world.frame(0.02f);
    EXPECT_NEAR(glm::dot(flare->transform().forward(), engine::vec3(0, 0, 1)), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace Korvath
