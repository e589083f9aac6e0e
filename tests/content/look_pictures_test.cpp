/*
 * Loads the first driving scene directly, shoots it with and without shadows and prints the median
 * frame time.
 */
#include "look_view.h"

#include "content/tracks/driving_scene.h"
#include "engine/input/input.h"

#include <iostream>

namespace content::test {
namespace {

TEST(LookPictures, DrivingSceneAtTheNewInstallLevel) {
    LookView view;
    ASSERT_TRUE(view.ready());
    engine::Input input;
    view.world->provide(&input);
    DrivingSceneOptions options;
    options.dataDir = assetPath("").substr(0, assetPath("").size() - 1);
    registerDrivingScene(*view.world, 0, options);
    view.world->loadScene(drivingSceneName(0));
    view.frames(90);
    view.shoot("drive0_chase");
    // Shadows are off for one shot only and come back before the timing, so the printed median
    // includes their cost.
    view.renderer->shadows.enabled = false;
    view.frames(2);
    view.shoot("drive0_noshadow");
    view.renderer->shadows.enabled = true;
    std::cout << "median frame ms " << view.medianFrameMs(20) << "\n";
}

}  // namespace
}  // namespace content::test
