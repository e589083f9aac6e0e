// Each car in the level's race, drawn offscreen through the game's runtime: quarter
// views, and the effects a driver sets off. With KORVATH_SHOT_DIR set the pictures are written
// there as PNG files for a person to look at.
#include "content/cars/car_model.h"
#include "content/tracks/race_scene.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "frontend/keys/keys.h"
#include "race/camera_switch.h"
#include "race/pause_menu.h"
#include "race/race_manager.h"
#include "race/smooth_follow2.h"
#include "race/start_cutscene.h"
#include "support/booted_game.h"
#include "vehicle/input_system.h"
#include "vehicle/nitro_feature.h"
#include "vehicle/skidmarks_manager.h"
#include "vehicle/trubek_audio.h"
#include "vehicle/trubek_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::vec3;

constexpr int kWidth = 640;
constexpr int kHeight = 360;

/// The level's race with one car as the player's, released, under a camera the test places.
/// Frames are paced by the frame cap alone, at 30 a second.
class Gallery : public support::BootedGame {
  public:
    explicit Gallery(const std::string& car)
        : BootedGame({.width = kWidth, .height = kHeight, .frameSeconds = 0.0, .gameContent = false}) {
        if (!ready()) return;
        world().time().targetFrameRate = 30;
        // The race of level 0 with this car as the player's, past the fly-by and the countdown.
        const auto& files = content::playerCarFiles();
        const auto found = std::find(files.begin(), files.end(), car);
        prefs().setInt(Korvath::Keys::CarId, static_cast<int>(found - files.begin()));
        content::RaceSceneOptions race;
        race.dataDir = (support::sourceDir() / "assets").string();
        content::registerRaceScene(world(), 0, race);
        world().loadScene(content::raceSceneName(0));
        for (int i = 0; i < 600; ++i) {
            frames(1);
            auto* manager = world().find<Korvath::Race_Manager>();
            if (!manager) continue;
            if (auto* pause = world().find<Korvath::Pause_Menu>(); pause && pause->raceIsStarted) break;
            if (manager->canStart && !manager->dontGetKey) manager->StartRace_Button();
            if (auto* flyBy = world().find<Korvath::Start_Cutscene>(); flyBy && !manager->canStart)
                flyBy->Skip_Cutscene();
        }
        carObject = world().findWithTag("Player");
        controller = carObject->getComponent<Korvath::TrubekController>();
        audio = carObject->getComponent<Korvath::TrubekAudio>();
        follow = world().find<Korvath::SmoothFollow2>();
        // The test writes the car's commands itself.
        world().find<Korvath::InputSystem>()->canControl = false;
    }

    /// Frames with these commands written, as the player input writes them.
    void drive(float seconds, float throttle, float steer = 0.0f, bool hand = false) {
        for (float t = 0; t < seconds; t += 1.0f / 30.0f) {
            controller->Move(throttle, steer, hand);
            frames(1);
        }
    }
    /// Stops the chase camera and looks at the car from a point in its own frame (metres right,
    /// up, forward of its origin) toward a point in that frame.
    void lookFrom(vec3 eye, vec3 at = vec3(0.0f, 0.6f, 0.0f)) {
        follow->setEnabled(false);
        const engine::Transform& t = carObject->transform();
        engine::Transform& rig = follow->transform();
        rig.setPosition(t.transformPoint(eye));
        rig.lookAt(t.transformPoint(at));
    }
    support::Pixels shot(const std::string& name) {
        frames(1);
        support::Pixels rgba = pixels();
        keep(name, rgba);
        return rgba;
    }

    engine::Object* carObject = nullptr;
    Korvath::TrubekController* controller = nullptr;
    Korvath::TrubekAudio* audio = nullptr;
    Korvath::SmoothFollow2* follow = nullptr;
};

float shareDiffering(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::size_t differ = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
        if (std::abs(int(a[i]) - int(b[i])) + std::abs(int(a[i + 1]) - int(b[i + 1])) +
                std::abs(int(a[i + 2]) - int(b[i + 2])) >
            30)
            ++differ;
    return static_cast<float>(differ) / static_cast<float>(a.size() / 4);
}

class CarGallery : public ::testing::TestWithParam<std::string> {};

// Front and rear three-quarter views on the grid: the car fills a good part of the frame and
// its two ends look different. Then the dashboard view at speed: the cockpit fills the bottom of
// the picture (under the HUD's banners), which with the car's body hidden would show the road.
TEST_P(CarGallery, QuartersAndTheDashboardAtSpeed) {
    Gallery g(GetParam());
    ASSERT_TRUE(g.ready() && g.carObject);
    engine::Object* body = g.controller->body.get();
    ASSERT_NE(body, nullptr);
    g.lookFrom(vec3(2.6f, 1.1f, 3.9f), vec3(0.0f, 0.55f, 0.2f));
    const auto front = g.shot(GetParam() + "_front");
    g.lookFrom(vec3(-2.6f, 1.1f, -3.9f), vec3(0.0f, 0.55f, -0.2f));
    const auto rear = g.shot(GetParam() + "_rear");
    body->setActive(false);
    g.lookFrom(vec3(2.6f, 1.1f, 3.9f), vec3(0.0f, 0.55f, 0.2f));
    const auto empty = g.shot(GetParam() + "_none");
    EXPECT_GT(shareDiffering(front, empty), 0.06f) << "the car is hardly in the picture";
    EXPECT_GT(shareDiffering(front, rear), 0.1f);
    body->setActive(true);

    g.follow->setEnabled(true);
    auto* views = g.world().find<Korvath::CameraSwitch>();
    while (!g.follow->dashboardCameraMode)
        views->NextCamera();
    g.drive(12.0f, 1.0f);  // past the track's name banner
    g.controller->Move(1.0f, 0.0f, false);
    const auto cockpit = g.shot(GetParam() + "_dashboard");
    body->setActive(false);
    const auto road = g.shot(GetParam() + "_dashboard_bare");
    const std::size_t bottom = static_cast<std::size_t>(kWidth * kHeight / 8) * 4;
    const std::vector<std::uint8_t> a(cockpit.begin(), cockpit.begin() + bottom);
    const std::vector<std::uint8_t> b(road.begin(), road.begin() + bottom);
    EXPECT_GT(shareDiffering(a, b), 0.3f) << "the road shows through the cockpit";
}

INSTANTIATE_TEST_SUITE_P(Cars, CarGallery, ::testing::ValuesIn(content::carFileNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

// The effects on one car: a hand-brake slide's marks and smoke, sparks, nitro flames, brake
// lights, and the dashboard view.
TEST(CarEffects, SkidsSparksFlamesBrakeLightsAndTheDashboard) {
    Gallery g("coupe");
    ASSERT_TRUE(g.ready() && g.carObject);

    // Brake lights: the lamp's pixels turn red when the brakes go on at speed.
    g.drive(3.0f, 1.0f);
    g.lookFrom(vec3(-1.8f, 1.2f, -5.0f), vec3(0.0f, 0.7f, -2.0f));
    g.controller->Move(0.0f, 0.0f, false);
    const auto coasting = g.shot("coupe_coasting");
    g.controller->Move(-1.0f, 0.0f, false);
    g.frames(2);
    const auto braking = g.shot("coupe_brake_lights");
    EXPECT_GT(shareDiffering(braking, coasting), 0.002f) << "the brake lights do not show";

    // Hand-brake slide: skid marks behind and smoke off the tyres.
    g.follow->setEnabled(true);
    g.drive(2.0f, 1.0f);
    g.drive(1.2f, 0.3f, 1.0f, true);
    g.lookFrom(vec3(4.0f, 2.2f, -5.0f), vec3(0.0f, 0.3f, -3.0f));
    g.shot("coupe_skid_smoke");
    // Once the smoke has gone, look down on the trail the slide left.
    auto* marks = g.world().find<Korvath::Skidmarks_Manager>();
    ASSERT_GT(marks->numMarks, 10) << "the slide left no marks";
    const vec3 mark = marks->skidmarks[static_cast<std::size_t>(marks->numMarks / 2 % marks->maxMarks)].pos;
    g.drive(2.5f, 0.0f);
    g.follow->setEnabled(false);
    g.follow->transform().setPosition(mark + vec3(2.0f, 6.0f, -2.0f));
    g.follow->transform().lookAt(mark);
    g.shot("coupe_skid_marks");

    // Sparks at the front corner, as a scrape along a barrier throws them.
    g.drive(0.5f, 0.0f);
    engine::Object* spark = g.audio->collisionSpark.get();
    spark->transform().setLocalPosition(vec3(0.85f, 0.4f, 2.0f));
    g.audio->setSparks(true, 1.0f);
    g.frames(6);
    g.lookFrom(vec3(3.0f, 1.0f, 4.0f), vec3(0.6f, 0.4f, 1.8f));
    g.shot("coupe_sparks");
    g.audio->setSparks(false, 0.0f);

    // Nitro flames from the exhausts.
    Korvath::setEmission(g.carObject->getComponent<Korvath::Nitro_Feature>()->nitroParticles, true);
    g.frames(6);
    g.lookFrom(vec3(-1.6f, 0.8f, -4.0f), vec3(0.0f, 0.4f, -2.2f));
    const auto nitro = g.shot("coupe_nitro");
    Korvath::setEmission(g.carObject->getComponent<Korvath::Nitro_Feature>()->nitroParticles, false);
    g.frames(10);
    const auto plain = g.shot("coupe_no_nitro");
    EXPECT_GT(shareDiffering(nitro, plain), 0.002f) << "no flames";

    // A backfire.
    g.lookFrom(vec3(-1.6f, 0.8f, -4.0f), vec3(0.0f, 0.4f, -2.2f));
    g.audio->Play_Flame_Sound();
    g.frames(1);
    g.shot("coupe_backfire");

    // The dashboard view through the camera switch.
    g.follow->setEnabled(true);
    auto* views = g.world().find<Korvath::CameraSwitch>();
    while (!g.follow->dashboardCameraMode)
        views->NextCamera();
    g.drive(1.0f, 0.6f, 0.4f);
    g.shot("coupe_dashboard_turning");
}

}  // namespace
