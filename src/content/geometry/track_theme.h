#pragma once

#include <string>
#include <vector>

#include "content/geometry/mesh_data.h"

namespace content {

class JsonReader;

/// How far from the origin, in metres, a track's points, spots and camera targets may lie across
/// the ground. The terrain spans the track's extent plus its margin on a 12 m grid, so this bounds
/// its size (a point a thousand kilometres out would ask for billions of cells).
inline constexpr float kTrackReach = 3000.0f;
/// How far below or above the origin, in metres, a track's heights and water may lie.
inline constexpr float kTrackHeightReach = 1000.0f;

/// The limited set of colours a track is painted in, gamma-encoded as designers write them.
struct TrackPalette {
    Colour road = Colour::hex(0x3b3e44);
    Colour line = Colour::hex(0xf4f4f0);
    Colour kerb = Colour::hex(0xd8262b);       // the coloured kerb stripe
    Colour kerbOther = Colour::hex(0xf2f2f2);  // the stripe between
    Colour verge = Colour::hex(0x5f9a3c);
    Colour barrier = Colour::hex(0xe8e8e8);
    Colour terrainLow = Colour::hex(0x5a8f3a);
    Colour terrainMid = Colour::hex(0x7aa34a);
    Colour terrainHigh = Colour::hex(0x3f6b34);
    Colour terrainPeak = Colour::hex(0x3f6b34);  // above 60% of the horizon height: snow, bare rock
};

/// Sky and weather as the render side picks them: names for its presets and the numbers behind.
struct TrackEnvironment {
    std::string timeOfDay = "morning";   // morning, noon, afternoon, sunset, evening
    std::string weather = "clear";       // clear, cloudy, mist, rain, storm, snow
    float sunElevation = 35.0f;          // degrees above the horizon
    float sunAzimuth = 120.0f;           // degrees, clockwise from +z seen from above
    float cloudCover = 0.2f;             // 0 clear .. 1 overcast
    std::string precipitation = "none";  // none, rain, snow
    Colour fogColour = Colour::hex(0xbcd0e0);
    float fogDensity = 0.0008f;  // exponential fog, per metre
    float windSpeed = 4.0f;      // metres per second, for flags, turbines and particles
};

/// What the road is made of, for grip, sound and shading.
struct TrackSurface {
    std::string type = "asphalt";  // asphalt or dirt
    std::string roadTag = "Road";  // collider tag of the road surface
    std::string vergeTag = "Ground";
    bool wet = false;         // puddled and reflecting
    float smoothness = 0.3f;  // 0 matt .. 1 mirror; wet roads are high
};

/// A round hollow in the terrain that holds water, centre and radius in metres.
struct WaterBasin {
    vec2 centre{0};
    float radius = 200.0f;
    float depth = 8.0f;  // below the water level at the middle, metres
};

/// A water plane at one level over basins cut into the terrain; the terrain rises above the
/// level at the rim of every basin, so the plane's edge is always buried.
struct TrackWater {
    bool enabled = false;
    float level = 0.0f;  // metres
    Colour colour = Colour::hex(0x2d6f8f);
    vec2 scroll{0.03f, 0.015f};  // uv scroll of the wave texture, repeats per second
    std::vector<WaterBasin> basins;
};

/// The far ground that closes the view.
enum class HorizonKind {
    Hills,      // rolling hills
    Cliffs,     // terraced rock walls
    Mountains,  // ridged peaks
    Skyline,    // low ground ringed by buildings placed by a "ring" scenery rule
};

struct TrackHorizon {
    HorizonKind kind = HorizonKind::Hills;
    float height = 90.0f;  // metres above the road at the far edge
};

/// A colour laid over every scenery item drawn in one material slot (foliage, rock, wood...),
/// gamma-encoded: autumn leaves, frosted pines, dust on the rocks.
struct SceneryTint {
    std::string slot;
    Colour colour = Colour::white();
};

struct TrackTheme {
    TrackPalette palette;
    std::vector<SceneryTint> sceneryTints;
    TrackEnvironment environment;
    TrackSurface surface;
    TrackWater water;
    TrackHorizon horizon;
};

/// Reads the theme fields of a track file (palette, environment, surface, water, horizon).
TrackTheme readTrackTheme(const JsonReader& root);

}  // namespace content
