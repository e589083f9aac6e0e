// The level-0 drive through the game's runtime at the quality levels around the atmosphere's
// threshold, read back as real pixels. Set KORVATH_SHOT_DIR to a folder to keep the pictures.
#include "content/look/atmosphere.h"
#include "content/look/quality_levels.h"
#include "content/tracks/race_scene.h"
#include "engine/render/feature_renderer.h"
#include "frontend/keys/keys.h"
#include "rendering/clouds/volumetric_clouds_orvel.h"
#include "rendering/reflections/screen_space_reflection_orvel.h"
#include "rendering/sky/physically_based_sky_orvel.h"
#include "support/booted_game.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

struct Picture {
    double meanLuma = 0.0;
    int distinctRows = 0;  // rows whose mean differs from the one above: a flat frame has none
    std::vector<std::uint8_t> rgba;
};

Picture measure(std::vector<std::uint8_t> rgba) {
    Picture p;
    double previous = -1.0;
    for (int y = 0; y < kHeight; ++y) {
        double row = 0.0;
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>((y * kWidth + x) * 4);
            row += (rgba[i] * 3 + rgba[i + 1] * 6 + rgba[i + 2]) / 10.0;
        }
        row /= kWidth;
        p.meanLuma += row / kHeight;
        if (previous >= 0.0 && std::abs(row - previous) > 0.5) ++p.distinctRows;
        previous = row;
    }
    p.rgba = std::move(rgba);
    return p;
}

TEST(AtmosphereDrive, TheDriveDrawsAPictureAtEachLevelWithTheFeaturesOfThatLevel) {
    // Paced by the frame cap alone, at 30 frames a second.
    support::BootedGame game({.width = kWidth, .height = kHeight, .frameSeconds = 0.0, .gameContent = false});
    ASSERT_TRUE(game.ready());
    engine::World& world = game.world();
    world.time().targetFrameRate = 30;
    content::GameQuality quality(world);
    content::RaceSceneOptions driving;
    driving.dataDir = (support::sourceDir() / "assets").string();
    content::registerRaceScene(world, 0, driving);
    const content::AtmosphereFeatures set = content::AtmosphereFeatures::find(game.runtime->features());
    ASSERT_TRUE(set.installed());

    struct Case {
        int level;
        bool sky, clouds, reflections;
    };
    std::vector<Picture> pictures;
    for (const Case& c :
         {Case{1, false, false, false}, Case{2, true, true, false}, Case{3, true, true, true}}) {
        SCOPED_TRACE(c.level);
        // The race's settings applier applies the saved level as the scene starts.
        game.prefs().setInt(Korvath::Keys::QualityLevel, c.level);
        world.loadScene(content::raceSceneName(0));
        game.frames(40);
        EXPECT_EQ(set.sky->isActive(), c.sky);
        EXPECT_EQ(set.clouds->isActive(), c.clouds);
        EXPECT_EQ(set.reflections->isActive(), c.reflections);
        Picture p = measure(game.pixels());
        EXPECT_GT(p.meanLuma, 20.0) << "a black frame";
        EXPECT_LT(p.meanLuma, 250.0) << "a white frame (NaN or infinity in the picture)";
        EXPECT_GT(p.distinctRows, 20) << "a flat frame";
        game.keep("drive0_quality" + std::to_string(c.level), p.rgba);
        pictures.push_back(std::move(p));
    }
    EXPECT_GT(std::abs(pictures[1].meanLuma - pictures[0].meanLuma), 1.0)
        << "the physically based sky changed nothing on screen";
}

}  // namespace
