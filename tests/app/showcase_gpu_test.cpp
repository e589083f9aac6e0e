// The engine's test scene drawn offscreen through the same runtime the game uses, read back as
// real pixels.
#include "app/command_line.h"
#include "app/game_runtime.h"
#include "engine/gpu/device.h"
#include "engine/host/clock.h"
#include "engine/host/engine.h"
#include "engine/host/png_capture.h"
#include "engine/render/camera.h"
#include "engine/render/feature_renderer.h"
#include "engine/render/light.h"
#include "engine/scene/world.h"
#include "showcase/showcase_scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace engine;

constexpr int kWidth = 320;
constexpr int kHeight = 180;

class Showcase {
  public:
    explicit Showcase(bool renderGraph) {
        platform::LaunchOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.renderGraph = renderGraph;
        options.dataDir = std::filesystem::temp_directory_path() / "korvath-showcase-test";
        const char* root = std::getenv("KORVATH_SOURCE_DIR");
        options.shadersDir = std::filesystem::path(root ? root : ".") / "shaders";
        std::string error;
        runtime = app::GameRuntime::open(options, clock, app::GameRuntime::Surface::Offscreen, error);
        if (!runtime) ADD_FAILURE() << error;
        World& world = runtime->world();
        world.time().targetFrameRate = 60;
        world.registerScene("Showcase",
                            {nullptr, [](Scene& s, std::shared_ptr<void>) { showcase::build(s); }});
        world.loadScene("Showcase");
        frames(2);
        // Still frames, so the two paths can be compared pixel for pixel.
        world.find<Camera>()->antiAliasing = AntiAliasing::None;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime->engine().runFrame();
    }
    std::vector<std::uint8_t> picture() {
        frames(2);
        return runtime->device().readScreenRGBA8();
    }
    /// Window pixel (origin bottom left) where a world point lands.
    ivec2 pixelOf(const vec3& world) {
        const vec3 v = runtime->world().find<Camera>()->worldToViewportPoint(world, float(kWidth) / kHeight);
        return {static_cast<int>(v.x * kWidth), static_cast<int>(v.y * kHeight)};
    }

    ManualClock clock;
    std::unique_ptr<app::GameRuntime> runtime;
};

int luma(const std::vector<std::uint8_t>& rgba, ivec2 p) {
    const std::size_t i = static_cast<std::size_t>((p.y * kWidth + p.x) * 4);
    return (rgba[i] * 3 + rgba[i + 1] * 6 + rgba[i + 2]) / 10;
}

TEST(Showcase, SunShadowsDarkenTheGroundAndThePanelDrawsOverTheScene) {
    Showcase scene(false);
    World& world = scene.runtime->world();
    Light* sun = world.activeScene().findObject("Sun")->getComponent<Light>();
    // Where the chrome sphere's shadow falls on the plinth top (y = 0.5).
    const vec3 centre(-1.8f, 1.3f, 4.0f);
    const vec3 d = sun->direction();
    const ivec2 shadowPixel = scene.pixelOf(centre + d * ((0.5f - centre.y) / d.y));

    const auto shadowed = scene.picture();
    sun->shadows = LightShadows::None;
    const auto unshadowed = scene.picture();
    EXPECT_LT(luma(shadowed, shadowPixel), luma(unshadowed, shadowPixel) - 25);

    const ivec2 inPanel(kWidth * 40 / 1280, kHeight - kHeight * 200 / 720);
    const ivec2 skyBeside(kWidth - 20, kHeight - 20);
    EXPECT_LT(luma(shadowed, inPanel), luma(shadowed, skyBeside) / 2) << "a dark panel over a light sky";
}

TEST(Showcase, ImmediatePathAndRenderGraphDrawTheSamePicture) {
    const auto graph = Showcase(true).picture();
    const auto immediate = Showcase(false).picture();
    if (const char* dir = std::getenv("KORVATH_SHOT_DIR")) {
        engine::writePng(std::string(dir) + "/immediate.png", {kWidth, kHeight}, immediate,
                         engine::RowOrder::BottomFirst);
        engine::writePng(std::string(dir) + "/graph.png", {kWidth, kHeight}, graph,
                         engine::RowOrder::BottomFirst);
    }
    ASSERT_EQ(immediate.size(), graph.size());
    double difference = 0;
    for (std::size_t i = 0; i < immediate.size(); ++i)
        difference += std::abs(int(immediate[i]) - int(graph[i]));
    EXPECT_LT(difference / immediate.size(), 1.0);
}

}  // namespace
