#include "content/geometry/track_builder.h"

#include "content/geometry/track_spline.h"

namespace content {

void addLoopRibbon(MeshBuilder& b, const std::vector<std::vector<vec3>>& rows,
                   const std::vector<float>& distances, float lapLength, float metresPerV,
                   const Colour& colour) {
    const std::size_t n = rows.size(), across = rows.front().size();
    const std::uint32_t base = b.nextIndex();
    for (std::size_t i = 0; i <= n; ++i) {
        const std::vector<vec3>& row = rows[i % n];
        const float v = (i == n ? lapLength : distances[i]) / metresPerV;
        for (std::size_t k = 0; k < across; ++k)
            b.vertex(row[k], vec3(0, 1, 0), {static_cast<float>(k) / static_cast<float>(across - 1), v},
                     colour);
    }
    auto at = [&](std::size_t i, std::size_t k) { return base + static_cast<std::uint32_t>(i * across + k); };
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k + 1 < across; ++k)
            b.quad(at(i, k), at(i + 1, k), at(i + 1, k + 1), at(i, k + 1));
}

TrackData buildTrack(const TrackShape& shape) {
    TrackData track;
    track.name = shape.name;
    track.themeName = shape.themeName;
    track.skyName = shape.skyName;
    track.theme = shape.theme;
    track.samples = sampleCentreLine(shape);
    const float step = track.samples[1].distance - track.samples[0].distance;
    track.length = step * static_cast<float>(track.samples.size());
    buildRoadSurfaces(shape, track);
    buildBarriers(shape, track);
    buildTerrain(shape, track);
    buildWater(shape, track);
    buildGantry(shape, track);
    buildRaceMarkers(shape, track);
    placeScenery(shape, track);
    for (const MeshData* m : {&track.meshes.road, &track.meshes.barriers, &track.meshes.terrain}) {
        track.bounds.add(m->bounds.min);
        track.bounds.add(m->bounds.max);
    }
    return track;
}

TrackData loadTrack(const std::string& file) {
    return buildTrack(loadTrackShape(file));
}

}  // namespace content
