// Scene changes through the game's runtime at the lowest quality level that draws the sky, the
// clouds and temporal anti-aliasing, whose per-camera targets must go with the old scene: a second
// round over the race levels holds exactly the GL objects and storage the first did at each level.
// Programs are left out: shader variants compile on first use and stay, a bounded set.
#include "content/look/quality_levels.h"
#include "content/tracks/race_scene.h"
#include "engine/gpu/gpu_resources.h"
#include "frontend/keys/keys.h"
#include "support/booted_game.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>

namespace {

/// The live counts apart from the programs.
engine::GpuResourceCounts sceneResources() {
    engine::GpuResourceCounts g = engine::liveGpuResources();
    g.programs = 0;
    return g;
}

std::string describe(const engine::GpuResourceCounts& g) {
    return fmt::format("{} textures of {} bytes, {} buffers of {} bytes, {} vertex arrays, {} framebuffers",
                       g.textures, g.textureBytes, g.buffers, g.bufferBytes, g.vertexArrays, g.framebuffers);
}

TEST(SceneChanges, LeaveNoGpuResourcesBehind) {
    support::BootedGame game({.width = 320, .height = 180, .frameSeconds = 1.0 / 60.0, .gameContent = false});
    ASSERT_TRUE(game.ready());
    engine::World& world = game.world();
    content::GameQuality quality(world);
    game.prefs().setInt(Korvath::Keys::QualityLevel, 2);
    content::RaceSceneOptions scenes;
    scenes.dataDir = (support::sourceDir() / "assets").string();
    content::registerRaceScenes(world, scenes);

    std::array<engine::GpuResourceCounts, content::kLevelCount> firstRound;
    for (int round = 0; round < 2; ++round)
        for (int level = 0; level < content::kLevelCount; ++level) {
            world.loadScene(content::raceSceneName(level));
            game.frames(3);
            const engine::GpuResourceCounts now = sceneResources();
            if (round == 0)
                firstRound[std::size_t(level)] = now;
            else
                EXPECT_EQ(now, firstRound[std::size_t(level)])
                    << "level " << level << " the second time: " << describe(now)
                    << "; the first time: " << describe(firstRound[std::size_t(level)]);
        }
}

}  // namespace
