// A race at quality 3 drawn once through the immediate path and once through the render graph:
// the two paths must draw the same picture, the clouds in the sky's reflection cube included.
// Set KORVATH_SHOT_DIR to a folder to keep the two pictures.
#include "content/look/atmosphere.h"
#include "content/look/quality_levels.h"
#include "content/tracks/race_scene.h"
#include "engine/render/feature_renderer.h"
#include "frontend/keys/keys.h"
#include "race/race_manager.h"
#include "race/start_cutscene.h"
#include "rendering/clouds/volumetric_clouds_orvel.h"
#include "rendering/reflections/screen_space_reflection_orvel.h"
#include "support/booted_game.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 136;

support::Pixels raceAtQualityThree(bool renderGraph) {
    support::BootedGame game({.width = kWidth,
                              .height = kHeight,
                              .renderGraph = renderGraph,
                              .frameSeconds = 1.0 / 30.0,
                              .gameContent = false});
    if (!game.ready()) return {};
    engine::World& world = game.world();
    content::GameQuality quality(world);
    content::RaceSceneOptions options;
    options.dataDir = (support::sourceDir() / "assets").string();
    // Level 1: a cloudy noon, shiny cars close to the camera on the grid.
    content::registerRaceScene(world, 1, options);
    game.prefs().setInt(Korvath::Keys::QualityLevel, 3);
    world.loadScene(content::raceSceneName(1));
    // Past the fly-by to the chase camera behind the car on the grid.
    const bool started = game.until(
        [&] {
            auto* race = world.find<Korvath::Race_Manager>();
            if (race && race->canStart) {
                race->StartRace_Button();
                return true;
            }
            if (auto* flyBy = world.find<Korvath::Start_Cutscene>()) flyBy->Skip_Cutscene();
            return false;
        },
        120);
    EXPECT_TRUE(started) << "the race did not come to its start";
    // The screen-space reflections have no render-graph path; everything else has both.
    content::AtmosphereFeatures set = content::AtmosphereFeatures::find(game.runtime->features());
    EXPECT_TRUE(set.clouds->isActive());
    set.reflections->setActive(false);
    game.frames(20);
    support::Pixels rgba = game.pixels();
    game.keep(renderGraph ? "paths_graph" : "paths_immediate", rgba);
    return rgba;
}

TEST(RenderPaths, ARaceAtQualityThreeLooksTheSameOnBothPaths) {
    const support::Pixels immediate = raceAtQualityThree(false);
    const support::Pixels graph = raceAtQualityThree(true);
    ASSERT_EQ(immediate.size(), std::size_t(kWidth * kHeight * 4));
    ASSERT_EQ(graph.size(), immediate.size());
    int differing = 0, worst = 0;
    for (std::size_t i = 0; i < immediate.size(); i += 4) {
        int d = 0;
        for (std::size_t c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(immediate[i + c]) - int(graph[i + c])));
        worst = std::max(worst, d);
        if (d > 2) ++differing;
    }
    EXPECT_EQ(differing, 0) << "pixels that differ by more than 2 levels; the largest difference is "
                            << worst;
}

}  // namespace
