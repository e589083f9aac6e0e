#include "engine/gpu/gl_test_context.h"
#include "engine/render/camera.h"
#include "engine/render/feature_renderer.h"
#include "engine/render/post_process_feature.h"
#include "engine/render/renderer.h"
#include "engine/render/volume_manager.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::GlTestContext;

// Through the real renderer: the post feature replaces the built-in tone mapping, its result is
// display-encoded exactly once, and every anti-aliasing mode and both pass paths draw a frame.
TEST(PostRenderer, DrawsTheCameraThroughThePostStackInEveryMode) {
    ASSERT_NE(GlTestContext::get().device, nullptr);
    World world;
    Renderer renderer(GlTestContext::get().device.get());
    VolumeManager volumes;
    FeatureRenderer features(&volumes);
    auto& post = features.addFeature<PostProcessFeature>();
    renderer.addPassSource(features);
    renderer.setPostProcessor(&post);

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

}  // namespace
}  // namespace engine
