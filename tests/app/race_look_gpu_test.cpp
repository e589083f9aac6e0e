// The race through the game's runtime at quality 3, from the chase camera at speed: each cloud
// preset at noon and at sunset, the wet road with its reflections on and off, and the sky in the
// lacquer of the player's roof; and the garage's floor with its reflections on and off. The preset
// and the sun are set on the scene's atmosphere volume and sun light, as a level's theme would set
// them. Set KORVATH_SHOT_DIR to a folder to keep the pictures.
#include "app/race_run.h"
#include "content/look/atmosphere.h"
#include "content/look/quality_levels.h"
#include "content/tracks/race_scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_environment.h"
#include "engine/render/shader_ids.h"
#include "engine/render/volume.h"
#include "engine/render/volume_profile.h"
#include "engine/scene/object.h"
#include "engine/ui/canvas.h"
#include "frontend/keys/keys.h"
#include "rendering/clouds/volumetric_clouds.h"
#include "rendering/reflections/screen_space_reflection.h"
#include "support/booted_game.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace {

using Presets = Korvath::VolumetricClouds::CloudPresets;
using support::Pixels;

constexpr int kWidth = 480;
constexpr int kHeight = 270;

/// One level's race, drawn every frame, with the computer driving the player's car.
class RaceView : public support::BootedGame {
  public:
    explicit RaceView(int level) : BootedGame({.width = kWidth, .height = kHeight, .gameContent = false}) {
        if (!ready()) return;
        quality_ = std::make_unique<content::GameQuality>(world());
        // The race's settings applier applies the saved level as the scene starts.
        prefs().setInt(Korvath::Keys::QualityLevel, 3);
        prefs().setInt(Korvath::Keys::Ssr, 1);  // as a first run leaves it
        content::RaceSceneOptions race;
        race.dataDir = (support::sourceDir() / "assets").string();
        content::registerRaceScene(world(), level, race);
        world().loadScene(content::raceSceneName(level));
        observer_ = std::make_unique<app::RaceObserver>(world());
        // Uncapped: the clock moves by the fixed frame time alone.
        afterFrame = [this] {
            world().time().targetFrameRate = -1;
            observer_->frame();
        };
    }

    /// Runs until the race has gone on for `seconds` (the cars are then well under way).
    void raceFor(double seconds) {
        for (int i = 0; i < 2000 && !(observer_->started() && observer_->raceSeconds() >= seconds); ++i)
            frames(1);
    }

    /// The clouds' preset, on the scene's atmosphere volume.
    void clouds(Presets preset) {
        profile().get<Korvath::VolumetricClouds>()->m_CloudPreset.overrideWith(preset);
    }
    void reflections(bool on) {
        using State = Korvath::ScreenSpaceReflection::State;
        profile().get<Korvath::ScreenSpaceReflection>()->state.overrideWith(on ? State::Enabled
                                                                               : State::Disabled);
    }
    /// The sun `elevation` degrees up, `bearing` degrees right of the player's car's heading.
    void sun(float elevation, float bearing) {
        engine::Object* car = world().findWithTag("Player");
        const engine::vec3 f = car ? car->transform().forward() : engine::vec3(0, 0, 1);
        const float heading = glm::degrees(std::atan2(f.x, f.z));
        // The light shines along its forward, away from where the sun stands.
        const engine::vec3 euler(elevation, heading + bearing + 180.0f, 0.0f);
        world().activeScene().extension<engine::RenderEnvironment>().sun->transform().setRotation(
            engine::eulerToQuat(euler));
    }

  private:
    engine::VolumeProfile& profile() { return *content::atmosphereVolume(world().activeScene())->profile; }

    std::unique_ptr<content::GameQuality> quality_;
    std::unique_ptr<app::RaceObserver> observer_;
};

struct Region {
    double luma = 0, warmth = 0;  // mean luma 0..255; mean red minus blue
    double spread = 0;            // standard deviation of luma
};

/// The picture's rows from `from` to `to` (fractions of the height from the top).
Region measure(const Pixels& px, double from, double to) {
    Region r;
    double sq = 0;
    int n = 0;
    for (int y = int(kHeight * (1.0 - to)); y < int(kHeight * (1.0 - from)); ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t i = std::size_t((y * kWidth + x) * 4);
            const double l = 0.2126 * px[i] + 0.7152 * px[i + 1] + 0.0722 * px[i + 2];
            r.luma += l;
            sq += l * l;
            r.warmth += double(px[i]) - double(px[i + 2]);
            ++n;
        }
    r.luma /= n;
    r.warmth /= n;
    r.spread = std::sqrt(std::max(sq / n - r.luma * r.luma, 0.0));
    return r;
}

/// Mean difference of green between two pictures over the rows from `fromTop` to `toTop` and the
/// columns left of `right` (fractions of the picture): a part of the road or the floor clear of the
/// car, the smoke and the interface.
double difference(const Pixels& a, const Pixels& b, double fromTop, double toTop, double right) {
    double sum = 0;
    int n = 0;
    for (int y = int(kHeight * (1.0 - toTop)); y < int(kHeight * (1.0 - fromTop)); ++y)
        for (int x = 0; x < int(kWidth * right); ++x, ++n) {
            const std::size_t i = std::size_t((y * kWidth + x) * 4 + 1);
            sum += std::abs(int(a[i]) - int(b[i]));
        }
    return sum / n;
}

TEST(RaceLook, CloudPresetsAtNoonAndSunsetFromTheChaseCamera) {
    RaceView view(1);
    ASSERT_TRUE(view.ready());
    view.raceFor(5.0);
    const char* names[] = {"sparse", "cloudy", "overcast", "stormy"};
    Region sky[4][2];
    for (int p = 0; p < 4; ++p)
        for (int sunset = 0; sunset < 2; ++sunset) {
            SCOPED_TRACE(fmt::format("{} {}", names[p], sunset ? "sunset" : "noon"));
            view.clouds(Presets(p));
            // Noon from behind and to the right; at sunset the car drives toward the low sun.
            if (sunset)
                view.sun(5.0f, 25.0f);
            else
                view.sun(62.0f, 150.0f);
            view.frames(8);  // the car drives on while the clouds' history settles
            const Pixels px = view.pixels();
            view.keep(fmt::format("race_{}_{}", names[p], sunset ? "sunset" : "noon"), px);
            const Region all = measure(px, 0.0, 1.0);
            EXPECT_GT(all.luma, 15.0) << "a black frame";
            EXPECT_LT(all.luma, 245.0) << "a white frame (NaN or infinity in the picture)";
            sky[p][sunset] = measure(px, 0.0, 0.3);
        }
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(names[p]);
        EXPECT_GT(sky[p][0].spread, 4.0) << "the noon sky has no form";
    }
    // Between the clouds the low sun colours the sky; an overcast hides it.
    for (Presets p : {Presets::Sparse, Presets::Cloudy})
        EXPECT_GT(sky[int(p)][1].warmth, sky[int(p)][0].warmth + 10.0) << names[int(p)];
    // Heavier presets hide more of the blue noon sky: it turns from blue toward grey.
    EXPECT_LT(sky[int(Presets::Sparse)][0].warmth, sky[int(Presets::Overcast)][0].warmth);
    EXPECT_LT(sky[int(Presets::Stormy)][0].luma, sky[int(Presets::Cloudy)][0].luma);
}

/// The top of the player's painted body, in pixels of the picture (bottom row first), and the
/// paint's materials.
struct Roof {
    int x = 0, y = 0;
    std::vector<engine::MaterialPtr> paints;
};

Roof roofOfThePlayersCar(engine::World& world) {
    Roof roof;
    engine::Object* car = world.findWithTag("Player");
    engine::Object* eye = world.findWithTag("MainCamera");
    if (!car || !eye) return roof;
    engine::Bounds b;
    for (auto* r : car->getComponentsInChildren<engine::MeshRenderer>()) {
        bool painted = false;
        for (const auto& m : r->materials)
            if (m && m->getFloat(engine::ShaderIds::get().clearCoat) > 0.0f) {
                painted = true;
                roof.paints.push_back(m);
            }
        if (!painted) continue;
        const engine::Bounds w = r->worldBounds();
        b = roof.paints.size() == 1 ? w : engine::Bounds{glm::min(b.min, w.min), glm::max(b.max, w.max)};
    }
    const engine::vec3 top((b.min.x + b.max.x) * 0.5f, b.max.y - 0.01f, (b.min.z + b.max.z) * 0.5f);
    const engine::Camera& camera = *eye->getComponent<engine::Camera>();
    const engine::vec4 clip =
        camera.projection(float(kWidth) / kHeight) * camera.worldToCamera() * engine::vec4(top, 1.0f);
    roof.x = int((clip.x / clip.w * 0.5f + 0.5f) * kWidth);
    roof.y = int((clip.y / clip.w * 0.5f + 0.5f) * kHeight);
    return roof;
}

/// Mean colour 0..255 of a patch 9 x 5 pixels about a point.
engine::vec3 patch(const Pixels& px, int cx, int cy) {
    engine::vec3 sum(0.0f);
    int n = 0;
    for (int y = cy - 2; y <= cy + 2; ++y)
        for (int x = cx - 4; x <= cx + 4; ++x, ++n) {
            const std::size_t i = std::size_t((y * kWidth + x) * 4);
            sum += engine::vec3(px[i], px[i + 1], px[i + 2]);
        }
    return sum / float(n);
}

// The chase camera sees the roof at a glancing angle, where the lacquer mirrors most of the sky:
// the blue sky and its clouds over the horizon, not the red of the paint beneath.
TEST(RaceLook, TheRoofMirrorsTheSkyFromTheChaseCamera) {
    RaceView view(0);
    ASSERT_TRUE(view.ready());
    view.raceFor(4.0);
    view.world().time().timeScale = 0.0f;  // held still, so that only the lacquer differs
    view.frames(4);
    const Roof roof = roofOfThePlayersCar(view.world());
    ASSERT_FALSE(roof.paints.empty());
    ASSERT_TRUE(roof.x > 8 && roof.x < kWidth - 8 && roof.y > 8 && roof.y < kHeight - 8);
    const Pixels coated = view.pixels();
    for (const auto& m : roof.paints)
        m->setFloat(engine::ShaderIds::get().clearCoat, 0.0f);
    view.frames(2);
    const Pixels bare = view.pixels();
    view.keep("paint_roof_coated", coated);
    view.keep("paint_roof_bare", bare);
    const engine::vec3 added = patch(coated, roof.x, roof.y) - patch(bare, roof.x, roof.y);
    SCOPED_TRACE(fmt::format("the lacquer adds {:.1f} {:.1f} {:.1f}", added.r, added.g, added.b));
    EXPECT_GT(added.g + added.b, 25.0f) << "little of the sky in the roof";
    EXPECT_GT(added.b, added.r + 10.0f) << "what the roof mirrors is not the blue sky";
}

TEST(RaceLook, WetRoadMirrorsTheSceneWithReflectionsOn) {
    RaceView view(4);
    ASSERT_TRUE(view.ready());
    view.raceFor(5.0);
    // Held still, so that only the reflections differ between the pictures.
    view.world().time().timeScale = 0.0f;
    view.reflections(false);
    view.frames(6);
    const Pixels off = view.pixels();
    view.frames(1);
    const Pixels offAgain = view.pixels();
    view.reflections(true);
    view.frames(6);
    const Pixels on = view.pixels();
    view.keep("race_wet_road_reflections_off", off);
    view.keep("race_wet_road_reflections_on", on);
    // The wet road beside and ahead of the car.
    auto road = [](const Pixels& a, const Pixels& b) { return difference(a, b, 0.40, 0.62, 0.75); };
    EXPECT_GT(road(on, off), 3.0 * road(offAgain, off) + 0.5);
}

TEST(RaceLook, GarageFloorMirrorsTheCarWithReflectionsOn) {
    support::BootedGame game({.width = kWidth, .height = kHeight, .firstScene = content::kGarageScene});
    ASSERT_TRUE(game.ready());
    engine::World& world = game.world();
    game.frames(4);
    world.quality().level = 3;  // over the saved level the garage applied as it opened
    game.frames(16);
    // The menus go, to show the showroom's floor and the car on the turntable.
    for (engine::Canvas* canvas : world.activeScene().findAll<engine::Canvas>())
        canvas->object().setActive(false);
    world.time().timeScale = 0.0f;  // the turntable holds still
    engine::Object* post = world.activeScene().findObject("Post Volume");
    ASSERT_NE(post, nullptr);
    auto& reflections = *post->getComponent<engine::Volume>()->profile->get<Korvath::ScreenSpaceReflection>();
    using State = Korvath::ScreenSpaceReflection::State;
    reflections.state.overrideWith(State::Disabled);
    game.frames(4);
    const Pixels off = game.pixels();
    game.frames(1);
    const Pixels offAgain = game.pixels();
    reflections.state.overrideWith(State::Enabled);
    game.frames(6);
    const Pixels on = game.pixels();
    game.keep("garage_floor_reflections_off", off);
    game.keep("garage_floor_reflections_on", on);
    auto floor = [](const Pixels& a, const Pixels& b) { return difference(a, b, 0.55, 0.9, 1.0); };
    EXPECT_GT(floor(on, off), 3.0 * floor(offAgain, off) + 0.5);
}

}  // namespace
