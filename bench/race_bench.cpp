// The headless race: six computer-driven cars on a shipped track with no drawing, and the load of
// that track's race scene. `race_x` is race seconds per wall second; `load_s` the scene's load.
#include "app/race_run.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::filesystem::path assetsDir() {
    const char* root = std::getenv("KORVATH_SOURCE_DIR");
    return std::filesystem::path(root ? root : KORVATH_BENCH_SOURCE_DIR) / "assets";
}

/// One whole race of the level, until every car has done its laps (or 900 race seconds).
void headlessRace(benchmark::State& state) {
    app::RaceRunOptions options;
    options.level = static_cast<int>(state.range(0));
    options.assetsDir = assetsDir();
    app::RaceReport report;
    for (auto _ : state) {
        report = app::runHeadlessRace(options);
        benchmark::DoNotOptimize(report.stateHash);
    }
    state.counters["race_s"] = report.raceSeconds;
    state.counters["race_x"] = report.wallSeconds > 0 ? report.raceSeconds / report.wallSeconds : 0.0;
    state.counters["load_s"] = report.loadSeconds;
    state.counters["rss_mb"] = report.peakRssMb;
}
BENCHMARK(headlessRace)->DenseRange(0, 7)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

/// The race scene's load alone: the track built, its colliders made and the first frame run.
void trackLoad(benchmark::State& state) {
    app::RaceRunOptions options;
    options.level = static_cast<int>(state.range(0));
    options.assetsDir = assetsDir();
    options.maxSeconds = 0.0;  // stop as soon as the race could begin
    double load = 0;
    for (auto _ : state) {
        const app::RaceReport report = app::runHeadlessRace(options);
        load = report.loadSeconds;
        state.SetIterationTime(load);
    }
    state.counters["load_s"] = load;
}
BENCHMARK(trackLoad)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
