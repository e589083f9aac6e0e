// The sky's costs: building the lookup tables at both qualities (done behind the loading panel)
// and the 64 processor-side sky evaluations of each frame's ambient probe.
#include "engine/gpu/device.h"
#include "engine/host/offscreen_context.h"
#include "engine/render/camera.h"
#include "engine/render/feature_renderer.h"
#include "engine/render/light.h"
#include "engine/render/render_environment.h"
#include "engine/render/renderer.h"
#include "engine/render/volume.h"
#include "engine/render/volume_manager.h"
#include "engine/render/volume_profile.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "rendering/sky/physically_based_sky.h"
#include "rendering/sky/physically_based_sky_orvel.h"
#include "rendering/sky/sky_pre_pass.h"
#include "rendering/sky/sky_view_lut_pass.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Times the sky's table building on the GPU and its sky evaluation on the processor. tableBuild
// makes a fresh SkyBench, a tiny scene with a camera, sun and sky volume, and redraws the tables
// on every iteration. BM_RenderSky64 needs no device: it calls RenderSky directly and reports how
// far this counter moved during its loop. The counter is raised by the replaced operator new, so
// it covers the whole process and not just the sky.
std::atomic<long> allocations{0};

}  // namespace

// Counts every allocation of the process, so a benchmark can show that its loop makes none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // Relaxed order is enough because only the total matters; no other data is published through
    // the counter.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so a request for 0 bytes
    // asks for 1.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Has to match the malloc above. A null pointer needs no test, as free ignores it.
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may call this sized form instead; it must also end in free, and the size is not
// needed.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace Korvath;

/// One camera over a physically based sky, drawn with the software rasteriser when that is all
/// the machine has.
struct SkyBench {
    // First member, so destroyed last, after the device and renderer that work on it.
    std::unique_ptr<engine::OffscreenContext> context = engine::OffscreenContext::create({16, 16});
    std::unique_ptr<engine::Device> device;
    engine::World world;
    engine::FeatureRenderer features;
    std::unique_ptr<engine::Renderer> renderer;
    std::shared_ptr<engine::VolumeProfile> profile = std::make_shared<engine::VolumeProfile>();
    engine::Camera* camera = nullptr;
    PhysicallyBasedSkyOrvel* sky = nullptr;

    SkyBench() {
        const char* root = std::getenv("KORVATH_SOURCE_DIR");
        device = std::make_unique<engine::Device>(
            engine::ShaderSources(root ? std::filesystem::path(root) / "shaders" : "shaders"));
        auto& volumes = engine::VolumeManager::global();
        // Both volume types are registered before the profile gets its settings and before the
        // first frame.
        volumes.registerType<PhysicallyBasedSky>();
        volumes.registerType<VisualEnvironment>();
        profile->add<PhysicallyBasedSky>(true);
        profile->add<VisualEnvironment>(true).skyType.value =
            int(VisualEnvironment::SkyType::PhysicallyBased);
        renderer = std::make_unique<engine::Renderer>(device.get());
        // At 16 x 16 the camera image is only 256 pixels, which keeps screen drawing small beside
        // the table work.
        renderer->renderSize = renderer->windowSize = {16, 16};
        renderer->addPassSource(features);
        engine::Scene& scene = world.activeScene();
        camera = &scene.createObject("Camera").addComponent<engine::Camera>();
        camera->postProcessing = false;
        engine::Light& sun = scene.createObject("Sun").addComponent<engine::Light>();
        sun.transform().setEulerAngles({30, 0, 0});
        scene.extension<engine::RenderEnvironment>().sun = sun;
        scene.createObject("Volume").addComponent<engine::Volume>().profile = profile;
        sky = &features.addFeature<PhysicallyBasedSkyOrvel>();
        // One finished frame here keeps first-use costs out of whatever is timed later.
        renderer->renderCamera(*camera);
        device->finish();
    }
};

void tableBuild(benchmark::State& state, PhysicallyBasedSkyOrvel::PrecomputationQualityMode quality) {
    SkyBench b;
    b.sky->m_Precomputation = quality;
    // The quality was changed after the constructor's frame, so one untimed frame absorbs the cost
    // of switching before the loop starts.
    b.renderer->renderCamera(*b.camera);
    b.device->finish();
    for (auto _ : state) {
        // Set inside the loop so that no iteration can reuse the tables drawn by the one before.
        b.sky->m_SkyViewLUTPass->m_LastPrecomputationParamHash = 0;  // forces a full redraw
        b.renderer->renderCamera(*b.camera);
        b.device->finish();
    }
}
void BM_SkyTablesLow(benchmark::State& state) {
    tableBuild(state, PhysicallyBasedSkyOrvel::PrecomputationQualityMode::Low);
}
void BM_SkyTablesHigh(benchmark::State& state) {
    tableBuild(state, PhysicallyBasedSkyOrvel::PrecomputationQualityMode::High);
}
BENCHMARK(BM_SkyTablesLow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SkyTablesHigh)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RenderSky64(benchmark::State& state) {
    PhysicallyBasedSky sky;
    engine::vec3 sun = glm::normalize(engine::vec3(0.3f, 0.5f, 0.8f));
    // Fetched before the counter is read, so any allocation made in building the sample list is
    // not charged to the loop.
    const auto& directions = PhysicallyBasedSkyOrvel::PBSkyPrePass::fibonacciSamples();
    long before = allocations.load();
    for (auto _ : state) {
        engine::vec3 total(0.0f);
        for (const engine::vec3& v : directions) {
            engine::vec3 colour, opacity;
            sky.RenderSky(sun, engine::vec3(1.0f), v, colour, opacity);
            total += colour;
        }
        // Keeps the sum alive; without a use of it the compiler could drop the evaluations being
        // timed.
        benchmark::DoNotOptimize(total);
    }
    // A total over all iterations, not an average: one allocation in each of 1000 iterations would
    // show as 1000. Allocations on other threads during the loop count too.
    state.counters["allocations"] = double(allocations.load() - before);
}
BENCHMARK(BM_RenderSky64)->Unit(benchmark::kMicrosecond);

}  // namespace
