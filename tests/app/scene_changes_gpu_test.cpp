// Scene changes through the game's runtime at the lowest quality level that draws the sky, the
// clouds and temporal anti-aliasing, whose per-camera targets must go with the old scene: a second
// round over the race levels holds exactly the GL objects and storage the first did at each level.
// Programs are left out: shader variants compile on first use and stay, a bounded set.
#include "app/game_runtime.h"
#include "content/look/quality_levels.h"
#include "content/tracks/race_scene.h"
#include "engine/gpu/gpu_resources.h"
#include "engine/host/clock.h"
#include "engine/host/engine.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "frontend/keys/keys.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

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
    const char* root = std::getenv("KORVATH_SOURCE_DIR");
    const std::filesystem::path source = root ? root : ".";
    platform::LaunchOptions options;
    options.width = 320;
    options.height = 180;
    options.dataDir =
        std::filesystem::temp_directory_path() / fmt::format("korvath-scene-changes-{}", ::getpid());
    options.shadersDir = source / "shaders";
    engine::ManualClock clock;
    std::string error;
    auto runtime = app::GameRuntime::open(options, clock, app::GameRuntime::Surface::Offscreen, error);
    ASSERT_TRUE(runtime) << error;
    engine::World& world = runtime->world();
    content::GameQuality quality(world);
    world.service<engine::Preferences>()->setInt(Korvath::Keys::QualityLevel, 2);
    content::RaceSceneOptions scenes;
    scenes.dataDir = (source / "assets").string();
    content::registerRaceScenes(world, scenes);

    std::array<engine::GpuResourceCounts, content::kLevelCount> firstRound;
    for (int round = 0; round < 2; ++round)
        for (int level = 0; level < content::kLevelCount; ++level) {
            world.loadScene(content::raceSceneName(level));
            for (int i = 0; i < 3; ++i) {
                clock.advance(1.0 / 60.0);
                runtime->engine().runFrame();
            }
            const engine::GpuResourceCounts now = sceneResources();
            if (round == 0)
                firstRound[std::size_t(level)] = now;
            else
                EXPECT_EQ(now, firstRound[std::size_t(level)])
                    << "level " << level << " the second time: " << describe(now)
                    << "; the first time: " << describe(firstRound[std::size_t(level)]);
        }
    runtime.reset();
    std::error_code ignored;
    std::filesystem::remove_all(options.dataDir, ignored);
}

}  // namespace
