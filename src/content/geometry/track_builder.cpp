/*
 * Builds a whole track from its shape: the centre line is sampled first, and the later steps read
 * those samples while filling their own parts of one TrackData. The ribbon mesher turns rows of
 * points into a closed strip of quads, thinning out rows on straights when given a tolerance.
 */
#include "content/geometry/track_builder.h"

#include "content/geometry/track_spline.h"

#include <numeric>

namespace content {

std::vector<std::size_t> ribbonRowsKept(const std::vector<std::vector<vec3>>& rows,
                                        const std::vector<float>& distances, float lapLength, float tolerance,
                                        float longest) {
    const std::size_t n = rows.size();
    // Row n is row 0 again, at the lap's end.
    const auto row = [&](std::size_t i) -> const std::vector<vec3>& { return rows[i % n]; };
    // The closing row takes the lap length, as row 0's own distance would make the last span
    // negative.
    const auto at = [&](std::size_t i) { return i == n ? lapLength : distances[i]; };
    // True when the rows strictly between a and b lie on the straight from a to b.
    const auto straight = [&](std::size_t a, std::size_t b) {
        const float span = at(b) - at(a);
        if (span > longest || span <= 0.0f) return false;
        for (std::size_t k = a + 1; k < b; ++k) {
            const float t = (at(k) - at(a)) / span;
            for (std::size_t c = 0; c < row(k).size(); ++c)
                if (glm::distance(row(k)[c], glm::mix(row(a)[c], row(b)[c], t)) > tolerance) return false;
        }
        return true;
    };
    std::vector<std::size_t> kept{0};
    std::size_t a = 0;
    while (a < n) {
        std::size_t b = a + 1;
        // The neighbour a + 1 is taken untested, so the loop advances even where rows stand more
        // than `longest` apart. On a dead straight with rows 2 m apart and a 32 m limit, one row
        // in 16 is kept.
        while (b < n && straight(a, b + 1))
            ++b;
        if (b < n) kept.push_back(b);
        a = b;
    }
    return kept;
}

void addLoopRibbon(MeshBuilder& b, const std::vector<std::vector<vec3>>& rows,
                   const std::vector<float>& distances, float lapLength, float metresPerV,
                   const Colour& colour, float tolerance) {
    std::vector<std::size_t> kept(rows.size());
    if (tolerance > 0.0f)
        kept = ribbonRowsKept(rows, distances, lapLength, tolerance);
    else
        std::iota(kept.begin(), kept.end(), std::size_t(0));
    const std::size_t n = kept.size(), across = rows.front().size();
    const std::uint32_t base = b.nextIndex();
    for (std::size_t i = 0; i <= n; ++i) {
        const std::vector<vec3>& row = rows[kept[i % n]];
        // On a 1000 m lap at 4 m per v the repeated first row gets 250; its own distance would run
        // the texture backwards over the last strip.
        const float v = (i == n ? lapLength : distances[kept[i]]) / metresPerV;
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
    // Needs at least two samples, evenly spaced. Multiplying by the count includes the stretch
    // from the last sample back to the first: 500 samples 2 m apart give 1000 m. The length must
    // be set before the markers are built, because sampleAt wraps by it.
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
