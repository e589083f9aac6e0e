// The engine's test scene drawn offscreen through the same runtime the game uses, read back as
// real pixels.
#include "engine/render/camera.h"
#include "engine/render/feature_renderer.h"
#include "engine/render/light.h"
#include "showcase/showcase_scene.h"
#include "support/booted_game.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

constexpr int kWidth = 320;
constexpr int kHeight = 180;

/// The test scene on the runtime, paced by the frame cap alone.
class Showcase : public support::BootedGame {
  public:
    explicit Showcase(bool renderGraph)
        : BootedGame({.width = kWidth,
                      .height = kHeight,
                      .renderGraph = renderGraph,
                      .frameSeconds = 0.0,
                      .gameContent = false}) {
        if (!ready()) return;
        world().time().targetFrameRate = 60;
        world().registerScene("Showcase",
                              {nullptr, [](Scene& s, std::shared_ptr<void>) { showcase::build(s); }});
        world().loadScene("Showcase");
        frames(2);
        // Still frames, so the two paths can be compared pixel for pixel.
        world().find<Camera>()->antiAliasing = AntiAliasing::None;
    }

    support::Pixels picture() {
        frames(2);
        return pixels();
    }
    /// Window pixel (origin bottom left) where a world point lands.
    ivec2 pixelOf(const vec3& point) {
        const vec3 v = world().find<Camera>()->worldToViewportPoint(point, float(kWidth) / kHeight);
        return {static_cast<int>(v.x * kWidth), static_cast<int>(v.y * kHeight)};
    }
};

int luma(const std::vector<std::uint8_t>& rgba, ivec2 p) {
    const std::size_t i = static_cast<std::size_t>((p.y * kWidth + p.x) * 4);
    return (rgba[i] * 3 + rgba[i + 1] * 6 + rgba[i + 2]) / 10;
}

TEST(Showcase, SunShadowsDarkenTheGroundAndThePanelDrawsOverTheScene) {
    Showcase scene(false);
    ASSERT_TRUE(scene.ready());
    World& world = scene.world();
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
    support::keepPicture("immediate", {kWidth, kHeight}, immediate);
    support::keepPicture("graph", {kWidth, kHeight}, graph);
    ASSERT_EQ(immediate.size(), graph.size());
    double difference = 0;
    for (std::size_t i = 0; i < immediate.size(); ++i)
        difference += std::abs(int(immediate[i]) - int(graph[i]));
    EXPECT_LT(difference / immediate.size(), 1.0);
}

}  // namespace
