#pragma once

#include <string>
#include <vector>

#include "content/geometry/mesh_data.h"
#include "content/geometry/track_shape.h"

namespace content {

/// One sample of the centre line, every ~2 m round the lap. `right` and `up` are banked.
struct TrackSample {
    vec3 position{0};  // road surface on the centre line, metres
    vec3 forward{0, 0, 1};
    vec3 right{1, 0, 0};
    vec3 up{0, 1, 0};
    float width = 12.0f;     // road width, metres
    float banking = 0.0f;    // degrees, positive tilting down to the right
    float distance = 0.0f;   // along the lap from the start line, metres
    float curvature = 0.0f;  // 1/metres, positive turning right
};

struct Pose {
    vec3 position{0};
    quat rotation{1, 0, 0, 0};
};

/// An oriented box: a collider, trigger or zone. Rotation's +z is the direction of travel.
struct OrientedBox {
    vec3 centre{0};
    quat rotation{1, 0, 0, 0};
    vec3 halfExtents{0.5f};
};

struct Checkpoint {
    int index = 0;
    float distance = 0;  // along the lap, metres
    Pose pose;
    float width = 0;  // barrier to barrier, metres
};

struct Waypoint {
    std::string name;  // "Way 0" just past the start line, then "Way 1"...
    float distance = 0;
    vec3 position{0};  // on the racing line
};

struct SpeedZone {
    OrientedBox box;
    float speedMph = 0;  // the speed to enter the corner ahead at
};

struct WrongWayBlocker {
    OrientedBox box;
    bool solid = false;  // solid behind the grid; elsewhere a trigger that tells a car it is turned round
};

struct FlyByShot {
    vec3 position{0};
    vec3 target{0};
    float duration = 3.0f;  // seconds
};

struct Instance {
    vec3 position{0};
    quat rotation{1, 0, 0, 0};
    vec3 scale{1};
};

/// Placements of one scenery mesh, drawn instanced. A template of several parts gives one list
/// a part, the instances of each in the same order.
struct InstanceList {
    std::string templateName;                 // the template the track file placed
    std::string mesh;                         // the library mesh drawn, see buildSceneryMesh
    bool hideable = false;                    // dense tree filler left out when trees are switched off
    SceneryRule placement = SceneryRule::At;  // how the track file placed them
    SceneryBehaviour behaviour = SceneryBehaviour::Static;
    vec3 axis{0, 1, 0};  // local axis of a Spin or Turn part
    float rate = 0;      // as SceneryPart::rate
    float mass = 0;      // kilograms, for Breakable
    std::vector<Instance> instances;
};

/// Terrain heights on a regular grid, triangulated the same way as the terrain mesh.
struct Heightfield {
    vec2 origin{0};  // world x, z of the first vertex
    float cell = 10.0f;
    int columns = 0, rows = 0;   // vertices along x and z
    std::vector<float> heights;  // row-major, rows along z

    float at(int column, int row) const { return heights[static_cast<std::size_t>(row) * columns + column]; }
    /// Height of the terrain mesh surface at world (x, z), clamped to the grid.
    float height(float x, float z) const;
};

struct TrackMeshes {
    MeshData road;      // road
    MeshData kerbs;     // kerb, red and white in the vertex colours
    MeshData lines;     // line
    MeshData verges;    // verge
    MeshData barriers;  // barrier
    MeshData terrain;   // terrain
    MeshData gantry;    // gantry, sign, lamp_start
    MeshData water;     // water; empty on a dry track. uv scrolls by theme.water.scroll
};

/// Everything derived from a track's data file, ready for the scene to place.
struct TrackData {
    std::string name, themeName, skyName;
    TrackTheme theme;  // palette, sky and weather, surface, water and horizon
    float length = 0;  // metres round the lap
    std::vector<TrackSample> samples;
    TrackMeshes meshes;
    std::vector<OrientedBox> barrierColliders;
    Heightfield heightfield;
    Pose startLine;
    std::vector<Pose> spawnSlots;  // six, two columns behind the line, pole first
    std::vector<Checkpoint> checkpoints;
    std::vector<Waypoint> waypoints;
    std::vector<SpeedZone> speedZones;
    std::vector<WrongWayBlocker> wrongWayBlockers;
    std::vector<FlyByShot> flyBys;
    std::vector<InstanceList> scenery;
    Bounds bounds;

    /// Centre-line sample interpolated at a distance along the lap (wrapped).
    TrackSample sampleAt(float distance) const;
    /// Index of the sample nearest to a point, and the point's signed offset to its right.
    std::size_t nearestSample(const vec3& point, float* lateral = nullptr) const;
};

}  // namespace content
