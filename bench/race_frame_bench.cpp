// A race frame of a shipped level in a 1280x720 window, six cars, at every quality level at the
// 0.7 render scale a new install saves (and level 1 at full size), measured as the playtest does
// (the GPU finished every frame), and where its time goes: every profiling label's
// milliseconds, share of the frame, draw calls and triangles with the GPU finished at each
// label, and the shaders compiled once the race has begun (none should be). Process CPU time
// counts the rasteriser's threads too, so CPU over real time is the cores kept busy. Then the
// memory held after many scene changes.
#include "app/game_runtime.h"
#include "app/race_run.h"
#include "content/look/quality_levels.h"
#include "content/tracks/race_scene.h"
#include "engine/gpu/device.h"
#include "engine/gpu/gpu_resources.h"
#include "engine/gpu/pass_timer.h"
#include "engine/host/clock.h"
#include "engine/host/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "frontend/keys/keys.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

/// Resident set of this process now, MB (Linux).
double currentRssMb() {
    std::ifstream status("/proc/self/statm");
    long pages = 0, resident = 0;
    status >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::filesystem::path sourceDir() {
    const char* root = std::getenv("KORVATH_SOURCE_DIR");
    return root ? root : KORVATH_BENCH_SOURCE_DIR;
}

std::unique_ptr<app::GameRuntime> openRuntime(engine::ManualClock& clock, std::string& error) {
    platform::LaunchOptions options;
    options.width = 1280;
    options.height = 720;
    options.dataDir = std::filesystem::temp_directory_path() / "korvath-bench-race";
    options.shadersDir = sourceDir() / "shaders";
    options.assetsDir = sourceDir() / "assets";
    auto runtime = app::GameRuntime::open(options, clock, app::GameRuntime::Surface::Offscreen, error);
    if (!runtime) return nullptr;
    content::RaceSceneOptions scene;
    scene.dataDir = options.assetsDir.string();
    content::registerRaceScenes(runtime->world(), scene);
    return runtime;
}

/// Arguments: level, quality, render scale in percent.
void BM_RaceFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    engine::ManualClock clock;
    std::string error;
    auto runtime = openRuntime(clock, error);
    if (!runtime) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::World& world = runtime->world();
    content::GameQuality quality(world);  // the game's table of levels, which the saved level picks from
    if (auto* prefs = world.service<engine::Preferences>())
        prefs->setInt(Korvath::Keys::QualityLevel, static_cast<int>(state.range(1)));
    const float scale = float(state.range(2)) / 100.0f;
    world.screen().renderWidth = static_cast<int>(float(world.screen().width) * scale);
    world.screen().renderHeight = static_cast<int>(float(world.screen().height) * scale);
    world.loadScene(content::raceSceneName(level));
    app::RaceObserver observer(world);
    const auto frame = [&] {
        clock.advance(1.0 / 60.0);
        runtime->engine().runFrame();
        world.time().targetFrameRate = -1;
        runtime->device().finish();
        observer.frame();
    };
    // Through the countdown without drawing (it changes nothing that is drawn later), then a
    // second of racing drawn, so that every target, history and shader variant exists.
    runtime->renderer().drawing = false;
    while (observer.raceSeconds() < 1.0 && world.time().time < 60.0)
        frame();
    runtime->renderer().drawing = true;
    while (observer.raceSeconds() < 2.0 && world.time().time < 60.0)
        frame();
    engine::DeviceStats& stats = runtime->device().stats();
    const int compilesAtStart = stats.shaderCompiles;
    for (auto _ : state)
        frame();
    state.counters["draw_calls"] = runtime->renderer().drawCalls();
    state.counters["quality_drawn"] = runtime->renderer().quality.appliedLevel();

    engine::PassTimer timer;
    runtime->device().setPassTimer(&timer);
    constexpr int kTimedFrames = 20;
    for (int i = 0; i < kTimedFrames; ++i)
        frame();
    runtime->device().setPassTimer(nullptr);
    double total = 0;
    for (const engine::PassTimer::Entry& e : timer.entries())
        total += e.selfMilliseconds;
    for (const engine::PassTimer::Entry& e : timer.entries()) {
        const std::string& name = e.label.name();
        state.counters["ms " + name] = e.selfMilliseconds / kTimedFrames;
        state.counters["share " + name] = total > 0 ? e.selfMilliseconds / total : 0.0;
        state.counters["draws " + name] = double(e.drawCalls) / kTimedFrames;
        state.counters["ktris " + name] = double(e.triangles) / kTimedFrames / 1000.0;
    }
    state.counters["compiles_in_race"] = stats.shaderCompiles - compilesAtStart;
    state.counters["peak_rss_mb"] = app::peakRssMb();
}
BENCHMARK(BM_RaceFrame)
    ->ArgsProduct({{0}, {0, 1, 2, 3, 4}, {70}})
    ->Args({0, 1, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(30);

/// Resident memory and the GL objects alive after every level's race scene has been loaded once
/// and after it has been loaded `range(0)` times in all, each drawn for a few frames: equal when
/// scene changes leak nothing.
void BM_SceneChanges(benchmark::State& state) {
    engine::ManualClock clock;
    std::string error;
    auto runtime = openRuntime(clock, error);
    if (!runtime) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::World& world = runtime->world();
    // The lowest level with the sky, clouds and temporal anti-aliasing, whose targets a scene
    // change must free too.
    content::GameQuality quality(world);
    if (auto* prefs = world.service<engine::Preferences>()) prefs->setInt(Korvath::Keys::QualityLevel, 2);
    const auto change = [&](int n) {
        world.loadScene(content::raceSceneName(n % content::kLevelCount));
        for (int i = 0; i < 3; ++i) {
            clock.advance(1.0 / 60.0);
            runtime->engine().runFrame();
        }
    };
    const int changes = static_cast<int>(state.range(0));
    double afterFirstRound = 0;
    engine::GpuResourceCounts gpuAfterFirstRound;
    for (auto _ : state) {
        for (int n = 0; n < changes; ++n) {
            change(n);
            if (n + 1 == content::kLevelCount) {
                afterFirstRound = currentRssMb();
                gpuAfterFirstRound = engine::liveGpuResources();
            }
        }
    }
    const auto counters = [&](const char* when, const engine::GpuResourceCounts& g) {
        const std::string suffix = std::string("_after_") + when;
        state.counters["gl_textures" + suffix] = g.textures;
        state.counters["gl_texture_mb" + suffix] = double(g.textureBytes) / (1024.0 * 1024.0);
        state.counters["gl_buffer_mb" + suffix] = double(g.bufferBytes) / (1024.0 * 1024.0);
        state.counters["gl_framebuffers" + suffix] = g.framebuffers;
    };
    counters("8", gpuAfterFirstRound);
    counters("all", engine::liveGpuResources());
    state.counters["rss_mb_after_8"] = afterFirstRound;
    state.counters["rss_mb_after_all"] = currentRssMb();
    state.counters["peak_rss_mb"] = app::peakRssMb();
}
BENCHMARK(BM_SceneChanges)->Arg(50)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
