#pragma once

#include <vector>

#include "content/geometry/track_data.h"
#include "content/geometry/track_shape.h"

namespace content {

/// Derives everything in TrackData from a track's data file.
TrackData buildTrack(const TrackShape& shape);
/// Loads and builds; a file that cannot be used throws AssetError.
TrackData loadTrack(const std::string& file);

/// Lateral distance from the centre line to the inner face of the barriers, metres.
inline float barrierOffset(const TrackShape& shape, const TrackSample& s) {
    return 0.5f * s.width + shape.vergeWidth;
}
inline constexpr float kKerbWidth = 1.2f;  // metres beyond the road edge

// The build steps, each filling its part of TrackData from the samples.
void buildRoadSurfaces(const TrackShape& shape, TrackData& track);  // road, kerbs, lines, verges
void buildBarriers(const TrackShape& shape, TrackData& track);
void buildTerrain(const TrackShape& shape, TrackData& track);
void buildWater(const TrackShape& shape, TrackData& track);
void buildRaceMarkers(const TrackShape& shape, TrackData& track);  // grid, checkpoints, waypoints...
void buildGantry(const TrackShape& shape, TrackData& track);
void placeScenery(const TrackShape& shape, TrackData& track);

/// Closed strip through rows of points, one row a sample, each row running from left to right
/// (or in the clockwise order of a cross-section); the first row is repeated at the end so uv
/// runs on unbroken. v is the distance along the lap divided by `metresPerV`. With a `tolerance`
/// over 0, rows that lie on the straight between their neighbours (see `ribbonRowsKept`) are left
/// out; surfaces that cars drive on keep every row, so that contacts meet the sampled shape.
/// The rows a loop ribbon keeps, in order, the first always: a row is left out while every point
/// of it, and of the rows left out before it since the last kept, lies within `tolerance`
/// metres of where the straight between the kept rows either side puts it at its distance, and
/// those kept rows are at most `longest` metres apart. Straights then take a few long quads
/// and bends keep their samples.
std::vector<std::size_t> ribbonRowsKept(const std::vector<std::vector<vec3>>& rows,
                                        const std::vector<float>& distances, float lapLength, float tolerance,
                                        float longest = 32.0f);
void addLoopRibbon(MeshBuilder& builder, const std::vector<std::vector<vec3>>& rows,
                   const std::vector<float>& distances, float lapLength, float metresPerV,
                   const Colour& colour = Colour::white(), float tolerance = 0.0f);

}  // namespace content
