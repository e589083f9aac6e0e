/*
 * Tests the track builder on the shipped level files, after one test of ribbon row thinning on
 * made-up rows. Each level's shape is read from JSON and built into a TrackData once, then cached
 * and shared, so tests must treat it as read-only. The EveryTrack fixture hands a level to each
 * parameterised test, which measures the built road, terrain, barriers, zones, scenery and cameras
 * against geometric limits. Most of these work by finding the road sample nearest to a point and
 * comparing sideways offsets or heights with it. The last tests look across the whole set for
 * coverage and variety.
 */
#include "content/geometry/track_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "content/geometry/scenery_library.h"
#include "content/geometry/track_pace.h"
#include "content/geometry/track_spline.h"
#include "content/mesh_checks.h"
#include "content/tracks/minimap.h"
#include "content/tracks/track_scene.h"

namespace content {
namespace {

// Level files are numbered from 0 to one below this. Both the parameterised suite and the
// AllTracks tests count with it, so a new level goes untested until it is raised.
constexpr int kLevels = 8;

// Straights drop rows, bends keep them, and what is dropped stays within the tolerance.
TEST(RibbonRows, StraightsDropRowsWithinTheToleranceAndBendsKeepThem) {
    struct Case {
        const char* name;
        float bendRadius;  // 0: straight
        std::size_t expectKept;
    };
    // Rows 2 m apart over 120 m: a straight keeps one row every 32 m and its last row, since the
    // loop's wrap leads back to row 0 (the fixture is no closed loop); a 50 m bend strays 4 cm
    // over a two-row span, so it keeps every row.
    for (const Case& c : {Case{"straight", 0.0f, 5}, Case{"bend", 50.0f, 60}}) {
        // Worked through for the straight: rows lie at 0, 2, ... 118 m, so those kept are at 0,
        // 32, 64, 96 and 118 m, which makes five.
        std::vector<std::vector<vec3>> rows;
        std::vector<float> distances;
        for (int i = 0; i < 60; ++i) {
            const float d = 2.0f * static_cast<float>(i);
            vec3 centre(0, 0, d), right(1, 0, 0);
            if (c.bendRadius > 0) {
                const float a = d / c.bendRadius;
                // An arc that starts at the origin heading along +z and curves towards +x. The
                // right vector points at the circle's centre, so the right edge is on the inside
                // of the bend.
                centre = vec3(c.bendRadius * (1.0f - std::cos(a)), 0, c.bendRadius * std::sin(a));
                right = vec3(std::cos(a), 0, -std::sin(a));
            }
            // The right edge is lifted half a metre, so the three points of a row are not in one
            // line and each has to meet the tolerance by itself.
            rows.push_back({centre - right * 4.0f, centre, centre + right * 4.0f + vec3(0, 0.5f, 0)});
            distances.push_back(d);
        }
        const float lap = 120.0f, tolerance = 0.01f, longest = 32.0f;
        const std::vector<std::size_t> kept = ribbonRowsKept(rows, distances, lap, tolerance, longest);
        ASSERT_FALSE(kept.empty()) << c.name;
        EXPECT_EQ(kept.front(), 0u) << c.name;
        EXPECT_EQ(kept.size(), c.expectKept) << c.name;
        for (std::size_t k = 0; k < kept.size(); ++k) {
            // For the last kept row, b is one past the end and means the wrap to row 0, whose
            // distance is then the full lap: from 118 m to 120 m here.
            const std::size_t a = kept[k], b = k + 1 < kept.size() ? kept[k + 1] : rows.size();
            ASSERT_LT(a, b) << c.name;
            const float da = distances[a], db = b < rows.size() ? distances[b] : lap;
            EXPECT_LE(db - da, longest) << c.name;
            // Straights stop short of the wrap, which goes back to row 0 at the lap's end; a
            // dropped row is measured against the kept rows either side.
            if (b == rows.size()) continue;
            for (std::size_t i = a + 1; i < b; ++i)
                for (std::size_t p = 0; p < rows[i].size(); ++p) {
                    // The blend goes by distance and not by row index, so it would also hold for
                    // uneven spacing. Row 4 between kept rows 0 and 16 gives 8 / 32 = 0.25.
                    const float t = (distances[i] - da) / (db - da);
                    EXPECT_LE(glm::distance(rows[i][p], glm::mix(rows[a][p], rows[b][p], t)), tolerance)
                        << c.name << " row " << i;
                }
        }
    }
}

// The source shape is kept beside the result because several tests compare the built track with
// the data it came from.
struct Built {
    TrackShape shape;
    TrackData track;
};

/// Each shipped track, loaded and built once for the whole program.
const Built& level(int index) {
    // Nothing is ever erased from the cache, so the references handed out, and the pointers the
    // fixture keeps, hold for the rest of the program.
    static std::map<int, std::unique_ptr<Built>> cache;
    auto& slot = cache[index];
    if (!slot) {
        slot = std::make_unique<Built>();
        slot->shape = loadTrackShape(testing::assetPath("tracks/level" + std::to_string(index) + ".json"));
        slot->track = buildTrack(slot->shape);
    }
    return *slot;
}

class EveryTrack : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        built_ = &level(GetParam());
        shape_ = &built_->shape;
        track_ = &built_->track;
    }
    // Signed metres ahead of the start line, negative behind it. It is measured straight along the
    // first sample's heading and not round the lap, so it only means something close to the line.
    float along(const vec3& p) const {
        return glm::dot(p - track_->startLine.position, track_->samples.front().forward);
    }
    // Sideways offset from the nearest sample, negative on the left. The optional out pointer
    // refers into the cached track's own samples, so the caller must not free it.
    float lateralOf(const vec3& p, const TrackSample** nearest = nullptr) const {
        float lateral = 0;
        const std::size_t i = track_->nearestSample(p, &lateral);
        if (nearest) *nearest = &track_->samples[i];
        return lateral;
    }
    /// True when the straight line from a to b stays above the terrain.
    bool clearSight(const vec3& a, const vec3& b) const {
        // Checks 49 points between the ends, 2 m apart on a 100 m line. The ends themselves are
        // left out, and the line may dip up to half a metre below the ground before it counts as
        // blocked.
        for (int i = 1; i < 50; ++i) {
            const vec3 p = glm::mix(a, b, static_cast<float>(i) / 50.0f);
            if (p.y < track_->heightfield.height(p.x, p.z) - 0.5f) return false;
        }
        return true;
    }
    const Built* built_ = nullptr;
    const TrackShape* shape_ = nullptr;
    const TrackData* track_ = nullptr;
};

TEST_P(EveryTrack, LapClosesSmoothlyAndTakesAMinuteOrLess) {
    const TrackData& t = *track_;
    const std::size_t n = t.samples.size();
    // Divided by n and not n - 1, because the stretch from the last sample back to the first is a
    // step too.
    const float step = t.length / static_cast<float>(n);
    EXPECT_NEAR(step, shape_->sampleSpacing, 0.1f);
    for (std::size_t i = 0; i < n; ++i) {
        const TrackSample& a = t.samples[i];
        const TrackSample& b = t.samples[(i + 1) % n];  // includes last to first
        ASSERT_NEAR(glm::length(b.position - a.position), step, 0.1f * step) << "sample " << i;
        // No kink: hairpins are the tightest bends, 20 m radius at the least.
        ASSERT_GT(glm::dot(a.forward, b.forward), std::cos(step / 20.0f)) << "sample " << i;
        ASSERT_NEAR(b.width, a.width, 0.1f) << "sample " << i;
        ASSERT_LT(std::abs(b.position.y - a.position.y) / step, 0.12f) << "too steep at sample " << i;
    }
    // A car at 100-180 km/h lapping in 35-70 s.
    const float seconds = estimateLapSeconds(t);
    EXPECT_GT(seconds, 35.0f) << t.length << " m";
    EXPECT_LT(seconds, 70.0f) << t.length << " m";
    // 100 km/h is about 27.8 m/s. With the 35 s floor above, this also means a lap is longer than
    // about 970 m.
    EXPECT_GT(t.length / seconds, 100.0f / 3.6f);
}

TEST_P(EveryTrack, RoadWidthAndBankingMatchTheData) {
    const TrackData& t = *track_;
    for (const TrackPoint& p : shape_->points) {
        // A control point need not coincide with a sample, so width and banking are compared with
        // the nearest one and given some slack.
        const TrackSample& s = t.samples[t.nearestSample(p.position)];
        EXPECT_NEAR(s.width, p.width, 0.3f);
        EXPECT_NEAR(s.banking, p.banking, 1.5f);
    }
    // The road mesh is rows of seven vertices across, one row per sample (and a repeat).
    const MeshData& road = t.meshes.road;
    ASSERT_EQ(road.vertexCount(), (t.samples.size() + 1) * 7);
    for (std::size_t i = 0; i < t.samples.size(); ++i) {
        // Vertices i * 7 and i * 7 + 6 are the two edges of a row, so row 10 runs from vertex 70
        // to 76. The length is taken in 3D, so banking does not make the road look narrower.
        const float across = glm::length(road.positions[i * 7 + 6] - road.positions[i * 7]);
        ASSERT_NEAR(across, t.samples[i].width, 0.01f) << "sample " << i;
    }
    // A y of 0.9 allows a tilt of about 26 degrees, and a normal that points down fails as well.
    for (const vec3& n : road.normals)
        ASSERT_GT(n.y, 0.9f);
    EXPECT_EQ(road.colours.front(), shape_->theme.palette.road);
}

TEST_P(EveryTrack, BankedBendsLeanIntoTheBend) {
    // A road tilted down towards the outside of its bend throws the cars off it. Banking and
    // curvature are both positive to the right, so in a bend that matters they share a sign.
    const TrackData& t = *track_;
    const std::vector<float> curvature = smoothedCurvature(t.samples, 20.0f);
    for (std::size_t i = 0; i < t.samples.size(); ++i) {
        const float bank = t.samples[i].banking;
        // Nearly flat or nearly straight samples are skipped, since a sign means little close to
        // zero. What remains has a radius of 120 m or less, so the division in the failure message
        // cannot be by zero.
        if (std::abs(bank) < 2.0f || std::abs(curvature[i]) < 1.0f / 120.0f) continue;
        ASSERT_GT(bank * curvature[i], 0.0f)
            << "sample " << i << ": " << bank << " degrees, radius " << 1.0f / curvature[i] << " m";
    }
}

TEST_P(EveryTrack, TheRoadNeverComesNearItself) {
    // Barriers, terrain and scenery all assume each point belongs to one stretch of road.
    const TrackData& t = *track_;
    const std::size_t n = t.samples.size();
    for (std::size_t i = 0; i < n; i += 3) {
        for (std::size_t j = i + 3; j < n; j += 3) {
            // Separation along the lap, taken the shorter way round. On a 1000 m lap, samples at
            // 50 m and 950 m are 100 m apart, not 900 m.
            const float apart = std::min(t.samples[j].distance - t.samples[i].distance,
                                         t.length - (t.samples[j].distance - t.samples[i].distance));
            // Stretches this close along the lap are near each other by nature, as in a hairpin,
            // so they are not compared.
            if (apart < 150.0f) continue;
            const vec3 d = t.samples[j].position - t.samples[i].position;
            // Room for both barriers, from each centre line outwards, plus 10 m between them.
            // Offsets of 10 m and a thickness of 0.5 m would ask for 31 m.
            const float clearance = barrierOffset(*shape_, t.samples[i]) +
                                    barrierOffset(*shape_, t.samples[j]) + 2.0f * shape_->barrierThickness +
                                    10.0f;
            // Only the horizontal distance counts, so a road that crossed over itself on a bridge
            // would fail too.
            ASSERT_GT(glm::length(vec2(d.x, d.z)), clearance)
                << "at " << t.samples[i].distance << " and " << t.samples[j].distance;
        }
    }
}

TEST_P(EveryTrack, CheckpointsRunInOrderRoundTheLap) {
    const auto& cps = track_->checkpoints;
    ASSERT_GE(cps.size(), 8u);
    EXPECT_EQ(cps.front().distance, 0.0f);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        EXPECT_EQ(cps[i].index, static_cast<int>(i));
        // The last gap runs to the end of the lap, which is where the first checkpoint lies at
        // distance 0.
        const float next = i + 1 < cps.size() ? cps[i + 1].distance : track_->length;
        EXPECT_GE(next - cps[i].distance, 100.0f);
        EXPECT_LE(next - cps[i].distance, 150.0f);
        const TrackSample& s = track_->samples[track_->nearestSample(cps[i].pose.position)];
        EXPECT_NEAR(s.distance, cps[i].distance, 2.5f);
        // The gate is wider than the road, so a car at the very edge still passes through it.
        EXPECT_GT(cps[i].width, s.width);
    }
}

TEST_P(EveryTrack, WaypointsStartJustPastTheLineAndStayOnTheRoad) {
    const auto& ways = track_->waypoints;
    ASSERT_GT(ways.size(), 50u);
    EXPECT_EQ(ways.front().name, "Way 0");
    EXPECT_GT(along(ways.front().position), 0.5f);
    EXPECT_LT(along(ways.front().position), 10.0f);
    for (std::size_t i = 0; i < ways.size(); ++i) {
        EXPECT_EQ(ways[i].name, "Way " + std::to_string(i));
        // The index wraps, so the gap from the last waypoint back to the first must meet the same
        // limits.
        const vec3 next = ways[(i + 1) % ways.size()].position;
        const float gap = glm::length(next - ways[i].position);
        EXPECT_GE(gap, 10.0f) << ways[i].name;
        EXPECT_LE(gap, 20.0f) << ways[i].name;
        const TrackSample* s = nullptr;
        const float lateral = lateralOf(ways[i].position, &s);
        // Keeps a waypoint at least a metre inside the edge: on a 12 m road it may lie up to 5 m
        // from the centre.
        EXPECT_LT(std::abs(lateral), 0.5f * s->width - 1.0f) << ways[i].name;
    }
}

TEST_P(EveryTrack, SixSpawnSlotsInTwoColumnsBehindTheLine) {
    const auto& slots = track_->spawnSlots;
    ASSERT_EQ(slots.size(), 6u);  // the player and five opponents
    std::vector<float> laterals;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_LT(along(slots[i].position), -4.0f) << "slot " << i;
        const TrackSample* s = nullptr;
        const float lateral = lateralOf(slots[i].position, &s);
        EXPECT_LT(std::abs(lateral), 0.5f * s->width - 1.2f) << "slot " << i;  // a car's half width
        // Local +z is the car's forward axis here. A dot product of 0.99 allows about 8 degrees
        // between the slot and the road.
        EXPECT_GT(glm::dot(slots[i].rotation * vec3(0, 0, 1), s->forward), 0.99f);
        EXPECT_NEAR(slots[i].position.y, s->position.y, 0.3f);
        laterals.push_back(lateral);
        // Slots alternate between the columns, so slot i stands behind slot i - 2. If slot 0 is at
        // -6 m, slot 2 must be further back than -10 m.
        if (i >= 2) {
            EXPECT_LT(along(slots[i].position), along(slots[i - 2].position) - 4.0f);
        }
    }
    EXPECT_LT(laterals[0] * laterals[1], 0.0f);  // the columns sit either side of the centre
}

TEST_P(EveryTrack, TerrainStaysUnderTheRoad) {
    const TrackData& t = *track_;
    for (const TrackSample& s : t.samples) {
        // Nine points from edge to edge. A step of 0.125 is exact in binary, so the sum reaches
        // 0.5 precisely and the far edge is not lost to rounding.
        for (float f = -0.5f; f <= 0.5f; f += 0.125f) {
            const vec3 p = s.position + s.right * (f * s.width);
            ASSERT_LT(t.heightfield.height(p.x, p.z), p.y - 0.1f) << "at distance " << s.distance;
        }
    }
    // The mesh is the heightfield, so the check holds for what is drawn.
    const Heightfield& f = t.heightfield;
    ASSERT_EQ(t.meshes.terrain.vertexCount(), static_cast<std::size_t>(f.columns * f.rows));
    for (std::size_t i = 0; i < t.meshes.terrain.vertexCount(); i += 97) {
        const vec3 p = t.meshes.terrain.positions[i];
        // Float error grows with the size of the height, so the tolerance does too: at 100 m it is
        // 0.001 + 0.002 = 0.003 m.
        ASSERT_NEAR(f.height(p.x, p.z), p.y, 1e-3f + 2e-5f * std::abs(p.y));
    }
    for (const vec3& n : t.meshes.terrain.normals)
        ASSERT_GT(n.y, 0.0f);
}

TEST_P(EveryTrack, TheHorizonIsHillsOrSkylineNeverThePlaneEdge) {
    // From above the middle of the track, every bearing meets ground or buildings that stand
    // above the eye before the terrain runs out.
    const TrackData& t = *track_;
    const Heightfield& f = t.heightfield;
    float top = -1e9f;
    Bounds area;
    for (const TrackSample& s : t.samples) {
        top = std::max(top, s.position.y);
        area.add(s.position);
    }
    const vec3 eye(area.centre().x, top + 2.0f, area.centre().z);
    // The grid has one cell fewer than it has points in each direction, so 101 columns of 4 m
    // reach 400 m from the origin.
    const vec2 far = f.origin + vec2(f.columns - 1, f.rows - 1) * f.cell;
    std::vector<std::pair<vec3, float>> skyline;  // foot and height of each building
    for (const InstanceList& list : t.scenery)
        if (list.mesh == "building") {
            // Height of the unscaled mesh. Each instance multiplies it by its own vertical scale.
            const float height = buildSceneryMesh("building").bounds.max.y;
            for (const Instance& item : list.instances)
                skyline.push_back({item.position, height * item.scale.y});
        }
    for (int bearing = 0; bearing < 360; bearing += 5) {
        const vec2 dir(std::sin(bearing * engine::kDegToRad), std::cos(bearing * engine::kDegToRad));
        float highest = -1.0f;  // tangent of the elevation angle
        // The loop has no limit of its own and ends when the ray leaves the heightfield. Starting
        // at 50 m keeps the division by d away from zero.
        for (float d = 50.0f;; d += f.cell) {
            const vec2 p = vec2(eye.x, eye.z) + dir * d;
            if (p.x < f.origin.x || p.y < f.origin.y || p.x > far.x || p.y > far.y) break;
            highest = std::max(highest, (f.height(p.x, p.y) - eye.y) / d);
        }
        for (const auto& [foot, height] : skyline) {
            const vec2 to = vec2(foot.x - eye.x, foot.z - eye.z);
            const float d = glm::length(to);
            // Both vectors are unit length, so this accepts buildings within 4 degrees of the
            // bearing. Bearings are 5 degrees apart, so one building can serve two of them.
            if (glm::dot(to / d, dir) > std::cos(4.0f * engine::kDegToRad))
                highest = std::max(highest, (foot.y + height - eye.y) / d);
        }
        // The tangent of one degree is about 0.0175, so something 400 m away has to rise about 7 m
        // above the eye.
        EXPECT_GT(highest, std::tan(1.0f * engine::kDegToRad)) << "bearing " << bearing;
    }
}

TEST_P(EveryTrack, BarriersAreOutsideTheRoadOnBothSides) {
    const TrackData& t = *track_;
    int left = 0, right = 0;
    for (const vec3& p : t.meshes.barriers.positions) {
        const TrackSample* s = nullptr;
        const float lateral = lateralOf(p, &s);
        ASSERT_GT(std::abs(lateral), 0.5f * s->width + 2.0f) << p.x << " " << p.z;
        (lateral < 0 ? left : right)++;
    }
    // Straights keep fewer rows than bends, and a bend's inside is shorter than its outside.
    EXPECT_GT(left, (left + right) / 3);
    EXPECT_GT(right, (left + right) / 3);
    // The volume's sign is only meaningful for a closed mesh, so open edges are ruled out first. A
    // positive volume then shows that the triangles face outwards.
    EXPECT_EQ(testing::unmatchedEdges(t.meshes.barriers), 0);
    EXPECT_GT(testing::signedVolume(t.meshes.barriers), 0.0f);
    ASSERT_GT(t.barrierColliders.size(), t.samples.size() / 2);
    for (const OrientedBox& box : t.barrierColliders) {
        for (float side : {-1.0f, 1.0f}) {
            // Local x runs across the wall, so the two sides give its inner and outer face.
            // Testing the centre alone would miss a thick box that reaches towards the road.
            const vec3 face = box.centre + box.rotation * vec3(side * box.halfExtents.x, 0, 0);
            const TrackSample* s = nullptr;
            const float lateral = lateralOf(face, &s);
            ASSERT_GT(std::abs(lateral), 0.5f * s->width + 2.0f);
        }
        EXPECT_GE(box.halfExtents.x * 2.0f, 0.5f);  // thick enough not to be tunnelled
    }
}

// Zones lead into corners, and every tight bend is approached through one.
TEST_P(EveryTrack, SpeedZonesComeBeforeSharpCornersAndBlockersGuardTheGrid) {
    const TrackData& t = *track_;
    ASSERT_GE(t.speedZones.size(), 2u);
    const std::vector<float> curvature = smoothedCurvature(t.samples, 20.0f);
    const std::size_t n = t.samples.size();
    const float step = t.length / static_cast<float>(n);
    std::vector<bool> covered(n, false);
    for (const SpeedZone& zone : t.speedZones) {
        EXPECT_GT(zone.speedMph, 25.0f);
        EXPECT_LT(zone.speedMph, 101.0f);
        const std::size_t i = t.nearestSample(zone.box.centre);
        float sharpest = 0;
        // Looks up to 160 m ahead of the zone's centre, wrapping past the line, for a bend tighter
        // than 150 m radius. A zone with no such bend ahead would slow cars for nothing.
        for (std::size_t k = 0; k * step < 160.0f; ++k)
            sharpest = std::max(sharpest, std::abs(curvature[(i + k) % n]));
        EXPECT_GT(sharpest, 1.0f / 150.0f) << "zone at " << t.samples[i].distance;
        // Marks the samples along the zone's length. A negative offset wraps when cast to
        // unsigned, and adding i + n brings it back into range: with n = 500, i = 1 and an offset
        // of -3 the result is 498.
        for (float d = -zone.box.halfExtents.z; d <= zone.box.halfExtents.z; d += step)
            covered[(i + n + static_cast<std::size_t>(std::lround(d / step))) % n] = true;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (std::abs(curvature[i]) < 1.0f / 60.0f) continue;
        bool before = false;
        // Walks back up to 40 m from each sample in a bend tighter than 60 m radius until it meets
        // a covered one. Adding n before subtracting k keeps the unsigned index from dropping
        // below zero near the start.
        for (std::size_t k = 0; k * step < 40.0f && !before; ++k)
            before = covered[(i + n - k) % n];
        EXPECT_TRUE(before) << "no zone before the bend at " << t.samples[i].distance;
    }
    ASSERT_EQ(t.wrongWayBlockers.size(), t.checkpoints.size());
    const WrongWayBlocker& wall = t.wrongWayBlockers.front();
    EXPECT_TRUE(wall.solid);
    // Both values are negative, being behind the line: with the last slot at -30 m the wall must
    // be beyond -35 m, clear of the rearmost car.
    EXPECT_LT(along(wall.box.centre), along(t.spawnSlots.back().position) - 5.0f);
    for (std::size_t i = 1; i < t.wrongWayBlockers.size(); ++i)
        EXPECT_FALSE(t.wrongWayBlockers[i].solid);
}

TEST_P(EveryTrack, SceneryStandsClearOfTheRoadAndOnlyTreeFillerHides) {
    const TrackData& t = *track_;
    const TrackWater& water = t.theme.water;
    for (const InstanceList& list : t.scenery) {
        const SceneryTemplate* kind = findSceneryTemplate(list.templateName);
        ASSERT_NE(kind, nullptr) << list.templateName;
        if (list.hideable) {
            EXPECT_TRUE(kind->tree) << list.templateName;
            // Trees are switched off by object name: the pines along a road stay when the
            // dense pine filler goes.
            for (const InstanceList& other : t.scenery) {
                if (other.hideable) continue;
                EXPECT_NE(sceneryObjectName(other), sceneryObjectName(list)) << other.templateName;
            }
        }
        EXPECT_FALSE(list.instances.empty()) << list.templateName;
        // Holds both ways: breakable scenery must have a mass, and nothing else may have one.
        EXPECT_EQ(list.mass > 0, list.behaviour == SceneryBehaviour::Breakable) << list.templateName;
        // A template can have several parts, each with its own mesh. The road clearance applies to
        // all of them, the height checks only to lists that use the first part's mesh.
        const bool mainPart = list.mesh == kind->parts.front().mesh;
        for (const Instance& item : list.instances) {
            const TrackSample* s = nullptr;
            const float signedLateral = lateralOf(item.position, &s);
            const float lateral = std::abs(signedLateral);
            // Props on the verge stay off the road and inside the barrier; the rest beyond it.
            ASSERT_GT(lateral, 0.5f * s->width + 0.5f) << list.mesh;
            const bool onVerge = lateral < barrierOffset(*shape_, *s);
            if (!mainPart) continue;
            // Bobbing objects sit on the water surface instead of the ground, with more than a
            // metre of depth below them.
            if (list.behaviour == SceneryBehaviour::Bob) {
                ASSERT_NEAR(item.position.y, water.level, 1e-3f);
                ASSERT_LT(t.heightfield.height(item.position.x, item.position.z), water.level - 1.0f);
            } else if (!onVerge) {
                ASSERT_NEAR(item.position.y, t.heightfield.height(item.position.x, item.position.z), 1e-3f)
                    << list.mesh;
                if (water.enabled) {
                    ASSERT_GT(item.position.y, water.level) << list.mesh << " under water";
                }
            } else {
                // copysign picks the road edge on the item's own side, so a lateral of -7 gives
                // half a width to the left. The item may then stand from 0.4 m below that edge to
                // 0.2 m above it.
                const vec3 edge = s->position + s->right * (std::copysign(0.5f, signedLateral) * s->width);
                ASSERT_NEAR(item.position.y, edge.y - 0.1f, 0.3f) << list.mesh;  // on the verge's fall
            }
        }
    }
}

TEST_P(EveryTrack, WaterIsHeldInBasinsWhoseRimsHideItsEdge) {
    const TrackData& t = *track_;
    // A dry track must have no water mesh at all, and the remaining checks would have nothing to
    // measure.
    if (!t.theme.water.enabled) {
        EXPECT_TRUE(t.meshes.water.empty());
        return;
    }
    const MeshData& water = t.meshes.water;
    ASSERT_FALSE(water.empty());
    ASSERT_NE(water.find("water"), nullptr);
    int wet = 0;
    const Bounds& b = water.bounds;
    for (const vec3& p : water.positions) {
        ASSERT_NEAR(p.y, t.theme.water.level, 1e-4f);
        // Finds vertices on the border of the sheet's bounding rectangle, with a millimetre of
        // slack for rounding. The ground must rise above the water there, or the sheet's cut edge
        // would be seen.
        const bool edge = p.x <= b.min.x + 1e-3f || p.x >= b.max.x - 1e-3f || p.z <= b.min.z + 1e-3f ||
                          p.z >= b.max.z - 1e-3f;
        const float ground = t.heightfield.height(p.x, p.z);
        if (edge) {
            EXPECT_GT(ground, p.y + 0.2f) << "water edge shows at " << p.x << " " << p.z;
        }
        if (ground < p.y - 1.0f) ++wet;
    }
    EXPECT_GT(wet, 4);  // some real water, not a sheet buried everywhere
    for (const TrackSample& s : t.samples)
        ASSERT_GT(s.position.y, t.theme.water.level + 1.0f);
}

TEST_P(EveryTrack, FlyByShotsLookAtTheirSubjectFromAboveTheGroundPastNoFillerTree) {
    const TrackData& t = *track_;
    ASSERT_GE(t.flyBys.size(), 2u);
    ASSERT_LE(t.flyBys.size(), 5u);
    for (const FlyByShot& shot : t.flyBys) {
        EXPECT_GT(shot.duration, 1.0f);
        EXPECT_GT(shot.position.y, t.heightfield.height(shot.position.x, shot.position.z) + 0.5f);
        // The aim point is raised a metre, so a target at ground level is not hidden by the ground
        // it stands on.
        EXPECT_TRUE(clearSight(shot.position, shot.target + vec3(0, 1, 0)))
            << "from " << shot.position.x << " " << shot.position.y << " " << shot.position.z;
        // Filler keeps out of the shot's foreground: seen from above, 5 m from the first
        // 30 m of the line of sight (a tree there fills the picture).
        const vec2 from(shot.position.x, shot.position.z), to(shot.target.x, shot.target.z);
        // Needs a camera that is not directly above its target, since a horizontal direction of
        // zero length cannot be normalised.
        const vec2 along = glm::normalize(to - from);
        const float reach = std::min(glm::length(to - from), 30.0f);
        for (const InstanceList& list : t.scenery) {
            if (list.placement != SceneryRule::Filler) continue;
            for (const Instance& tree : list.instances) {
                const vec2 q(tree.position.x, tree.position.z);
                // Closest point to the tree on the first stretch of the sight line. The clamp
                // makes a tree behind the camera count from the camera itself, and one at 40 m
                // along and 3 m aside count from the 30 m end, about 10.4 m away.
                const float reached = std::clamp(glm::dot(q - from, along), 0.0f, reach);
                ASSERT_GT(glm::length(q - (from + along * reached)), 5.0f)
                    << list.templateName << " at " << q.x << " " << q.y;
            }
        }
    }
}

TEST_P(EveryTrack, TheMinimapOutlineFacesTheSky) {
    const MeshData map = minimapTrackMesh(*track_);
    ASSERT_FALSE(map.empty());
    EXPECT_EQ(testing::triangleStats(map).degenerate, 0);
    // Drawn from above with back faces culled: every triangle must face up.
    int facingDown = 0;
    for (const Submesh& s : map.submeshes)
        for (std::size_t t = 0; t < s.indices.size(); t += 3) {
            const vec3 a = map.positions[s.indices[t]], b = map.positions[s.indices[t + 1]],
                       c = map.positions[s.indices[t + 2]];
            // The cross product's y is positive when the corners run counter-clockwise seen from
            // above. A triangle standing on edge gives zero and is counted as wrong too.
            if (glm::cross(b - a, c - a).y <= 0.0f) ++facingDown;
        }
    EXPECT_EQ(facingDown, 0);
}

// The end of Range is exclusive, so each TEST_P above runs for levels 0 to 7.
INSTANTIATE_TEST_SUITE_P(Levels, EveryTrack, ::testing::Range(0, kLevels));

TEST(AllTracks, UseEveryTemplateAndBehaviour) {
    std::set<std::string> meshes, templates;
    std::set<SceneryBehaviour> behaviours;
    for (int i = 0; i < kLevels; ++i)
        for (const InstanceList& list : level(i).track.scenery) {
            meshes.insert(list.mesh);
            templates.insert(list.templateName);
            behaviours.insert(list.behaviour);
        }
    // The names come from the library itself, so a mesh or template added there fails here until
    // some track uses it.
    for (const std::string& mesh : sceneryMeshNames())
        EXPECT_TRUE(meshes.count(mesh)) << mesh << " is on no track";
    for (const SceneryTemplate& kind : sceneryTemplates())
        EXPECT_TRUE(templates.count(kind.name)) << kind.name << " is on no track";
    // This list is written by hand: a new behaviour is not checked until it is added.
    for (SceneryBehaviour b : {SceneryBehaviour::Static, SceneryBehaviour::Breakable, SceneryBehaviour::Spin,
                               SceneryBehaviour::Wave, SceneryBehaviour::Bob, SceneryBehaviour::Flare,
                               SceneryBehaviour::Turn, SceneryBehaviour::Walk, SceneryBehaviour::Spent})
        EXPECT_TRUE(behaviours.count(b)) << "behaviour " << static_cast<int>(b) << " is on no track";
}

TEST(AllTracks, AreEachTheirOwnCircuit) {
    std::set<std::string> names, themes, skies;
    for (int i = 0; i < kLevels; ++i) {
        const TrackData& a = level(i).track;
        names.insert(a.name);
        themes.insert(a.themeName);
        skies.insert(a.theme.environment.timeOfDay + "/" + a.theme.environment.weather);
        // Taking j below i compares each pair once, 28 pairs for eight levels.
        for (int j = 0; j < i; ++j) {
            const TrackData& b = level(j).track;
            EXPECT_GT(std::abs(a.length - b.length), 20.0f) << "levels " << i << " and " << j;
            // Two levels may share the low terrain colour or the kind of horizon, but not both.
            EXPECT_FALSE(a.theme.palette.terrainLow == b.theme.palette.terrainLow &&
                         a.theme.horizon.kind == b.theme.horizon.kind)
                << "levels " << i << " and " << j << " look alike";
        }
    }
    // A set drops duplicates, so its size reaches the number of levels only if every value is
    // different.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kLevels));
    EXPECT_EQ(themes.size(), static_cast<std::size_t>(kLevels));
    EXPECT_EQ(skies.size(), static_cast<std::size_t>(kLevels));
    // Flat lakeside to the mountain climb.
    float flattest = 1e9f, steepest = 0;
    for (int i = 0; i < kLevels; ++i) {
        float low = 1e9f, high = -1e9f;
        for (const TrackSample& s : level(i).track.samples) {
            low = std::min(low, s.position.y);
            high = std::max(high, s.position.y);
        }
        // Compares the climb within each level and not its absolute height, so a flat track high
        // up still counts as flat.
        flattest = std::min(flattest, high - low);
        steepest = std::max(steepest, high - low);
    }
    EXPECT_LT(flattest, 6.0f);
    EXPECT_GT(steepest, 30.0f);
    // These checks are tied to level numbers, so reordering the level files means changing them
    // too.
    EXPECT_EQ(level(7).track.theme.surface.type, "dirt");
    EXPECT_TRUE(level(4).track.theme.surface.wet);
    EXPECT_TRUE(level(7).track.meshes.kerbs.empty());
}

}  // namespace
}  // namespace content
