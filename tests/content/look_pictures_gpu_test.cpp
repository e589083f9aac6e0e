#include "look_view.h"

#include "content/look/scene_sky.h"
#include "engine/input/input.h"
#include "engine/render/light.h"
#include "engine/scene/object.h"
#include "race/smooth_follow2.h"

namespace content::test {
namespace {

struct Shot {
    const char* name;
    engine::vec3 offset;  // camera position from the car, in the car's frame, metres
    engine::vec3 target;  // where it looks, from the car, in the car's frame
};

TEST(LookPictures, DrivingSceneAtTheNewInstallLevel) {
    LookView view;
    ASSERT_TRUE(view.ready());
    engine::Input input;
    view.world->provide(&input);
    // Past the fly-by and the start panel, to the chase camera behind the car on the grid.
    view.startRace(0);
    view.frames(90);
    view.shoot("drive0_chase");
    {
        // A deep sky: darker and bluer overhead than at the hazy horizon, never the flat clear colour.
        const auto px = view.picture();
        auto at = [&](int x, int y) {
            const std::size_t i = static_cast<std::size_t>((y * view.size().x + x) * 4);
            return glm::ivec3(px[i], px[i + 1], px[i + 2]);
        };
        // The mean over a strip high in the sky, under the gantry's beam and left of the minimap
        // (the horizon band is the sky painter's own test).
        glm::ivec3 top(0);
        for (int x = 940; x < 1040; x += 10) {
            top += at(x, view.size().y - 60) / 10;
        }
        EXPECT_GT(top.b, top.r + 40) << "the top of the sky is not blue";
    }
    engine::Object* car = view.world->findWithTag("Player");
    ASSERT_NE(car, nullptr);
    view.world->find<Korvath::SmoothFollow2>()->setEnabled(false);
    engine::Object* rig = view.world->activeScene().findObject("Camera Rig");
    const Shot shots[] = {{"drive0_front", {3.2f, 1.1f, 4.6f}, {0, 0.5f, 0}},
                          {"drive0_side", {-5.0f, 1.6f, -1.0f}, {0, 0.4f, 0.3f}},
                          {"drive0_wide", {-8.0f, 7.0f, -16.0f}, {0, 0, 40.0f}}};
    for (const Shot& shot : shots) {
        const engine::Transform& t = car->transform();
        const engine::vec3 eye = t.transformPoint(shot.offset);
        const engine::vec3 at = t.transformPoint(shot.target);
        rig->transform().setPositionAndRotation(eye, engine::lookRotation(glm::normalize(at - eye)));
        rig->transform().find("Main Camera")->setLocalPosition(engine::vec3(0));
        rig->transform().find("Main Camera")->setLocalRotation(engine::quat(1, 0, 0, 0));
        view.frames(2);
        view.shoot(shot.name);
    }
    for (int level : {0, 2}) {
        view.world->quality().level = level;
        view.frames(3);
        view.shoot("drive0_wide_quality" + std::to_string(level));
    }
    view.world->quality().level = 1;
    view.frames(2);
    const Shot& front = shots[0];
    const engine::Transform& t = car->transform();
    const engine::vec3 eye = t.transformPoint(front.offset);
    rig->transform().setPositionAndRotation(
        eye, engine::lookRotation(glm::normalize(t.transformPoint(front.target) - eye)));
    auto* sun = view.world->activeScene().findObject("Sun")->getComponent<engine::Light>();
    for (int i = 1; i < kLevelSkyCount; ++i) {
        applySky(view.world->activeScene(), *paintedSky(levelSkies()[static_cast<std::size_t>(i)]), sun);
        view.frames(2);
        view.shoot("sky" + std::to_string(i));
    }
}

}  // namespace
}  // namespace content::test
