#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/geometry/mesh_data.h"

namespace content {

/// A control point of a track's centre line: position in metres (y is the road height), road
/// width in metres and banking in degrees, positive tilting the road down towards its right.
struct TrackPoint {
    vec3 position{0};
    float width = 12.0f;
    float banking = 0.0f;
};

/// How one kind of scenery is spread round a track.
enum class SceneryRule {
    Straight,       // along the longest straight, beside the start line
    Along,          // every `spacing` metres round the lap
    CornerOutside,  // every `spacing` metres round the outside of corners
    Filler,         // scattered at random between `from` and `to` metres from the road
};

struct SceneryPlacement {
    std::string templateName;
    SceneryRule rule = SceneryRule::Along;
    int side = 0;                     // -1 left, +1 right, 0 both
    float spacing = 50.0f;            // metres between items along the lap
    float offset = 3.0f;              // metres beyond the barrier
    int count = 0;                    // most items; 0 for no limit
    float density = 0.0f;             // fillers per square metre
    float from = 30.0f, to = 300.0f;  // filler band, metres from the centre line
    float minScale = 1.0f, maxScale = 1.0f;
    bool hideable = false;  // dense filler that the lowest settings leave out
};

/// A track's data file: centre line, theme and scenery rules.
struct TrackShape {
    std::string name;
    std::string theme;
    std::string sky;
    std::vector<TrackPoint> points;  // closed loop; the start line is at the first point
    float sampleSpacing = 2.0f;      // metres between centre-line samples
    float vergeWidth = 5.0f;         // grass between road edge and barrier, metres
    float barrierHeight = 1.1f;
    float barrierThickness = 0.8f;
    float terrainMargin = 600.0f;  // how far the terrain reaches beyond the track, metres
    float hillHeight = 90.0f;      // height of the hills on the horizon, metres
    std::uint64_t seed = 1;
    std::vector<SceneryPlacement> scenery;
};

/// Reads a track's data file; a file that cannot be used throws AssetError.
TrackShape loadTrackShape(const std::string& file);

}  // namespace content
