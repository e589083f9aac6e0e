/*
 * Loads the first level's driving scene, lets it run for a second, then checks that the player's
 * car stands on the road and that the input system controls that same car. A held key then has to
 * travel from the input through that system to the controller and move the car.
 */
#include "driving_fixture.h"

#include "content/tracks/driving_scene.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "vehicle/input_system.h"

namespace content::test {
namespace {

// The level's scene puts the player's car on pole, on the road, and hands it the controls.
TEST(DrivingScene, PutsThePlayerInACarOnTheTrack) {
    engine::World world;
    engine::installPhysics(world);
    engine::Input input;
    world.provide(&input);
    DrivingSceneOptions options;
    // Drops the last character of the asset path, so "root/assets/" is passed on as "root/assets".
    options.dataDir = assetPath("").substr(0, assetPath("").size() - 1);
    registerDrivingScene(world, 0, options);
    world.loadScene(drivingSceneName(0));
    for (int i = 0; i < 60; ++i)
        world.frame(1.0f / 60.0f);
    engine::Object* car = world.findWithTag("Player");
    ASSERT_NE(car, nullptr);
    auto* controller = car->getComponent<Korvath::TrubekController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(world.find<Korvath::InputSystem>()->canControl);
    EXPECT_EQ(world.find<Korvath::InputSystem>()->controller.get(), controller);
    for (const auto& w : controller->Wheel_Colliders) {
        engine::WheelHit hit;
        // Asserted because the next line reads the collider that this call fills in.
        ASSERT_TRUE(w->getGroundHit(hit)) << "a wheel is off the ground on the grid";
        EXPECT_TRUE(hit.collider->object().compareTag("Road"));
    }
    // One press with no release keeps the key held for the two seconds below, with the input
    // advanced before the world in each frame.
    input.keyEvent(engine::Key::Up, true);
    for (int i = 0; i < 120; ++i) {
        input.beginFrame(1.0f / 60.0f);
        world.frame(1.0f / 60.0f);
    }
    EXPECT_GT(controller->currentSpeed, 10.0f) << "the keys did not drive the car off the grid";
}

}  // namespace
}  // namespace content::test
