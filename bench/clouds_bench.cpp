// Cost of each cloud pass at 1280 x 720 on the GPU, each timed with the device finished.
// Run with KORVATH_SOURCE_DIR set to the source tree (for the shaders).
#include "engine/gpu/device.h"
#include "engine/host/offscreen_context.h"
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
#include "rendering/clouds/volumetric_clouds_ambient_pass.h"
#include "rendering/clouds/volumetric_clouds_pass.h"
#include "rendering/clouds/volumetric_clouds_shadows_pass.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace Korvath;
using engine::vec3;
using engine::vec4;

// Times the cloud passes one at a time by replaying command lists on textures that real frames
// have already drawn. One shared Bench builds a scene with camera, sun, ground and a cloud volume,
// then runs two whole frames, after which the benchmarks read the texture handles held by the
// feature's passes. A pass benchmark records its list once, outside the timed loop, and hands it
// to time(), which executes it and waits for the device on each iteration. BM_CloudsFrame instead
// runs the whole world frame with clouds off or on. Settings and textures carry over from one
// benchmark to the next, so a changed setting has to be put back.
struct Bench {
    // Declared first so that it is destroyed last: the device, world, renderer and features below
    // are all torn down while the context still exists.
    std::unique_ptr<engine::OffscreenContext> context = engine::OffscreenContext::create({64, 64});
    std::unique_ptr<engine::Device> device;
    engine::World world;
    std::unique_ptr<engine::Renderer> renderer;
    engine::FeatureRenderer features;
    // These three pointers own nothing. They refer to the feature held by features, the settings
    // in the volume's profile and a component in the scene, and they are filled in by the
    // constructor.
    VolumetricCloudsOrvel* clouds = nullptr;
    VolumetricClouds* settings = nullptr;
    engine::Camera* camera = nullptr;

    Bench() {
        const char* root = std::getenv("KORVATH_SOURCE_DIR");
        // Without the variable the path is relative, so shaders are then looked up from the
        // working directory.
        device = std::make_unique<engine::Device>(
            engine::ShaderSources(root ? std::filesystem::path(root) / "shaders" : "shaders"));
        engine::builtin::registerShaders();
        renderer = std::make_unique<engine::Renderer>(device.get());
        // The measured resolution comes from here and from the camera's target texture of the same
        // size, not from the 64 x 64 context.
        renderer->renderSize = renderer->windowSize = {1280, 720};
        renderer->attach(world);
        clouds = &features.addFeature<VolumetricCloudsOrvel>();
        // The material and the renderer's globals are in place before recreateFeatures runs and
        // before the renderer gets the feature as a pass source.
        clouds->material = createVolumetricCloudsMaterial();
        clouds->globals = &renderer->globals();
        features.recreateFeatures();
        renderer->addPassSource(features);
        engine::Scene& scene = world.activeScene();
        auto& env = scene.extension<engine::RenderEnvironment>();
        env.skybox = engine::Material::create(engine::Shader::find(engine::builtin::kSkyboxProcedural));
        engine::Object& cam = scene.createObject("Camera");
        camera = &cam.addComponent<engine::Camera>();
        camera->targetTexture = engine::Texture::create({.name = "out", .width = 1280, .height = 720});
        camera->farClip = 5000.0f;
        cam.transform().setPosition(vec3(0, 2, 0));
        cam.transform().setEulerAngles(vec3(-12, 0, 0));
        engine::Object& sun = scene.createObject("Sun");
        env.sun = &sun.addComponent<engine::Light>();
        sun.transform().setEulerAngles(vec3(40, 30, 0));
        engine::Object& ground = scene.createObject("Ground");
        ground.addComponent<engine::MeshFilter>().mesh = engine::Mesh::plane(4000.0f, 4);
        ground.addComponent<engine::MeshRenderer>().setMaterial(
            engine::Material::create(engine::Shader::find(engine::builtin::kLit)));
        auto profile = std::make_shared<engine::VolumeProfile>();
        settings = &profile->add<VolumetricClouds>();
        settings->state.overrideWith(true);
        settings->shadows.overrideWith(true);
        scene.createObject("Volume").addComponent<engine::Volume>().profile = profile;
        // Two frames put the passes through their work before a benchmark borrows their textures;
        // the finish then drains the queue, so set-up work does not run into the first timing.
        world.frame(1.0f / 60.0f);
        world.frame(1.0f / 60.0f);
        device->finish();
    }
    // Built on the first call, which each benchmark makes before its timed loop, so the set-up is
    // never part of a result.
    static Bench& get() {
        static Bench b;
        return b;
    }
    // Waiting inside the loop makes each iteration cover the GPU's work and not just its
    // submission. The globals are those the last rendered frame left behind.
    void time(benchmark::State& state, const engine::CommandList& list) {
        for (auto _ : state) {
            device->execute(list, renderer->globals());
            device->finish();
        }
    }
};

// Records one pass of the clouds material over the whole target. As the blit covers every pixel,
// the old contents need not be loaded, hence DontCare.
void fullScreen(engine::CommandList& l, const engine::TexturePtr& target, const engine::TexturePtr& source,
                int pass) {
    l.blit(source, engine::RenderTargetSetup::to(target, nullptr, engine::LoadAction::DontCare),
           Bench::get().clouds->material, pass);
}

// Argument 0 draws the frame without clouds and 1 with them; the difference is what clouds add to
// a whole frame.
void BM_CloudsFrame(benchmark::State& state) {
    Bench& b = Bench::get();
    b.settings->state.overrideWith(state.range(0) != 0);
    for (auto _ : state) {
        b.world.frame(1.0f / 60.0f);
        b.device->finish();
    }
    // The Bench is shared, so a run of argument 0 alone would otherwise leave clouds off for later
    // benchmarks.
    b.settings->state.overrideWith(true);
}
BENCHMARK(BM_CloudsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CloudsTrace(benchmark::State& state) {
    Bench& b = Bench::get();
    auto& p = *b.clouds->volumetricCloudsPass;
    engine::CommandList l;
    // Filled by hand with the pass's own textures, so that ExecuteTrace records the trace without
    // the rest of the frame around it.
    VolumetricCloudsOrvel::VolumetricCloudsPass::PassData d;
    d.cloudsMaterial = b.clouds->material;
    d.cloudsColor = p.cloudsColorHandle;
    d.cloudsDepth = p.cloudsDepthHandle;
    d.outputDepth = true;
    VolumetricCloudsOrvel::VolumetricCloudsPass::ExecuteTrace(d, l);
    b.time(state, l);
}
BENCHMARK(BM_CloudsTrace)->Unit(benchmark::kMillisecond);

void BM_CloudsComposite(benchmark::State& state) {
    Bench& b = Bench::get();
    engine::CommandList l;
    // Does not go through fullScreen, whose DontCare load would allow the camera image already in
    // the target to be dropped.
    l.blit(nullptr, engine::RenderTargetSetup::to(b.camera->targetTexture), b.clouds->material, 1);
    b.time(state, l);
}
BENCHMARK(BM_CloudsComposite)->Unit(benchmark::kMillisecond);

void BM_CloudsTemporal(benchmark::State& state) {
    Bench& b = Bench::get();
    auto& p = *b.clouds->volumetricCloudsPass;
    engine::CommandList l;
    // Pass 2 reads the history and writes the accumulation, then pass 3 writes that back to the
    // history. Neither reads the texture it draws to, and each replay starts from the result of
    // the last.
    fullScreen(l, p.accumulateHandle, p.historyHandle, 2);
    fullScreen(l, p.historyHandle, p.accumulateHandle, 3);
    b.time(state, l);
}
BENCHMARK(BM_CloudsTemporal)->Unit(benchmark::kMillisecond);

void BM_CloudsShadows(benchmark::State& state) {
    Bench& b = Bench::get();
    auto& s = *b.clouds->volumetricCloudsShadowsPass;
    engine::CommandList l;
    // Pass 4 draws the shadow texture, then pass 5 runs twice, out to the intermediate texture and
    // back, so the final result ends up in shadowTextureHandle again.
    fullScreen(l, s.shadowTextureHandle, nullptr, 4);
    fullScreen(l, s.intermediateShadowTextureHandle, s.shadowTextureHandle, 5);
    fullScreen(l, s.shadowTextureHandle, s.intermediateShadowTextureHandle, 5);
    b.time(state, l);
}
BENCHMARK(BM_CloudsShadows)->Unit(benchmark::kMillisecond);

void BM_CloudsAmbientProbe(benchmark::State& state) {
    Bench& b = Bench::get();
    auto& a = *b.clouds->volumetricCloudsAmbientPass;
    engine::CommandList l;
    auto sky = b.world.activeScene().extension<engine::RenderEnvironment>().skybox;
    // One full-screen sky draw for each of the cube's six faces, each with its own target set-up.
    for (int f = 0; f < 6; ++f) {
        engine::RenderTargetSetup t;
        t.colour[0] = {a.probeColorHandle, 0, f};
        t.colourCount = 1;
        l.setRenderTarget(t);
        l.drawFullScreen(sky, 0);
    }
    // Comes after the loop because the smaller levels are derived from the faces just drawn.
    l.generateMips(a.probeColorHandle);
    b.time(state, l);
}
BENCHMARK(BM_CloudsAmbientProbe)->Unit(benchmark::kMillisecond);

void BM_CloudsCubeLayer(benchmark::State& state) {
    Bench& b = Bench::get();
    engine::TextureDesc d;
    d.name = "cube";
    d.dimension = engine::TextureDimension::Cube;
    d.format = engine::TextureFormat::R11G11B10F;
    // Six faces of 128 x 128 are 98,304 pixels, about 11 percent of the 921,600 in a 1280 x 720
    // pass, so this time does not compare directly with the full-size ones.
    d.width = d.height = 128;
    auto cube = engine::Texture::create(d);
    engine::CommandList l;
    for (int f = 0; f < 6; ++f) {
        engine::RenderTargetSetup t;
        t.colour[0] = {cube, 0, f};
        t.colourCount = 1;
        l.setRenderTarget(t);
        l.drawFullScreen(b.clouds->material, 8);
    }
    b.time(state, l);
}
BENCHMARK(BM_CloudsCubeLayer)->Unit(benchmark::kMillisecond);

}  // namespace
