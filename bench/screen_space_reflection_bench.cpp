// Cost of each reflection pass at 1280x720 on a garage-like scene: a glossy floor under cars-sized
// boxes and spheres. One frame is rendered to record every pass's commands; each benchmark then
// replays one pass's list and waits for the GPU. KORVATH_SHOT_DIR, when set, receives the frame
// with reflections off and on for each algorithm.
#include "engine/gpu/device.h"
#include "engine/host/offscreen_context.h"
#include "engine/host/png_capture.h"
#include "engine/render/camera.h"
#include "engine/render/feature_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_environment.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_ids.h"
#include "engine/render/volume.h"
#include "engine/render/volume_manager.h"
#include "engine/render/volume_profile.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "rendering/reflections/reflection_shader.h"
#include "rendering/reflections/screen_space_reflection_orvel.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

using namespace engine;
using Korvath::ScreenSpaceReflection;
using Korvath::ScreenSpaceReflectionOrvel;

// Measures screen space reflections on a small garage scene, pass by pass and as whole frames, and
// can save pictures of the result. The GL context and device live once per process in Gpu, while
// each benchmark run builds its own GarageScene on them. For a single pass, recordPasses listens
// to the renderer's submissions during one frame and keeps the lists by label, and
// BM_ReflectionPass replays the one it was asked for. The whole-frame benchmark and the
// screenshots call the renderer directly. This size serves as render size, target size and PNG
// size, which have to agree.
constexpr ivec2 kSize{1280, 720};

// Holds the context and device shared by all benchmarks here. The context is declared first so
// that it outlives the device.
struct Gpu {
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Device> device;
    static Gpu& get() {
        static Gpu gpu = [] {
            Gpu g;
            g.context = OffscreenContext::create({64, 64});
            const char* root = std::getenv("KORVATH_SOURCE_DIR");
            // A machine without a usable context leaves the device null; the benchmarks test for
            // that before they build a scene.
            if (g.context)
                g.device = std::make_unique<Device>(
                    ShaderSources(root ? std::filesystem::path(root) / "shaders" : "shaders"));
            return g;
        }();
        return gpu;
    }
};

// Makes a new material on every call, so changing one body's look does not touch another's.
MaterialPtr lit(const Colour& colour, float metallic, float smoothness) {
    auto m = Material::create(Shader::find(builtin::kLit));
    m->setColour(ShaderIds::get().baseColour, colour);
    m->setFloat(ShaderIds::get().metallic, metallic);
    m->setFloat(ShaderIds::get().smoothness, smoothness);
    return m;
}

/// The garage floor with a few bodies on it, under a procedural sky.
struct GarageScene {
    World world;
    // Refers into world, which therefore has to stay declared above it.
    Scene& scene = world.activeScene();
    TexturePtr target = Texture::create({.name = "frame", .width = kSize.x, .height = kSize.y});
    std::unique_ptr<Renderer> renderer;
    FeatureRenderer features;
    ScreenSpaceReflection* settings = nullptr;

    explicit GarageScene(Device* device) {
        // Has to come before the first Shader::find, which the sky and lit materials below depend
        // on.
        builtin::registerShaders();
        renderer = std::make_unique<Renderer>(device);
        renderer->renderSize = renderer->windowSize = kSize;
        renderer->addPassSource(features);
        RenderEnvironment& env = scene.extension<RenderEnvironment>();
        env.skybox = Material::create(Shader::find(builtin::kSkyboxProcedural));
        Object& cam = scene.createObject("Camera");
        cam.transform().setPosition(vec3(-2.5f, 1.6f, -5.0f));
        cam.transform().lookAt(vec3(0.5f, 0.4f, 3.0f));
        Camera& camera = cam.addComponent<Camera>();
        camera.targetTexture = target;
        Object& light = scene.createObject("Sun");
        light.transform().setRotation(lookRotation(glm::normalize(vec3(0.4f, -0.5f, 0.8f))));
        Light& sun = light.addComponent<Light>();
        sun.intensity = 2.0f;
        sun.shadows = LightShadows::Soft;
        env.sun = &sun;

        // The floor is the glossiest surface at 0.92. The first three bodies stand on it, their
        // height being half their size: the 1.6 cube sits at 0.8, the 1.2 cube at 0.6, and the
        // sphere of radius 0.7 at 0.7.
        add(Mesh::plane(40.0f, 4), vec3(0), lit(Colour(0.12f, 0.12f, 0.13f), 0.0f, 0.92f));
        add(Mesh::cube(1.6f), vec3(-1.5f, 0.8f, 3.0f), lit(Colour(0.85f, 0.08f, 0.05f), 0.0f, 0.6f));
        add(Mesh::cube(1.2f), vec3(1.8f, 0.6f, 5.0f), lit(Colour(0.1f, 0.3f, 0.9f), 0.0f, 0.5f));
        add(Mesh::sphere(0.7f), vec3(0.4f, 0.7f, 1.5f), lit(Colour(0.95f, 0.75f, 0.1f), 1.0f, 0.8f));
        // Hangs in the air: a 1.0 cube centred at 2.0 has its underside at 1.5.
        add(Mesh::cube(1.0f), vec3(4.5f, 2.0f, 8.0f), lit(Colour(0.8f, 0.8f, 0.8f), 0.0f, 0.3f));

        VolumeManager::global().registerType<ScreenSpaceReflection>();
        Volume& volume = scene.createObject("Volume").addComponent<Volume>();
        volume.profile = std::make_shared<VolumeProfile>();
        settings = &volume.profile->add<ScreenSpaceReflection>();
        settings->state.overrideWith(ScreenSpaceReflection::State::Enabled);
        // Quality stays at Medium for every benchmark; only the algorithm and thickness mode are
        // varied, through configure.
        settings->quality.overrideWith(ScreenSpaceReflection::Quality::Medium);
        auto& ssr = features.addFeature<ScreenSpaceReflectionOrvel>();
        // The material is assigned before create is called on the feature.
        ssr.material = Korvath::createReflectionMaterial();
        ssr.create();
    }
    void add(MeshPtr mesh, const vec3& position, MaterialPtr material) {
        Object& o = scene.createObject("Body");
        o.transform().setPosition(position);
        o.addComponent<MeshFilter>().mesh = std::move(mesh);
        o.addComponent<MeshRenderer>().setMaterial(std::move(material));
    }
};

/// The lists the reflection passes submitted in one frame, by profiling label.
std::map<std::string, CommandList> recordPasses(GarageScene& s) {
    std::map<std::string, CommandList> lists;
    // Called for each list the renderer submits. A wanted list is copied into the map so that it
    // can be replayed after the frame; if a label is submitted twice, the later list replaces the
    // earlier.
    s.renderer->onSubmit = [&](const CommandList& list) {
        // A pass's list opens with its profiling scope (after the close of the one before).
        const cmd::BeginSample* begin = nullptr;
        // get_if gives null for any other kind of command, so begin ends up at the first
        // BeginSample, or null when the list has none and is skipped.
        for (const Command& c : list.commands())
            if ((begin = std::get_if<cmd::BeginSample>(&c))) break;
        if (!begin) return;
        const std::string& label = begin->label.name();
        // The labels given to BENCHMARK_CAPTURE at the end have to match one of these exactly, or
        // the run stops with "pass not recorded".
        if (label == "Render Backface Depth" || label == "Render Forward GBuffer" ||
            label == "Screen Space Reflection")
            lists[label] = list;
    };
    s.renderer->renderCameras(s.world);
    // The hook captures the local map by reference, so it has to be removed before the function
    // returns; a later frame would otherwise write to a map that no longer exists.
    s.renderer->onSubmit = nullptr;
    return lists;
}

// Draws one more frame of its own before reading the pixels back. Without the directory variable
// it returns before drawing anything.
void saveShot(GarageScene& s, const std::string& name) {
    const char* dir = std::getenv("KORVATH_SHOT_DIR");
    if (!dir) return;
    s.renderer->renderCameras(s.world);
    writePng(std::filesystem::path(dir) / (name + ".png"), kSize,
             Gpu::get().device->readPixelsRGBA8(*s.target), RowOrder::BottomFirst);
}

// The numbers are cast to the enums unchecked, so callers must pass valid values.
void configure(GarageScene& s, int algorithm, int thickness) {
    s.settings->algorithm.overrideWith(ScreenSpaceReflection::Algorithm(algorithm));
    s.settings->thicknessMode.overrideWith(ScreenSpaceReflection::ThicknessMode(thickness));
}

/// args: algorithm (0 approximation, 1 accumulation), thickness mode (0 constant, 1 back faces).
void BM_ReflectionPass(benchmark::State& state, const char* label) {
    Gpu& gpu = Gpu::get();
    if (!gpu.device) {
        state.SkipWithError("no GL ES context");
        return;
    }
    GarageScene s(gpu.device.get());
    configure(s, int(state.range(0)), int(state.range(1)));
    s.renderer->renderCameras(s.world);  // warm the targets and programs
    // A second frame is the one recorded, so the list comes from a frame whose targets and
    // programs already exist.
    std::map<std::string, CommandList> lists = recordPasses(s);
    auto it = lists.find(label);
    if (it == lists.end()) {
        state.SkipWithError("pass not recorded");
        return;
    }
    for (auto _ : state) {
        // Replays the same commands each time with the globals of the recorded frame, leaving
        // scene traversal and recording out of the timing.
        gpu.device->execute(it->second, s.renderer->globals());
        gpu.device->finish();
    }
}

void BM_FrameWithReflections(benchmark::State& state) {
    Gpu& gpu = Gpu::get();
    if (!gpu.device) {
        state.SkipWithError("no GL ES context");
        return;
    }
    GarageScene s(gpu.device.get());
    int algorithm = int(state.range(0));
    // Argument -1 switches reflections off and gives the baseline; 0 and 1 choose the algorithm.
    // The next line skips configure for -1, which is no algorithm.
    s.settings->active = algorithm >= 0;
    if (algorithm >= 0) configure(s, algorithm, 0);
    for (auto _ : state) {
        s.renderer->renderCameras(s.world);
        gpu.device->finish();
    }
}

void BM_Screenshots(benchmark::State& state) {
    Gpu& gpu = Gpu::get();
    if (!gpu.device) return;
    GarageScene s(gpu.device.get());
    for (auto _ : state) {
        s.settings->active = false;
        // Four frames here and a fifth in saveShot separate the picture from the change of
        // settings, which gives results built up over several frames time to follow.
        for (int i = 0; i < 4; ++i)
            s.renderer->renderCameras(s.world);
        saveShot(s, "garage_off");
        s.settings->active = true;
        for (int algorithm : {0, 1}) {
            // Both pictures use thickness mode 1, back faces, whereas the frame timings use mode
            // 0.
            configure(s, algorithm, 1);
            for (int i = 0; i < 4; ++i)
                s.renderer->renderCameras(s.world);
            saveShot(s, algorithm == 0 ? "garage_on_approximation" : "garage_on_accumulation");
        }
    }
}

BENCHMARK_CAPTURE(BM_ReflectionPass, ForwardGBuffer, "Render Forward GBuffer")
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);
// Asks for thickness mode 1, the one that uses back faces, as the pass being timed draws their
// depth.
BENCHMARK_CAPTURE(BM_ReflectionPass, BackFaceDepth, "Render Backface Depth")
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);
// Covers all four pairs of algorithm and thickness mode, since both can change what this pass
// costs.
BENCHMARK_CAPTURE(BM_ReflectionPass, Reflection, "Screen Space Reflection")
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithReflections)->Arg(-1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// A fixed count of one stops the library from repeating the run to gather timing, so each picture
// is written once.
BENCHMARK(BM_Screenshots)->Iterations(1);

}  // namespace
