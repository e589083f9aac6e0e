// The engine's own costs, on the test scene: one whole frame drawn at 1280x720 through the
// immediate path and the render graph, and the frame loop with a crowd of components and no
// drawing.
#include "app/game_runtime.h"
#include "engine/gpu/device.h"
#include "engine/host/clock.h"
#include "engine/host/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "showcase/showcase_scene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

void drawShowcase(benchmark::State& state, bool renderGraph) {
    platform::LaunchOptions options;
    options.width = 1280;
    options.height = 720;
    options.renderGraph = renderGraph;
    options.dataDir = std::filesystem::temp_directory_path() / "korvath-bench";
    const char* root = std::getenv("KORVATH_SOURCE_DIR");
    options.shadersDir = std::filesystem::path(root ? root : KORVATH_BENCH_SOURCE_DIR) / "shaders";
    engine::ManualClock clock;
    std::string error;
    auto runtime = app::GameRuntime::open(options, clock, app::GameRuntime::Surface::Offscreen, error);
    if (!runtime) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::World& world = runtime->world();
    world.registerScene("Showcase",
                        {nullptr, [](engine::Scene& s, std::shared_ptr<void>) { showcase::build(s); }});
    world.loadScene("Showcase");
    for (int i = 0; i < 5; ++i)
        runtime->engine().runFrame();  // load, compile, fill histories
    for (auto _ : state) {
        clock.advance(1.0 / 60.0);
        runtime->engine().runFrame();
        runtime->device().finish();
    }
}

void BM_ShowcaseFrameImmediate(benchmark::State& state) {
    drawShowcase(state, false);
}
void BM_ShowcaseFrameRenderGraph(benchmark::State& state) {
    drawShowcase(state, true);
}
BENCHMARK(BM_ShowcaseFrameImmediate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShowcaseFrameRenderGraph)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A component that does a little work every frame and every physics step.
class Spinner : public engine::Component {
  public:
    void update() override { transform().rotate({0.0f, 90.0f * world().time().deltaTime, 0.0f}); }
    void fixedUpdate() override { ++steps; }
    int steps = 0;
};

void BM_FrameLoopWithoutDrawing(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < state.range(0); ++i)
        world.activeScene().createObject("Spinner").addComponent<Spinner>();
    for (auto _ : state)
        world.frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameLoopWithoutDrawing)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
