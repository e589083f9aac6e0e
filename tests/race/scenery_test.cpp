/*
 * Drives small scenery components through whole frames of a world and checks their visible effect:
 * particle counts, object lifetimes, material properties, facing directions and render commands.
 * Each test builds its scene in `world.build`, sets the components' fields there, and then steps
 * time with `world.frame`. Pauses are made by setting `timeScale` to 0, which still runs frames
 * but holds game time. The expected values follow from the number of frames times the step, so
 * changing a loop count or a step means working out the numbers beside it again.
 */
#include "race/scenery.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_environment.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_ids.h"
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
    // The speed is read ten frames later, so the test leaves open in which of them it returns to
    // 1.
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
        // The three children must exist before the path collects them. They lie at x = 0, 2 and 4.
        path.collect();
        walker = &scene.createObject("Walker");
        mover = &walker->addComponent<NavMover>();
        mover->path = path;
        mover->speed = 10.0f;
    });
    world.frame(0.02f);
    // The children were all created as "point", so this name shows that the path has renamed them
    // by index.
    EXPECT_EQ(mover->path->waypoints[2]->name(), "Way 2");
    mover->ActivateMover();
    // The walk heads for point 1 first: point 0, at x = 0, is skipped.
    EXPECT_EQ(mover->destPoint, 1);
    // The reference turns false once the object is destroyed, whereas the raw `walker` pointer
    // would dangle. It also ends the loop early; 60 frames allow 1.2 s for the 4 units to the last
    // point.
    engine::Ref<engine::Object> alive(walker);
    for (int i = 0; i < 60 && alive; ++i)
        world.frame(0.02f);
    EXPECT_FALSE(alive);
}

// The removal waits in game time, and an object switched off meanwhile is kept, also once it is
// switched on again.
TEST(TimedObjectDetroyer, RemovesAfterItsTimeUnlessSwitchedOffMeanwhile) {
    struct Case {
        const char* what;
        float offAt;  // seconds; below 0: never switched off
        bool removed;
    };
    for (const Case c : {Case{"left alone", -1.0f, true}, Case{"switched off at 1 s", 1.0f, false}}) {
        engine::World world;
        engine::Object* prop = nullptr;
        world.build([&] {
            prop = &world.activeScene().createObject("Spent Prop");
            prop->addComponent<TimedObjectDetroyer>().destroyTime = 2.0f;
        });
        engine::Ref<engine::Object> alive(prop);
        world.frame(0.1f);
        // Paused time holds the removal back.
        world.time().timeScale = 0.0f;
        // Forty frames of 0.1 s are 4 s of unscaled time, twice the destroy time, so a removal
        // that ignored the pause would show here.
        for (int i = 0; i < 40; ++i)
            world.frame(0.1f);
        EXPECT_TRUE(alive) << c.what;
        world.time().timeScale = 1.0f;
        for (int i = 1; i <= 40; ++i) {
            world.frame(0.1f);
            // The half-step tolerance picks exactly one frame despite float rounding: for offAt =
            // 1 that is i = 10. The prop is switched on again at i = 20, about when its 2 s are
            // up, and the loop then runs on to 4 s to catch a late removal.
            if (alive && c.offAt >= 0.0f && std::abs(float(i) * 0.1f - c.offAt) < 0.05f)
                alive->setActive(false);
            if (alive && i == 20) alive->setActive(true);
        }
        EXPECT_EQ(!alive, c.removed) << c.what;
    }
}

// The shaders are registered before the lookup by name. Every call creates a separate material, so
// tests can change one without touching another.
engine::MaterialPtr plainMaterial() {
    engine::builtin::registerShaders();
    return engine::Material::create(engine::Shader::find(engine::builtin::kLit));
}

TEST(UV_Panner, OffsetFollowsGameTimeStandsStillWhenPausedAndJumpsOnRestart) {
    engine::World world;
    engine::MaterialPtr water = plainMaterial();
    water->setVector("_BaseMap_ST", engine::vec4(3, 2, 0, 0));
    UV_Panner* panner = nullptr;
    world.build([&] {
        engine::Object& o = world.activeScene().createObject("Water");
        o.addComponent<engine::MeshRenderer>().setMaterial(water);
        panner = &o.addComponent<UV_Panner>();
        panner->horizontalScrollSpeed = 0.1f;
        panner->verticalScrollSpeed = -0.05f;
    });
    const auto offset = [&] {
        const engine::vec4 st = water->getVector(engine::PropertyId("_BaseMap_ST"));
        EXPECT_EQ(engine::vec2(st.x, st.y), engine::vec2(3, 2)) << "the scale is kept";
        return engine::vec2(st.z, st.w);
    };
    for (int i = 0; i < 50; ++i)
        world.frame(0.02f);
    // 50 frames of 0.02 s make 1 s, so the offsets equal the speeds: 0.1 and -0.05.
    EXPECT_NEAR(offset().x, 0.1f, 1e-4f);
    EXPECT_NEAR(offset().y, -0.05f, 1e-4f);

    world.time().timeScale = 0.0f;
    for (int i = 0; i < 20; ++i)
        world.frame(0.02f);
    EXPECT_NEAR(offset().x, 0.1f, 1e-4f);

    world.time().timeScale = 1.0f;
    panner->DoActivateTrigger();
    for (int i = 0; i < 50; ++i)
        world.frame(0.02f);
    EXPECT_NEAR(offset().x, 0.1f, 1e-4f) << "a stopped scroll freezes the texture";
    panner->DoActivateTrigger();
    world.frame(0.02f);
    // The stop lasted 1 s, but time ran on to 2.02 s, and 2.02 * 0.1 = 0.202. Resuming from the
    // frozen offset would give 0.102.
    EXPECT_NEAR(offset().x, 0.202f, 1e-4f) << "a restart jumps to the offset of the time";

    // Hours on, successive steps still move it by exactly one step's scroll.
    world.time().fixedTime += 36000.0;
    world.frame(0.02f);
    const float before = offset().x;
    world.frame(0.02f);
    // The plain product would be about 36002.04 * 0.1 = 3600.204, where neighbouring floats lie
    // some 0.00024 apart, too coarse for the 1e-6 check below. Staying within one repeat keeps the
    // step exact: about 0.204, then 0.206, with no wrap in between.
    EXPECT_GE(before, -1.0f);
    EXPECT_LE(before, 1.0f);
    EXPECT_NEAR(offset().x - before, 0.002f, 1e-6f);
}

TEST(DisableFog, OnlyItsCameraDrawsWithoutFog) {
    engine::builtin::registerShaders();
    engine::World world;
    engine::Scene& scene = world.activeScene();
    auto& env = scene.extension<engine::RenderEnvironment>();
    env.fog = true;
    // The mode decides which keyword to watch: the command filter below looks for `fogExp`.
    env.fogMode = engine::FogMode::Exponential;
    world.build([&] {
        // The depths fix the drawing order, and with it the order of the values expected below:
        // main camera first, map camera second.
        scene.createObject("Main Camera").addComponent<engine::Camera>().depth = 0.0f;
        engine::Object& map = scene.createObject("Map Camera");
        auto& mapCamera = map.addComponent<engine::Camera>();
        mapCamera.depth = 1.0f;
        mapCamera.viewportRect = engine::vec4(0.8f, 0.5f, 0.2f, 0.3f);  // a corner, as the minimap
        map.addComponent<DisableFog>();
    });
    world.frame(0.02f);
    EXPECT_TRUE(world.activeScene().findAll<DisableFog>().front()->doWeHaveFogInScene);

    // The fog keyword as the commands set it, camera by camera in drawing order.
    engine::Renderer renderer{nullptr};
    renderer.renderSize = renderer.windowSize = {16, 16};
    std::vector<bool> fog;
    renderer.onSubmit = [&](const engine::CommandList& list) {
        for (const engine::Command& c : list.commands())
            if (auto* k = std::get_if<engine::cmd::SetGlobalKeyword>(&c);
                k && k->keyword == engine::ShaderIds::get().fogExp)
                fog.push_back(k->enabled);
    };
    renderer.renderCameras(world);
    EXPECT_EQ(fog, (std::vector<bool>{true, false}));
    EXPECT_TRUE(env.fog) << "the scene's switch is put back after the camera";
}

TEST(Flare_LookAt, FacesThePlayerAndFollowsOnlyWhileOnScreen) {
    engine::World world;
    engine::Object* flare = nullptr;
    engine::Object* player = nullptr;
    Flare_LookAt* look = nullptr;
    world.build([&] {
        engine::Scene& scene = world.activeScene();
        player = &scene.createObject("Car");
        // The flare is handed no reference to the car; the tag is what marks it as the player.
        player->setTag("Player");
        player->transform().setPosition({10, 0, 0});
        flare = &scene.createObject("Flare");
        flare->transform().setPosition({0, 0, 0});
        look = &flare->addComponent<Flare_LookAt>();
        look->updateInterval = 0.5f;
    });
    const auto facing = [&] { return flare->transform().forward(); };
    world.frame(0.02f);
    EXPECT_NEAR(facing().x, 1.0f, 1e-4f) << "turned at the end of the first frame";

    player->transform().setPosition({0, 0, 10});
    world.frame(0.1f);
    EXPECT_NEAR(facing().x, 1.0f, 1e-4f) << "waits its interval";
    // With the 0.1 s frame above this makes 0.6 s since the car moved, past the 0.5 s interval.
    for (int i = 0; i < 5; ++i)
        world.frame(0.1f);
    EXPECT_NEAR(facing().z, 1.0f, 1e-4f) << "no visibility news yet counts as on screen";

    look->onBecameInvisible();
    player->transform().setPosition({-10, 0, 0});
    // One second spans two intervals, so a flare still being updated would have turned by now.
    for (int i = 0; i < 10; ++i)
        world.frame(0.1f);
    EXPECT_NEAR(facing().z, 1.0f, 1e-4f) << "off screen it is left alone";

    look->onBecameVisible();
    for (int i = 0; i < 6; ++i)
        world.frame(0.1f);
    EXPECT_NEAR(facing().x, -1.0f, 1e-4f);
}

TEST(Imposter_Exposure, TintsEveryUserOfItsMaterialsAndReappliesOnRequest) {
    engine::World world;
    engine::MaterialPtr leaves = plainMaterial(), bark = plainMaterial(), other = plainMaterial();
    Imposter_Exposure* tint = nullptr;
    world.build([&] {
        engine::Object& o = world.activeScene().createObject("Tint");
        tint = &o.addComponent<Imposter_Exposure>();
        tint->color = engine::Colour(0.5f, 0.6f, 0.7f, 1.0f);
        tint->materials = {leaves, bark};
    });
    const engine::PropertyId base("_BaseColor");
    world.frame(0.02f);
    // The first frame applies the colour without `apply` being set. `other` is not in the list and
    // stays white.
    EXPECT_EQ(leaves->getColour(base), engine::Colour(0.5f, 0.6f, 0.7f, 1.0f));
    EXPECT_EQ(bark->getColour(base), engine::Colour(0.5f, 0.6f, 0.7f, 1.0f));
    EXPECT_EQ(other->getColour(base), engine::Colour(1, 1, 1, 1));

    // A changed colour waits for `apply`, which is used up.
    tint->color = engine::Colour(0.2f, 0.2f, 0.2f, 1.0f);
    world.frame(0.02f);
    EXPECT_EQ(leaves->getColour(base), engine::Colour(0.5f, 0.6f, 0.7f, 1.0f));
    tint->apply = true;
    world.frame(0.02f);
    EXPECT_EQ(leaves->getColour(base), engine::Colour(0.2f, 0.2f, 0.2f, 1.0f));
    EXPECT_FALSE(tint->apply);

    tint->propertyName = "_EmissionColor";
    // The direct call writes at once, with no frame in between, and to the property named at that
    // moment. The base colour therefore keeps its earlier tint.
    tint->Apply_Imposter_Exposure(engine::Colour(1, 0, 0, 1));
    EXPECT_EQ(bark->getColour("_EmissionColor"), engine::Colour(1, 0, 0, 1));
    EXPECT_EQ(bark->getColour(base), engine::Colour(0.2f, 0.2f, 0.2f, 1.0f));
}

}  // namespace
}  // namespace Korvath
