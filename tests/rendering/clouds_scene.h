/*
 * Builds a small world with camera, sun, ground and clouds, draws it into a texture and reads the
 * result back. The constructor attaches the renderer to the world, so run only has to advance
 * world frames; pixels, luminance and shot then read the camera's target. Tests change the look
 * between runs through settings, which points into the profile that the scene's volume shares. The
 * reading methods draw nothing themselves, so a change shows only after another run.
 */
#pragma once

#include "engine/gpu/gl_test_context.h"
#include "engine/host/png_capture.h"
#include "engine/render/camera.h"
#include "engine/render/feature_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_environment.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_ids.h"
#include "engine/render/volume.h"
#include "engine/render/volume_profile.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "rendering/clouds/cloud_shaders.h"
#include "rendering/clouds/volumetric_clouds.h"
#include "rendering/clouds/volumetric_clouds_orvel.h"

#include <cstdlib>

namespace Korvath::test {

using engine::Colour;

/// A ground plane under a gradient sky with the clouds feature, rendered offscreen: the camera
/// stands 2 m above the ground looking a little above the horizon.
struct CloudsScene {
    engine::World world;
    // Both references point into world, so world has to be declared, and thus built, before them.
    engine::Scene& scene = world.activeScene();
    engine::RenderEnvironment& env = scene.extension<engine::RenderEnvironment>();
    std::unique_ptr<engine::Renderer> renderer;
    engine::FeatureRenderer features;
    VolumetricCloudsOrvel* clouds = nullptr;
    std::shared_ptr<engine::VolumeProfile> profile = std::make_shared<engine::VolumeProfile>();
    VolumetricClouds* settings = nullptr;
    engine::Camera* camera = nullptr;
    engine::Light* sun = nullptr;
    engine::MeshRenderer* ground = nullptr;
    ivec2 size;

    explicit CloudsScene(ivec2 pixels = {96, 64}, bool renderGraph = false) : size(pixels) {
        engine::builtin::registerShaders();
        renderer = std::make_unique<engine::Renderer>(engine::test::GlTestContext::get().device.get());
        renderer->renderSize = renderer->windowSize = pixels;
        renderer->attach(world);
        features.useRenderGraph = renderGraph;
        clouds = &features.addFeature<VolumetricCloudsOrvel>();
        // The feature gets its material and globals ahead of recreateFeatures, so both are there
        // when it is set up.
        clouds->material = createVolumetricCloudsMaterial();
        clouds->globals = &renderer->globals();
        features.recreateFeatures();
        renderer->addPassSource(features);

        auto sky = engine::Material::create(engine::Shader::find(engine::builtin::kSkyboxProcedural));
        sky->setColour("_SkyTint", Colour(0.10f, 0.25f, 0.60f));
        sky->setColour("_HorizonColor", Colour(0.45f, 0.60f, 0.80f));
        sky->setColour("_GroundColor", Colour(0.20f, 0.20f, 0.20f));
        env.skybox = sky;
        env.ambientProbe.clear();
        env.ambientProbe.addAmbientLight(vec3(0.25f, 0.35f, 0.55f));

        engine::Object& cam = scene.createObject("Camera");
        camera = &cam.addComponent<engine::Camera>();
        camera->targetTexture =
            engine::Texture::create({.name = "shot", .width = pixels.x, .height = pixels.y});
        camera->farClip = 5000.0f;
        camera->nearClip = 0.3f;
        camera->fieldOfView = 60.0f;
        cam.transform().setPosition(vec3(0, 2, 0));
        // Negative pitch looks up: with a 60 degree view the picture spans about 12 degrees below
        // the horizon to 48 above it, so both ground and sky are visible.
        cam.transform().setEulerAngles(vec3(-18.0f, 0, 0));

        engine::Object& light = scene.createObject("Sun");
        sun = &light.addComponent<engine::Light>();
        sun->intensity = 3.0f;
        env.sun = sun;
        // setSun writes through sun, so the pointer must be set by now.
        setSun(45.0f, 30.0f);

        engine::Object& plane = scene.createObject("Ground");
        plane.addComponent<engine::MeshFilter>().mesh = engine::Mesh::plane(4000.0f, 4);
        ground = &plane.addComponent<engine::MeshRenderer>();
        auto lit = engine::Material::create(engine::Shader::find(engine::builtin::kLit));
        lit->setColour(engine::ShaderIds::get().baseColour, Colour(0.35f, 0.45f, 0.30f));
        lit->setFloat(engine::ShaderIds::get().smoothness, 0.1f);
        ground->setMaterial(lit);

        settings = &profile->add<VolumetricClouds>();
        // Clouds start switched on; a test that wants a bare sky overrides state with false before
        // run.
        settings->state.overrideWith(true);
        engine::Object& vol = scene.createObject("Clouds Volume");
        vol.addComponent<engine::Volume>().profile = profile;
    }

    /// The sun `elevation` degrees above the horizon, from `azimuth` degrees around y.
    void setSun(float elevation, float azimuth) {
        // A directional light shines along its forward: pitch it down by the elevation.
        sun->transform().setEulerAngles(vec3(elevation, azimuth, 0));
    }

    void preset(VolumetricClouds::CloudPresets p) { settings->m_CloudPreset.overrideWith(p); }

    /// Runs `frames` frames of `dt` seconds (the last one's pixels are in the target).
    void run(int frames = 1, float dt = 1.0f / 30.0f) {
        for (int i = 0; i < frames; ++i)
            world.frame(dt);
    }

    std::vector<std::uint8_t> pixels() const {
        return engine::test::GlTestContext::get().device->readPixelsRGBA8(*target());
    }
    const engine::TexturePtr& target() const { return camera->targetTexture; }
    // The Rec. 709 weights add up to 1, so the result stays on the 0 to 255 byte scale: pure red
    // gives about 54. Each call reads the whole target back, so take pixels once when many points
    // are needed.
    float luminance(int x, int y) const {
        auto px = pixels();
        glm::ivec4 p = engine::test::pixelAt(px, size.x, x, y);
        return 0.2126f * float(p.r) + 0.7152f * float(p.g) + 0.0722f * float(p.b);
    }
    /// Writes the target as a PNG when KORVATH_SHOT_DIR names a folder (for looking at them).
    void shot(const std::string& name) const {
        // Without the variable nothing is read back or written. An empty value still counts as set
        // and puts the file in the working directory.
        const char* dir = std::getenv("KORVATH_SHOT_DIR");
        if (!dir) return;
        // GL returns the bottom row first, and the writer must be told or the picture would be
        // upside down.
        engine::writePng(std::filesystem::path(dir) / (name + ".png"), size, pixels(),
                         engine::RowOrder::BottomFirst);
    }
};

}  // namespace Korvath::test
