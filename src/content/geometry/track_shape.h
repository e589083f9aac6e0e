#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/geometry/mesh_data.h"
#include "content/geometry/track_theme.h"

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
    At,             // at the listed spots, on the ground
    OnWater,        // scattered over the water basins, afloat
    Ring,           // every `spacing` metres round the terrain's edge, `offset` metres in from it
};

/// What a placed item does in the race; the scene gives each its component.
enum class SceneryBehaviour {
    Static,     // drawn and, when solid, collided with
    Breakable,  // a loose body that a car knocks over and scatters
    Spin,       // turns about its axis at `rate` revolutions a minute
    Wave,       // cloth that ripples in the wind
    Bob,        // floats, rising and rolling on the waves
    Flare,      // a glow that turns to face the player's car
    Turn,       // turns about its own axis at `rate` revolutions a minute, from where it stands
    Walk,       // a walker that goes once along the items' spots in order at `rate` metres a second
    Spent,      // a used prop, cleared away `rate` seconds after the scene starts
};

/// A spot for the At rule: ground position in metres and heading in degrees.
struct ScenerySpot {
    float x = 0, z = 0, yaw = 0;
};

struct SceneryPlacement {
    std::string templateName;
    SceneryRule rule = SceneryRule::Along;
    int side = 0;                     // -1 left, +1 right, 0 both
    float spacing = 50.0f;            // metres between items along the lap
    float offset = 3.0f;              // metres beyond the barrier (the road edge when inside)
    bool inside = false;              // on the verge between road and barrier, where cars reach
    int count = 0;                    // most items; 0 for no limit
    float density = 0.0f;             // fillers per square metre
    float from = 30.0f, to = 300.0f;  // filler band, metres from the centre line
    float minScale = 1.0f, maxScale = 1.0f;
    bool hideable = false;      // dense tree filler that the lowest settings leave out
    bool hasBehaviour = false;  // replaces the template's own behaviour for its main part
    SceneryBehaviour behaviour = SceneryBehaviour::Static;
    std::vector<ScenerySpot> spots;
};

/// A camera shot for the fly-by before the start, placed beside the lap.
struct FlyByRule {
    float distance = 0;  // along the lap from the start line, metres
    int side = 1;        // -1 left, +1 right of the road
    float out = 20;      // metres beyond the barrier
    float up = 10;       // metres above the road
    bool hasLookAt = false;
    vec3 lookAt{0};            // a landmark to frame; otherwise the road at targetDistance
    float targetDistance = 0;  // metres along the lap
    float duration = 3.5f;     // seconds
};

/// A track's data file: centre line, theme and scenery rules.
struct TrackShape {
    std::string name;
    std::string themeName;  // what the track is, in a few words
    std::string skyName;    // its sky and weather, in a few words
    TrackTheme theme;
    std::vector<TrackPoint> points;  // closed loop; the start line is at the first point
    float sampleSpacing = 2.0f;      // metres between centre-line samples
    float vergeWidth = 5.0f;         // grass between road edge and barrier, metres
    float barrierHeight = 1.1f;
    float barrierThickness = 0.8f;
    float terrainMargin = 600.0f;  // how far the terrain reaches beyond the track, metres
    std::uint64_t seed = 1;
    std::vector<SceneryPlacement> scenery;
    std::vector<FlyByRule> flyBys;  // empty for the built-in four
};

/// Reads a track's data file; a file that cannot be used throws AssetError.
TrackShape loadTrackShape(const std::string& file);

}  // namespace content
