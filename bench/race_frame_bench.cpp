// A race frame of a shipped level at 1280x720, six cars, at each quality level, measured as the
// playtest does (the GPU finished every frame), and where its time goes: every profiling label's
// share with the GPU finished at each label, the draw calls and the shaders compiled once the
// race has begun (none should be).
#include "app/game_runtime.h"
#include "app/race_run.h"
#include "content/tracks/race_scene.h"
#include "engine/gpu/device.h"
#include "engine/gpu/pass_timer.h"
#include "engine/host/clock.h"
#include "engine/host/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "frontend/keys/keys.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::filesystem::path sourceDir() {
    const char* root = std::getenv("KORVATH_SOURCE_DIR");
    return root ? root : KORVATH_BENCH_SOURCE_DIR;
}

/// Arguments: level, quality.
void BM_RaceFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    platform::LaunchOptions options;
    options.width = 1280;
    options.height = 720;
    options.dataDir = std::filesystem::temp_directory_path() / "korvath-bench-race";
    options.shadersDir = sourceDir() / "shaders";
    options.assetsDir = sourceDir() / "assets";
    engine::ManualClock clock;
    std::string error;
    auto runtime = app::GameRuntime::open(options, clock, app::GameRuntime::Surface::Offscreen, error);
    if (!runtime) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::World& world = runtime->world();
    if (auto* prefs = world.service<engine::Preferences>())
        prefs->setInt(Korvath::Keys::QualityLevel, static_cast<int>(state.range(1)));
    content::RaceSceneOptions scene;
    scene.dataDir = options.assetsDir.string();
    content::registerRaceScene(world, level, scene);
    world.loadScene(content::raceSceneName(level));
    app::RaceObserver observer(world);
    const auto frame = [&] {
        clock.advance(1.0 / 60.0);
        runtime->engine().runFrame();
        world.time().targetFrameRate = -1;
        runtime->device().finish();
        observer.frame();
    };
    // Through the fly-by and the countdown, then two seconds of racing.
    while (observer.raceSeconds() < 2.0 && world.time().time < 60.0)
        frame();
    engine::DeviceStats& stats = runtime->device().stats();
    const int compilesAtStart = stats.shaderCompiles;
    for (auto _ : state)
        frame();
    state.counters["draw_calls"] = runtime->renderer().drawCalls();

    engine::PassTimer timer;
    runtime->device().setPassTimer(&timer);
    constexpr int kTimedFrames = 20;
    for (int i = 0; i < kTimedFrames; ++i)
        frame();
    runtime->device().setPassTimer(nullptr);
    for (const engine::PassTimer::Entry& e : timer.entries()) {
        state.counters["ms " + e.label.name()] = e.selfMilliseconds / kTimedFrames;
        state.counters["draws " + e.label.name()] = double(e.drawCalls) / kTimedFrames;
    }
    state.counters["compiles_in_race"] = stats.shaderCompiles - compilesAtStart;
    state.counters["peak_rss_mb"] = app::peakRssMb();
}
BENCHMARK(BM_RaceFrame)
    ->ArgsProduct({{0}, {1, 2, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(60);

}  // namespace
