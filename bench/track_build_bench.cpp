/*
 * Times content::buildTrack alone, once for each level from 0 to 7, and reports the size of the
 * finished track as counters beside the time.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "content/geometry/track_builder.h"
#include "content/geometry/track_pace.h"

namespace {

std::string trackFile(int level) {
    // Without the variable the path starts at the working directory: level 3 gives
    // ./assets/tracks/level3.json.
    const char* root = std::getenv("KORVATH_SOURCE_DIR");
    return std::string(root ? root : ".") + "/assets/tracks/level" + std::to_string(level) + ".json";
}

/// Loads and builds one shipped track whole: meshes, colliders, terrain, markers and scenery.
void buildShippedTrack(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    // Loaded before the timed loop, so reading the file does not count towards the result.
    const content::TrackShape shape = content::loadTrackShape(trackFile(level));
    content::TrackData track;
    for (auto _ : state) {
        track = content::buildTrack(shape);
        benchmark::DoNotOptimize(track.samples.data());
    }
    // Summed after the loop, from the last iteration's track.
    std::size_t instances = 0;
    for (const content::InstanceList& list : track.scenery)
        instances += list.instances.size();
    state.counters["lap_m"] = track.length;
    state.counters["lap_s"] = content::estimateLapSeconds(track);
    state.counters["terrain_verts"] = static_cast<double>(track.meshes.terrain.vertexCount());
    state.counters["instances"] = static_cast<double>(instances);
}
BENCHMARK(buildShippedTrack)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

}  // namespace
