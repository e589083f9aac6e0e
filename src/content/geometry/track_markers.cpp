#include "content/geometry/primitives.h"
#include "content/geometry/track_builder.h"
#include "content/geometry/track_spline.h"

namespace content {
namespace {

constexpr float kCheckpointSpacing = 125.0f;  // metres, target
constexpr float kWaypointSpacing = 15.0f;     // metres, target
constexpr float kWayZeroPastLine = 4.0f;      // metres
constexpr float kMetresPerSecondToMph = 2.23694f;
constexpr float kCornerGrip = 9.0f;           // lateral acceleration the speed zones allow, m/s^2
constexpr float kZoneCorner = 1.0f / 150.0f;  // corners tighter than this radius get a zone, 1/m
constexpr float kTightBend = 1.0f / 70.0f;    // a zone runs on through bends tighter than this, 1/m
constexpr float kJoinMetres = 40.0f;          // bends closer than this are one corner
constexpr float kApproachSpeed = 45.0f;       // fastest a car reaches a corner at, m/s
constexpr float kCapSlowing = 0.25f;          // speed lost a second over a cap, share of the speed
constexpr float kMaxSlowing = 140.0f;         // longest zone before a corner, metres
constexpr float kZoneSegment = 20.0f;         // length of one zone box, metres
constexpr float kZoneOverlap = 2.0f;          // so a car is always inside one box of a zone, metres
constexpr int kSpawnSlots = 6;

quat facing(const TrackSample& s) {
    return engine::lookRotation(s.forward, s.up);
}

/// The drivers aim 22 m or more ahead and so cut a corner by themselves: the line leans only
/// this share of the room towards the inside.
constexpr float kLineShare = 0.4f;

/// Lateral offset of the racing line: towards the inside of corners, by how sharp they are.
float racingLineOffset(const TrackSample& s, float smoothedCurvature) {
    const float room = std::max(0.5f * s.width - 1.8f, 0.0f);
    return kLineShare * room * std::clamp(smoothedCurvature * 250.0f, -1.0f, 1.0f);
}

void placeGrid(TrackData& track) {
    for (int i = 0; i < kSpawnSlots; ++i) {
        const int row = i / 2, column = i % 2;
        // Pole on the left, 8 m between rows, the right column staggered back by 4 m.
        const float back = 8.0f + 8.0f * static_cast<float>(row) + 4.0f * static_cast<float>(column);
        const TrackSample s = track.sampleAt(-back);
        const float lateral = (column == 0 ? -0.25f : 0.25f) * s.width;
        track.spawnSlots.push_back({s.position + s.right * lateral, facing(s)});
    }
}

void placeCheckpoints(const TrackShape& shape, TrackData& track) {
    const int count = std::max(4, static_cast<int>(std::round(track.length / kCheckpointSpacing)));
    for (int i = 0; i < count; ++i) {
        const float d = track.length * static_cast<float>(i) / static_cast<float>(count);
        const TrackSample s = track.sampleAt(d);
        track.checkpoints.push_back({i, d, {s.position, facing(s)}, 2.0f * barrierOffset(shape, s)});
    }
}

void placeWaypoints(TrackData& track, const std::vector<float>& curvature) {
    const int count = std::max(8, static_cast<int>(std::round(track.length / kWaypointSpacing)));
    const float spacing = track.length / static_cast<float>(count);
    const float step = track.length / static_cast<float>(track.samples.size());
    for (int i = 0; i < count; ++i) {
        const float d = std::fmod(kWayZeroPastLine + spacing * static_cast<float>(i), track.length);
        const TrackSample s = track.sampleAt(d);
        const std::size_t k = static_cast<std::size_t>(d / step) % curvature.size();
        track.waypoints.push_back(
            {"Way " + std::to_string(i), d, s.position + s.right * racingLineOffset(s, curvature[k])});
    }
}

/// One corner of the lap: where the road first bends harder than kZoneCorner, the first and
/// last points bending at least half as hard as its sharpest (or tighter than kTightBend), and
/// where it straightens again, as sample indices (they may pass n for the wrap).
struct Corner {
    std::size_t entry = 0, tightStart = 0, tightEnd = 0, exit = 0;
    float curvature = 0;  // sharpest, 1/metres
};

std::vector<Corner> findCorners(const std::vector<float>& curvature, float step) {
    const std::size_t n = curvature.size();
    auto sharp = [&](std::size_t i) { return std::abs(curvature[i % n]) > kZoneCorner; };
    // Start from a sample outside any corner so no corner is split in two.
    std::size_t start = 0;
    while (start < n && sharp(start))
        ++start;
    std::vector<Corner> corners;
    for (std::size_t i = start; i < start + n; ++i) {
        if (!sharp(i) || (i > start && sharp(i - 1))) continue;
        Corner c{i, i, i, i, 0.0f};
        std::size_t apex = i;
        // The parts of a complex less than kJoinMetres apart share one corner.
        for (std::size_t j = i, gentle = 0; j < i + n && gentle * step < kJoinMetres; ++j) {
            if (!sharp(j)) {
                ++gentle;
                continue;
            }
            gentle = 0;
            c.exit = j;
            if (std::abs(curvature[j % n]) > c.curvature) {
                c.curvature = std::abs(curvature[j % n]);
                apex = j;
            }
        }
        if (!corners.empty() && c.entry <= corners.back().exit) continue;
        const float tight = std::min(0.5f * c.curvature, kTightBend);
        c.tightStart = apex;
        for (std::size_t j = c.entry; j <= c.exit; ++j) {
            if (std::abs(curvature[j % n]) < tight) continue;
            c.tightStart = std::min(c.tightStart, j);
            c.tightEnd = std::max(c.tightEnd, j);
        }
        corners.push_back(c);
        i = c.exit;
    }
    if (corners.size() > 1 && corners.back().exit >= corners.front().entry + n) corners.pop_back();
    return corners;
}

/// Speed zones hold a car to the corner's speed from where it must start slowing (the cap
/// slows a car by drag, about kCapSlowing x its speed a second) through the tight part of the
/// corner, in short boxes that follow the road.
void placeSpeedZones(const TrackShape& shape, TrackData& track, const std::vector<float>& curvature) {
    const std::size_t n = track.samples.size();
    const float step = track.length / static_cast<float>(n);
    const std::vector<Corner> corners = findCorners(curvature, step);
    for (std::size_t c = 0; c < corners.size(); ++c) {
        const Corner& corner = corners[c];
        const float speed = std::min(std::sqrt(kCornerGrip / corner.curvature), kApproachSpeed);
        const float tight = static_cast<float>(corner.tightStart) * step;
        const float end = static_cast<float>(corner.tightEnd) * step;
        const float previousExit =
            static_cast<float>(corners[(c + corners.size() - 1) % corners.size()].exit) * step -
            (c == 0 ? track.length : 0.0f);
        const float slowing = std::clamp((kApproachSpeed - speed) / kCapSlowing, kZoneSegment, kMaxSlowing);
        const float from = std::max(tight - slowing, std::min(previousExit, tight - kZoneSegment));
        for (float d = from; d < end; d += kZoneSegment) {
            const float length = std::min(kZoneSegment, end - d) + kZoneOverlap;
            const TrackSample s = track.sampleAt(d + 0.5f * length);
            SpeedZone zone;
            zone.box = {s.position + s.up * 2.0f, facing(s), {barrierOffset(shape, s), 2.5f, 0.5f * length}};
            zone.speedMph = std::round(speed * kMetresPerSecondToMph);
            track.speedZones.push_back(zone);
        }
    }
}

void placeWrongWayBlockers(const TrackShape& shape, TrackData& track) {
    // A solid wall behind the grid, so a car cannot set off the wrong way from the start, and
    // a trigger just before each checkpoint that tells a car it is facing back.
    const float gridEnd = 8.0f + 8.0f * (kSpawnSlots / 2 - 1) + 4.0f;
    const TrackSample behind = track.sampleAt(-(gridEnd + 12.0f));
    track.wrongWayBlockers.push_back(
        {{behind.position + behind.up * 2.0f, facing(behind), {barrierOffset(shape, behind), 2.5f, 1.0f}},
         true});
    for (std::size_t i = 1; i < track.checkpoints.size(); ++i) {
        const TrackSample s = track.sampleAt(track.checkpoints[i].distance - 10.0f);
        track.wrongWayBlockers.push_back(
            {{s.position + s.up * 2.0f, facing(s), {barrierOffset(shape, s), 2.5f, 1.0f}}, false});
    }
}

void placeFlyBys(const TrackShape& shape, TrackData& track, const std::vector<float>& curvature) {
    // Grid from low beside the gantry, the sharpest corner from above its outside, the far
    // side of the lap from a hill, and back along the straight to the cars.
    std::size_t sharpest = 0;
    for (std::size_t i = 0; i < curvature.size(); ++i)
        if (std::abs(curvature[i]) > std::abs(curvature[sharpest])) sharpest = i;
    const TrackSample grid = track.sampleAt(-12.0f);
    const TrackSample corner = track.samples[sharpest];
    const TrackSample far = track.sampleAt(0.5f * track.length);
    const TrackSample approach = track.sampleAt(-90.0f);
    const float outside = curvature[sharpest] > 0 ? -1.0f : 1.0f;
    auto beside = [&](const TrackSample& s, float side, float out, float up) {
        return s.position + s.right * (side * (barrierOffset(shape, s) + out)) + vec3(0, up, 0);
    };
    if (!shape.flyBys.empty()) {
        // The track's own shots, framing what it is known for.
        for (const FlyByRule& rule : shape.flyBys) {
            const TrackSample s = track.sampleAt(rule.distance);
            const vec3 target = rule.hasLookAt ? rule.lookAt : track.sampleAt(rule.targetDistance).position;
            track.flyBys.push_back(
                {beside(s, static_cast<float>(rule.side), rule.out, rule.up), target, rule.duration});
        }
        return;
    }
    track.flyBys.push_back({beside(grid, 1.0f, 3.0f, 1.5f), track.startLine.position + vec3(0, 3, 0), 3.5f});
    track.flyBys.push_back({beside(corner, outside, 25.0f, 14.0f), corner.position, 3.5f});
    track.flyBys.push_back({beside(far, 1.0f, 40.0f, 22.0f), far.position, 3.0f});
    track.flyBys.push_back({approach.position + vec3(0, 4, 0), grid.position + vec3(0, 1, 0), 4.0f});
}

}  // namespace

void buildRaceMarkers(const TrackShape& shape, TrackData& track) {
    const TrackSample start = track.samples.front();
    track.startLine = {start.position, facing(start)};
    const std::vector<float> curvature = smoothedCurvature(track.samples, 20.0f);
    placeGrid(track);
    placeCheckpoints(shape, track);
    placeWaypoints(track, curvature);
    placeSpeedZones(shape, track, curvature);
    placeWrongWayBlockers(shape, track);
    placeFlyBys(shape, track, curvature);
}

void buildGantry(const TrackShape& shape, TrackData& track) {
    const TrackSample& s = track.samples.front();
    const vec3 flatRight = engine::safeNormalize(vec3(s.right.x, 0, s.right.z));
    const float span = barrierOffset(shape, s) + shape.barrierThickness + 0.8f;
    constexpr float kHeight = 6.5f;  // underside of the beam, metres
    MeshBuilder b(track.meshes.gantry);
    const quat upright = engine::lookRotation(engine::safeNormalize(vec3(s.forward.x, 0, s.forward.z)));
    for (float side : {-1.0f, 1.0f})
        addBox(b, "gantry", s.position + flatRight * (side * span) + vec3(0, 0.5f * kHeight - 0.5f, 0),
               {0.35f, 0.5f * kHeight + 0.5f, 0.35f}, upright);
    addBox(b, "gantry", s.position + vec3(0, kHeight + 0.4f, 0), {span + 0.35f, 0.4f, 0.4f}, upright);
    addBox(b, "sign", s.position + vec3(0, kHeight + 0.4f, -0.45f), {0.6f * span, 0.35f, 0.04f}, upright);
    for (int i = 0; i < 5; ++i) {
        const float x = (static_cast<float>(i) - 2.0f) * 0.7f;
        addBox(b, "lamp_start", s.position + flatRight * x + vec3(0, kHeight - 0.2f, -0.3f),
               {0.22f, 0.22f, 0.08f}, upright);
    }
}

}  // namespace content
