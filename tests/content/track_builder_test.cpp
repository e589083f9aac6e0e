#include "content/geometry/track_builder.h"

#include <gtest/gtest.h>

#include "content/geometry/track_spline.h"
#include "content/mesh_checks.h"

namespace content {
namespace {

class LevelZero : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        shape_ = new TrackShape(loadTrackShape(testing::assetPath("tracks/level0.json")));
        track_ = new TrackData(buildTrack(*shape_));
    }
    static void TearDownTestSuite() {
        delete track_;
        delete shape_;
    }
    static float along(const vec3& p) {
        return glm::dot(p - track_->startLine.position, track_->samples.front().forward);
    }
    static float lateralOf(const vec3& p, const TrackSample** nearest = nullptr) {
        float lateral = 0;
        const std::size_t i = track_->nearestSample(p, &lateral);
        if (nearest) *nearest = &track_->samples[i];
        return lateral;
    }
    static TrackShape* shape_;
    static TrackData* track_;
};
TrackShape* LevelZero::shape_ = nullptr;
TrackData* LevelZero::track_ = nullptr;

TEST_F(LevelZero, LapIsAClubCircuitThatClosesSmoothly) {
    const TrackData& t = *track_;
    EXPECT_GT(t.length, 1200.0f);
    EXPECT_LT(t.length, 2500.0f);
    const std::size_t n = t.samples.size();
    const float step = t.length / static_cast<float>(n);
    EXPECT_NEAR(step, 2.0f, 0.1f);
    for (std::size_t i = 0; i < n; ++i) {
        const TrackSample& a = t.samples[i];
        const TrackSample& b = t.samples[(i + 1) % n];  // includes last to first
        ASSERT_NEAR(glm::length(b.position - a.position), step, 0.1f * step) << "sample " << i;
        ASSERT_GT(glm::dot(a.forward, b.forward), std::cos(4.0f * engine::kDegToRad)) << "sample " << i;
        ASSERT_NEAR(b.width, a.width, 0.1f) << "sample " << i;
    }
}

TEST_F(LevelZero, RoadWidthMatchesTheData) {
    const TrackData& t = *track_;
    for (const TrackPoint& p : shape_->points) {
        const TrackSample& s = t.samples[t.nearestSample(p.position)];
        EXPECT_NEAR(s.width, p.width, 0.15f);
        EXPECT_NEAR(s.banking, p.banking, 0.3f);
    }
    // The road mesh is rows of seven vertices across, one row per sample (and a repeat).
    const MeshData& road = t.meshes.road;
    ASSERT_EQ(road.vertexCount(), (t.samples.size() + 1) * 7);
    for (std::size_t i = 0; i < t.samples.size(); ++i) {
        const float across = glm::length(road.positions[i * 7 + 6] - road.positions[i * 7]);
        ASSERT_NEAR(across, t.samples[i].width, 0.01f) << "sample " << i;
    }
    for (const vec3& n : road.normals)
        ASSERT_GT(n.y, 0.9f);
}

TEST_F(LevelZero, CheckpointsRunInOrderRoundTheLap) {
    const auto& cps = track_->checkpoints;
    ASSERT_GE(cps.size(), 8u);
    EXPECT_EQ(cps.front().distance, 0.0f);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        EXPECT_EQ(cps[i].index, static_cast<int>(i));
        const float next = i + 1 < cps.size() ? cps[i + 1].distance : track_->length;
        EXPECT_GE(next - cps[i].distance, 100.0f);
        EXPECT_LE(next - cps[i].distance, 150.0f);
        const TrackSample& s = track_->samples[track_->nearestSample(cps[i].pose.position)];
        EXPECT_NEAR(s.distance, cps[i].distance, 2.5f);
        EXPECT_GT(cps[i].width, s.width);
    }
}

TEST_F(LevelZero, WaypointsStartJustPastTheLineAndStayOnTheRoad) {
    const auto& ways = track_->waypoints;
    ASSERT_GT(ways.size(), 50u);
    EXPECT_EQ(ways.front().name, "Way 0");
    EXPECT_GT(along(ways.front().position), 0.5f);
    EXPECT_LT(along(ways.front().position), 10.0f);
    for (std::size_t i = 0; i < ways.size(); ++i) {
        EXPECT_EQ(ways[i].name, "Way " + std::to_string(i));
        const vec3 next = ways[(i + 1) % ways.size()].position;
        const float gap = glm::length(next - ways[i].position);
        EXPECT_GE(gap, 10.0f) << ways[i].name;
        EXPECT_LE(gap, 20.0f) << ways[i].name;
        const TrackSample* s = nullptr;
        const float lateral = lateralOf(ways[i].position, &s);
        EXPECT_LT(std::abs(lateral), 0.5f * s->width - 1.0f) << ways[i].name;
    }
}

TEST_F(LevelZero, SixSpawnSlotsInTwoColumnsBehindTheLine) {
    const auto& slots = track_->spawnSlots;
    ASSERT_EQ(slots.size(), 6u);
    std::vector<float> laterals;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_LT(along(slots[i].position), -4.0f) << "slot " << i;
        const TrackSample* s = nullptr;
        const float lateral = lateralOf(slots[i].position, &s);
        EXPECT_LT(std::abs(lateral), 0.5f * s->width - 1.2f) << "slot " << i;  // a car's half width
        EXPECT_GT(glm::dot(slots[i].rotation * vec3(0, 0, 1), s->forward), 0.99f);
        EXPECT_NEAR(slots[i].position.y, s->position.y, 0.3f);
        laterals.push_back(lateral);
        if (i >= 2) {
            EXPECT_LT(along(slots[i].position), along(slots[i - 2].position) - 4.0f);
        }
    }
    EXPECT_LT(laterals[0] * laterals[1], 0.0f);  // the columns sit either side of the centre
}

TEST_F(LevelZero, TerrainStaysUnderTheRoadAndRisesToHills) {
    const TrackData& t = *track_;
    for (const TrackSample& s : t.samples) {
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
        ASSERT_NEAR(f.height(p.x, p.z), p.y, 1e-3f);
    }
    // Every edge of the ground is well above the road: hills, never a plane's rim.
    float lowestEdge = 1e9f;
    for (int c = 0; c < f.columns; ++c)
        lowestEdge = std::min({lowestEdge, f.at(c, 0), f.at(c, f.rows - 1)});
    for (int r = 0; r < f.rows; ++r)
        lowestEdge = std::min({lowestEdge, f.at(0, r), f.at(f.columns - 1, r)});
    EXPECT_GT(lowestEdge, t.bounds.min.y + 30.0f);
    for (const vec3& n : t.meshes.terrain.normals)
        ASSERT_GT(n.y, 0.0f);
}

TEST_F(LevelZero, BarriersAreOutsideTheRoadOnBothSides) {
    const TrackData& t = *track_;
    int left = 0, right = 0;
    for (const vec3& p : t.meshes.barriers.positions) {
        const TrackSample* s = nullptr;
        const float lateral = lateralOf(p, &s);
        ASSERT_GT(std::abs(lateral), 0.5f * s->width + 2.0f) << p.x << " " << p.z;
        (lateral < 0 ? left : right)++;
    }
    EXPECT_EQ(left, right);
    EXPECT_EQ(testing::unmatchedEdges(t.meshes.barriers), 0);
    EXPECT_GT(testing::signedVolume(t.meshes.barriers), 0.0f);
    ASSERT_GT(t.barrierColliders.size(), t.samples.size() / 2);
    for (const OrientedBox& box : t.barrierColliders) {
        for (float side : {-1.0f, 1.0f}) {
            const vec3 face = box.centre + box.rotation * vec3(side * box.halfExtents.x, 0, 0);
            const TrackSample* s = nullptr;
            const float lateral = lateralOf(face, &s);
            ASSERT_GT(std::abs(lateral), 0.5f * s->width + 2.0f);
        }
        EXPECT_GE(box.halfExtents.x * 2.0f, 0.5f);  // thick enough not to be tunnelled
    }
}

TEST_F(LevelZero, SpeedZonesComeBeforeSharpCorners) {
    const TrackData& t = *track_;
    ASSERT_GE(t.speedZones.size(), 3u);
    const std::vector<float> curvature = smoothedCurvature(t.samples, 20.0f);
    for (const SpeedZone& zone : t.speedZones) {
        EXPECT_GT(zone.speedMph, 25.0f);
        EXPECT_LT(zone.speedMph, 100.0f);
        const std::size_t i = t.nearestSample(zone.box.centre);
        float sharpest = 0;
        for (std::size_t k = 0; k < 40; ++k)
            sharpest = std::max(sharpest, std::abs(curvature[(i + k) % t.samples.size()]));
        EXPECT_GT(sharpest, 1.0f / 100.0f) << "zone at " << t.samples[i].distance;
    }
    ASSERT_FALSE(t.wrongWayBlockers.empty());
    const WrongWayBlocker& wall = t.wrongWayBlockers.front();
    EXPECT_TRUE(wall.solid);
    EXPECT_LT(along(wall.box.centre), along(t.spawnSlots.back().position) - 5.0f);
}

TEST_F(LevelZero, SceneryKeepsOffTheTrackAndOnlyFillerHides) {
    const TrackData& t = *track_;
    bool grandstands = false;
    for (const InstanceList& list : t.scenery) {
        EXPECT_EQ(list.hideable, list.templateName == "tree") << list.templateName;
        EXPECT_FALSE(list.instances.empty()) << list.templateName;
        for (const Instance& item : list.instances) {
            const TrackSample* s = nullptr;
            const float lateral = lateralOf(item.position, &s);
            ASSERT_GT(std::abs(lateral), barrierOffset(*shape_, *s) + shape_->barrierThickness)
                << list.templateName;
            ASSERT_NEAR(item.position.y, t.heightfield.height(item.position.x, item.position.z), 1e-3f);
        }
        if (list.templateName == "grandstand") {
            grandstands = true;
            for (const Instance& item : list.instances)
                EXPECT_LT(glm::length(item.position - t.startLine.position), 200.0f);
        }
    }
    EXPECT_TRUE(grandstands);
    ASSERT_GE(t.flyBys.size(), 3u);
    for (const FlyByShot& shot : t.flyBys) {
        EXPECT_GT(shot.duration, 1.0f);
        EXPECT_GT(shot.position.y, t.heightfield.height(shot.position.x, shot.position.z));
    }
}

}  // namespace
}  // namespace content
