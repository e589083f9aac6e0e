/*
 * Runs one race offscreen and measures it with two clocks: a manual one that moves the game by a
 * fixed step, and a steady one that times the real work. Settings, seed and scene registration are
 * all in place before the scene loads, because the scene reads them as it starts. One frame then
 * loads the race, and a loop steps it, times each frame, lets the observer follow the race and
 * takes the pictures that are due. The collected samples become the report at the end; a failed
 * setup or a wrong quality level throws instead of giving one.
 */
#include "render_race.h"

#include "app/game_runtime.h"
#include "content/look/quality_levels.h"
#include "content/tracks/race_scene.h"
#include "engine/core/log.h"
#include "engine/gpu/device.h"
#include "engine/host/clock.h"
#include "engine/host/engine.h"
#include "engine/host/png_capture.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_folder.h"
#include "frontend/keys/keys.h"
#include "frontend/main_utility.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace playtest {

namespace {

// Nearest-rank percentile. The vector is taken by value, so sorting leaves the caller's samples in
// frame order. The empty case must return first, as size() - 1 would wrap around.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Adding 0.5 rounds to the nearest index: with 200 values, p = 0.99 gives 197.51 and so index
    // 197, and p = 1.0 gives index 199, the largest value.
    const auto i = static_cast<std::size_t>(p * double(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

/// A run measures the level it was asked for or none: the race scene's settings applier reads
/// the saved level, and the game's table must have reached the renderer by the first frame.
void checkQuality(const engine::Renderer& renderer, int asked) {
    if (asked < 0) return;
    const int applied = renderer.quality.appliedLevel();
    if (applied != asked)
        throw std::runtime_error(
            fmt::format("quality level {} was asked for but {} is drawn", asked, applied));
}

}  // namespace

app::RaceReport runRenderedRace(const app::RaceRunOptions& race, const RenderOptions& render,
                                platform::LaunchOptions launch) {
    if (race.level < 0 || race.level >= content::kLevelCount)
        throw std::invalid_argument(
            fmt::format("unknown level {} (there are {})", race.level, content::kLevelCount));
    using Clock = std::chrono::steady_clock;
    const auto wallStart = Clock::now();
    // Starts the counts afresh, so the warnings and errors reported at the end include those from
    // opening the runtime and loading.
    engine::Log::resetCounts();

    // Declared before the runtime, and therefore destroyed after it, as are the clock and the
    // folder path the runtime was opened with.
    const engine::ScratchFolder scratch("korvath-playtest");
    if (!scratch.made()) throw std::runtime_error("cannot make a scratch folder");
    launch.dataDir = scratch.path();
    launch.width = render.width;
    launch.height = render.height;
    launch.renderGraph = render.renderGraph;

    engine::ManualClock clock;
    std::string error;
    auto runtime = app::GameRuntime::open(launch, clock, app::GameRuntime::Surface::Offscreen, error);
    if (!runtime) throw std::runtime_error(error);
    engine::World& world = runtime->world();
    // The game's table of levels: without it the renderer keeps its defaults whatever is saved.
    content::GameQuality quality(world);
    if (auto* prefs = world.service<engine::Preferences>()) {
        prefs->setInt(Korvath::Keys::CarId, race.car);
        if (render.quality >= 0) prefs->setInt(Korvath::Keys::QualityLevel, render.quality);
        // The race inherits the render resolution the garage applied.
        prefs->setInt(Korvath::Keys::ResQuality, render.resolution);
        Korvath::applySavedResolution(world.screen(), *prefs);
    }
    // The scene's settings applier reads the saved level when it starts; the loading frame draws
    // at it already.
    if (render.quality >= 0) world.quality().level = render.quality;
    // Reseeding after the runtime has opened discards whatever state the generator reached by
    // then, so loading starts from the given seed.
    world.random().reseed(race.seed);
    content::RaceSceneOptions scene;
    scene.dataDir = launch.assetsDir.string();
    content::registerRaceScene(world, race.level, scene);

    // At 50 fps each frame moves the game by 0.02 s, however long it takes to draw.
    const double dt = 1.0 / race.fps;
    const auto frame = [&] {
        clock.advance(dt);
        runtime->engine().runFrame();
        world.time().targetFrameRate = -1;  // the run keeps its own pace
    };
    const auto loadStart = Clock::now();
    app::throwIfLoadFails(world);
    world.loadScene(content::raceSceneName(race.level));
    // This frame counts towards loadSeconds and not frameMs, so the cost of loading does not
    // distort the frame percentiles.
    frame();
    checkQuality(runtime->renderer(), render.quality);
    app::RaceReport report;
    report.loadSeconds = std::chrono::duration<double>(Clock::now() - loadStart).count();

    app::RaceObserver observer(world, race.flyBy);
    std::vector<double> frameMs;
    std::vector<Shot> shots = render.shots;
    std::vector<double> drawCalls;
    // Bounds world time, which also runs before the start: with a maximum of 300 race seconds the
    // loop ends at 360 s even if the race clock has not got that far.
    const double limit = race.maxSeconds + 60.0;
    while (world.time().time < limit && observer.raceSeconds() < race.maxSeconds) {
        const auto t0 = Clock::now();
        frame();
        // Waits for the GPU before the time is read; otherwise the sample could leave out drawing
        // still in progress.
        runtime->device().finish();
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        drawCalls.push_back(runtime->renderer().drawCalls());
        const bool done = observer.frame();
        for (auto it = shots.begin(); it != shots.end();) {
            // A shot is taken on the first frame at or past its time, and never before the start,
            // so a shot at 0 waits for the race to begin. Capturing happens after the frame's time
            // is stored and does not count in it.
            if (observer.started() && observer.raceSeconds() >= it->seconds) {
                engine::captureFramebufferPng(it->file, {render.width, render.height});
                it = shots.erase(it);
            } else {
                ++it;
            }
        }
        // A finished race keeps running while shots are still due, within the limits of the loop
        // condition.
        if (done && shots.empty()) break;
    }
    // Checked again because the level could have changed during the race, and the samples would
    // then mix two levels.
    checkQuality(runtime->renderer(), render.quality);
    observer.fill(report);
    report.renderWidth = world.screen().renderWidth;
    report.renderHeight = world.screen().renderHeight;
    report.frameMsMedian = percentile(frameMs, 0.5);
    report.frameMsP99 = percentile(frameMs, 0.99);
    // Percentile 1.0 is the maximum; the draw calls are kept as doubles to share the same
    // function.
    report.drawCallsMax = int(percentile(drawCalls, 1.0));
    report.drawCallsMedian = int(percentile(drawCalls, 0.5));
    report.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    report.warnings = engine::Log::warnings();
    report.errors = engine::Log::errors();
    report.peakRssMb = app::peakRssMb();
    return report;
}

}  // namespace playtest
