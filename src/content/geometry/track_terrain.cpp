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
    const Hills hills(shape.seed);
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
                // Gentle swells near the track rising to hills on the horizon.
                const float rise = glm::smoothstep(0.0f, 0.8f * margin, away);
                const float swell = glm::smoothstep(0.0f, 80.0f, away) * 4.0f * hills(z, x);
                h += swell + shape.hillHeight * rise * rise * (0.45f + 0.55f * hills(x, z));
            }
            field.heights[static_cast<std::size_t>(r) * field.columns + c] = h;
        }
    }

    MeshData& mesh = track.meshes.terrain;
    MeshBuilder b(mesh);
    b.material("terrain");
    const Colour grass = Colour::hex(0x5a8f3a), meadow = Colour::hex(0x7aa34a), hill = Colour::hex(0x3f6b34);
    for (int r = 0; r < field.rows; ++r) {
        for (int c = 0; c < field.columns; ++c) {
            const float x = field.origin.x + c * kCell, z = field.origin.y + r * kCell;
            const float h = field.at(c, r);
            const float tint = hills(x * 3.0f, z * 3.0f);
            const float height01 = engine::clamp01((h - area.min.y) / std::max(shape.hillHeight, 1.0f));
            const Colour colour = lerp(lerp(grass, meadow, tint), hill, height01);
            b.vertex({x, h, z}, vec3(0, 1, 0), {x / 25.0f, z / 25.0f}, colour);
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

}  // namespace content
