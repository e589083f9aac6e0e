#include "engine/gpu/gl_test_context.h"
#include "engine/render/camera.h"
#include "engine/render/feature_renderer.h"
#include "engine/render/post_process_feature.h"
#include "engine/render/renderer.h"
#include "engine/render/volume_manager.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::GlTestContext;

/// A world drawn by the real renderer with the post-processing feature as its post processor.
struct PostRig {
    World world;
    Renderer renderer{GlTestContext::get().device.get()};
    VolumeManager volumes;
    FeatureRenderer features{&volumes};
    PostRig() {
        renderer.addPassSource(features);
        renderer.setPostProcessor(&features.addFeature<PostProcessFeature>());
    }
};

// Through the real renderer: the post feature replaces the built-in tone mapping, its result is
// display-encoded exactly once, and every anti-aliasing mode and both pass paths draw a frame.
TEST(PostRenderer, DrawsTheCameraThroughThePostStackInEveryMode) {
    ASSERT_NE(GlTestContext::get().device, nullptr);
    PostRig rig;
    World& world = rig.world;
    Renderer& renderer = rig.renderer;
    FeatureRenderer& features = rig.features;

    Camera& camera = world.activeScene().createObject("Camera").addComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColour;
    camera.backgroundColour = Colour(0.5f, 0.5f, 0.5f, 1.0f);  // gamma space
    TextureDesc d;
    d.name = "out";
    d.width = d.height = 32;
    camera.targetTexture = Texture::create(d);

    // The filmic curve maps linear 0.214 (gamma 0.5) to 0.177, gamma-encoded 0.458 (117 of 255).
    for (bool graph : {false, true}) {
        for (AntiAliasing aa : {AntiAliasing::None, AntiAliasing::Fxaa, AntiAliasing::Taa}) {
            features.useRenderGraph = graph;
            camera.antiAliasing = aa;
            renderer.renderCamera(camera);
            renderer.renderCamera(camera);
            auto px = GlTestContext::get().device->readPixelsRGBA8(*camera.targetTexture);
            EXPECT_NEAR(px[(16 * 32 + 16) * 4], 117, 3) << "graph " << graph << " aa " << int(aa);
        }
    }
}

// With nothing queued after post-processing and the render size equal to the output, the graded
// picture goes straight onto the camera's target at its viewport: one full-screen pass, no copy.
TEST(PostRenderer, DrawsTheGradedPictureStraightOntoTheOutputWhenNothingFollows) {
    ASSERT_NE(GlTestContext::get().device, nullptr);
    PostRig rig;
    World& world = rig.world;
    Renderer& renderer = rig.renderer;
    std::vector<std::string> labels;
    renderer.onSubmit = [&](const CommandList& list) {
        for (const Command& c : list.commands())
            if (auto* s = std::get_if<cmd::BeginSample>(&c)) labels.push_back(s->label.name());
    };

    TextureDesc d;
    d.name = "out";
    d.width = d.height = 32;
    TexturePtr out = Texture::create(d);
    const auto camera = [&](const char* name, float grey, vec4 rect, float depth) -> Camera& {
        Camera& c = world.activeScene().createObject(name).addComponent<Camera>();
        c.clearFlags = CameraClearFlags::SolidColour;
        c.backgroundColour = Colour(grey, grey, grey, 1.0f);  // gamma space
        c.targetTexture = out;
        c.viewportRect = rect;
        c.depth = depth;
        return c;
    };
    Camera& full = camera("Full", 0.0f, vec4(0, 0, 1, 1), 0.0f);
    Camera& half = camera("Right Half", 0.5f, vec4(0.5f, 0, 0.5f, 1), 1.0f);
    for (AntiAliasing aa : {AntiAliasing::None, AntiAliasing::Fxaa}) {
        full.antiAliasing = half.antiAliasing = aa;
        labels.clear();
        renderer.renderCamera(full);
        renderer.renderCamera(half);
        const long blits = std::count(labels.begin(), labels.end(), "Final Blit");
        EXPECT_EQ(blits, aa == AntiAliasing::Fxaa ? 2 : 0) << "aa " << int(aa);
        // The right half is the grey camera's (117 of 255 after the filmic curve), the left
        // the black one's.
        auto px = GlTestContext::get().device->readPixelsRGBA8(*out);
        EXPECT_NEAR(px[(16 * 32 + 24) * 4], 117, 3) << "aa " << int(aa);
        EXPECT_NEAR(px[(16 * 32 + 8) * 4], 0, 3) << "aa " << int(aa);
    }
}

}  // namespace
}  // namespace engine
