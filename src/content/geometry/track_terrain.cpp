#include "content/geometry/track_builder.h"
#include "engine/core/random.h"

namespace content {
namespace {

constexpr float kCell = 12.0f;      // metres between terrain vertices
constexpr float kBelowRoad = 0.4f;  // the ground near the road sits this far under it, metres

struct Nearest {
    float distance;
    const TrackSample* sample;
};

Nearest nearestOnTrack(const std::vector<TrackSample>& samples, float x, float z) {
    Nearest best{1e30f, &samples.front()};
    for (const TrackSample& s : samples) {
        const float dx = x - s.position.x, dz = z - s.position.z;
        const float dd = dx * dx + dz * dz;
        if (dd < best.distance) best = {dd, &s};
    }
    best.distance = std::sqrt(best.distance);
    return best;
}

/// Rolling 0..1 pattern from a few crossed sine waves with seeded phases.
struct Hills {
    float phase[6];
    explicit Hills(std::uint64_t seed) {
        engine::Random random(seed * 7919u + 17u);
        for (float& p : phase)
            p = random.range(0.0f, 2.0f * engine::kPi);
    }
    float operator()(float x, float z) const {
        const float a = std::sin(x * 0.0071f + phase[0]) * std::sin(z * 0.0063f + phase[1]);
        const float b =
            std::sin(x * 0.017f + z * 0.011f + phase[2]) * std::sin(z * 0.019f - x * 0.007f + phase[3]);
        const float c = std::sin(x * 0.041f + phase[4]) * std::sin(z * 0.037f + phase[5]);
        return engine::clamp01(0.5f + 0.3f * a + 0.15f * b + 0.05f * c);
    }
};

/// Height of the far ground above the flat band round the road. `rise` runs 0 at the band to
/// 1 at the horizon, `pattern` and `ridge` are 0..1 patterns at the point.
float horizonHeight(const TrackHorizon& horizon, float rise, float pattern, float ridge) {
    const float h = horizon.height;
    switch (horizon.kind) {
        case HorizonKind::Cliffs: {
            // Level benches broken by steep walls: four terraces, each risen in its last quarter.
            const float t = rise * (0.55f + 0.45f * pattern) * 4.0f;
            const float bench = std::floor(t) + glm::smoothstep(0.72f, 1.0f, t - std::floor(t));
            return h * bench / 4.0f;
        }
        case HorizonKind::Mountains: {
            const float sharp = ridge * ridge;
            return h * std::pow(rise, 1.4f) * (0.3f + 0.7f * sharp);
        }
        case HorizonKind::Hills:
        case HorizonKind::Skyline:
            break;
    }
    return h * rise * rise * (0.45f + 0.55f * pattern);
}

/// How far out the horizon takes to rise, metres: canyon walls close in, hills roll away.
float horizonReach(const TrackHorizon& horizon, float margin) {
    return horizon.kind == HorizonKind::Cliffs ? 0.45f * margin : 0.8f * margin;
}

/// Sinks the ground into the water basins, away from the road.
float cutBasins(const TrackWater& water, float x, float z, float away, float h) {
    if (!water.enabled) return h;
    for (const WaterBasin& basin : water.basins) {
        const float d = glm::length(vec2(x, z) - basin.centre);
        const float inside = 1.0f - glm::smoothstep(0.55f * basin.radius, basin.radius, d);
        const float clear = glm::smoothstep(0.0f, 25.0f, away);  // the road keeps its bank
        h = glm::mix(h, water.level - basin.depth, inside * clear);
    }
    return h;
}

Colour terrainColour(const TrackShape& shape, float h, float height01, float tint) {
    const TrackPalette& p = shape.theme.palette;
    if (shape.theme.horizon.kind == HorizonKind::Cliffs) tint = 0.5f + 0.5f * std::sin(h * 0.9f);  // strata
    Colour c = lerp(lerp(p.terrainLow, p.terrainMid, tint), p.terrainHigh, height01);
    c = lerp(c, p.terrainPeak, glm::smoothstep(0.55f, 0.75f, height01));
    const TrackWater& water = shape.theme.water;
    if (water.enabled && h < water.level + 1.0f) {
        // Wet sand at the shore, darker under the water.
        c = lerp(c, Colour::hex(0xb9a57c), glm::smoothstep(water.level + 1.0f, water.level - 0.5f, h));
        c = lerp(c, Colour::hex(0x51605a), glm::smoothstep(water.level - 0.5f, water.level - 4.0f, h));
    }
    return c;
}

}  // namespace

void buildTerrain(const TrackShape& shape, TrackData& track) {
    Bounds area;
    for (const TrackSample& s : track.samples)
        area.add(s.position);
    const float margin = shape.terrainMargin;
    Heightfield& field = track.heightfield;
    field.cell = kCell;
    field.origin = {area.min.x - margin, area.min.z - margin};
    field.columns = static_cast<int>(std::ceil((area.size().x + 2 * margin) / kCell)) + 1;
    field.rows = static_cast<int>(std::ceil((area.size().z + 2 * margin) / kCell)) + 1;
    field.heights.assign(static_cast<std::size_t>(field.columns) * field.rows, 0.0f);
    const Hills hills(shape.seed), ridges(shape.seed + 101);
    const TrackHorizon& horizon = shape.theme.horizon;
    const float reach = horizonReach(horizon, margin);
    const float flat = shape.vergeWidth + shape.barrierThickness + 2.5f * kCell;  // beyond the road edge

    for (int r = 0; r < field.rows; ++r) {
        for (int c = 0; c < field.columns; ++c) {
            const float x = field.origin.x + c * kCell, z = field.origin.y + r * kCell;
            const Nearest near = nearestOnTrack(track.samples, x, z);
            const TrackSample& s = *near.sample;
            // Below the lower road edge, so no triangle can reach the surface.
            const float base = s.position.y -
                               std::abs(std::sin(s.banking * engine::kDegToRad)) * 0.5f * s.width -
                               kBelowRoad;
            const float away = near.distance - 0.5f * s.width - flat;
            float h = base;
            if (away > 0.0f) {
                // Gentle swells near the track rising to the horizon's shape.
                const float rise = glm::smoothstep(0.0f, reach, away);
                const float swell = glm::smoothstep(0.0f, 80.0f, away) * 4.0f * hills(z, x);
                const float ridge = 1.0f - std::abs(2.0f * ridges(x * 1.7f, z * 1.7f) - 1.0f);
                h += swell + horizonHeight(horizon, rise, hills(x, z), ridge);
                h = cutBasins(shape.theme.water, x, z, away, h);
            }
            field.heights[static_cast<std::size_t>(r) * field.columns + c] = h;
        }
    }

    MeshData& mesh = track.meshes.terrain;
    MeshBuilder b(mesh);
    b.material("terrain");
    for (int r = 0; r < field.rows; ++r) {
        for (int c = 0; c < field.columns; ++c) {
            const float x = field.origin.x + c * kCell, z = field.origin.y + r * kCell;
            const float h = field.at(c, r);
            const float tint = hills(x * 3.0f, z * 3.0f);
            const float height01 = engine::clamp01((h - area.min.y) / std::max(horizon.height, 1.0f));
            b.vertex({x, h, z}, vec3(0, 1, 0), {x / 25.0f, z / 25.0f},
                     terrainColour(shape, h, height01, tint));
        }
    }
    auto at = [&](int c, int r) { return static_cast<std::uint32_t>(r * field.columns + c); };
    for (int r = 0; r + 1 < field.rows; ++r) {
        for (int c = 0; c + 1 < field.columns; ++c) {
            // Split along the (c, r)-(c+1, r+1) diagonal, as Heightfield::height assumes.
            b.triangle(at(c, r), at(c + 1, r + 1), at(c + 1, r));
            b.triangle(at(c, r), at(c, r + 1), at(c + 1, r + 1));
        }
    }
    computeSmoothNormals(mesh);
}

void buildWater(const TrackShape& shape, TrackData& track) {
    const TrackWater& water = shape.theme.water;
    if (!water.enabled) return;
    constexpr int kDivisions = 8;  // vertices carry the fog, so the sheet is a grid
    const Heightfield& field = track.heightfield;
    const vec2 far = field.origin + vec2(field.columns - 1, field.rows - 1) * field.cell;
    MeshBuilder b(track.meshes.water);
    b.material("water");
    for (const WaterBasin& basin : water.basins) {
        // A square round the basin: its rim lies where the ground is back above the water.
        const vec2 lo = glm::max(basin.centre - vec2(basin.radius), field.origin);
        const vec2 hi = glm::min(basin.centre + vec2(basin.radius), far);
        const std::uint32_t first = b.nextIndex();
        for (int j = 0; j <= kDivisions; ++j)
            for (int i = 0; i <= kDivisions; ++i) {
                const vec2 p = glm::mix(lo, hi, vec2(i, j) / static_cast<float>(kDivisions));
                b.vertex({p.x, water.level, p.y}, vec3(0, 1, 0), p / 40.0f, water.colour);
            }
        auto at = [&](int i, int j) { return first + static_cast<std::uint32_t>(j * (kDivisions + 1) + i); };
        for (int j = 0; j < kDivisions; ++j)
            for (int i = 0; i < kDivisions; ++i)
                b.quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
    }
    computeBounds(track.meshes.water);
}

}  // namespace content
