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
/// runs on unbroken. v is the distance along the lap divided by `metresPerV`.
void addLoopRibbon(MeshBuilder& builder, const std::vector<std::vector<vec3>>& rows,
                   const std::vector<float>& distances, float lapLength, float metresPerV,
                   const Colour& colour = Colour::white());

}  // namespace content
