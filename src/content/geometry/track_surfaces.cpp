#include "content/geometry/track_builder.h"
#include "content/geometry/track_spline.h"

namespace content {
namespace {

constexpr float kLineLift = 0.012f;              // paint sits this far above the road, metres
constexpr float kKerbCurvature = 1.0f / 130.0f;  // kerbs on corners tighter than this radius
// How far a painted line or a barrier may stray from its samples where straight stretches drop
// rows, metres: a sampled bend's chords already stray further from the true curve.
constexpr float kRibbonTolerance = 0.01f;

vec3 onRoad(const TrackSample& s, float lateral, float lift = 0.0f) {
    return s.position + s.right * lateral + s.up * lift;
}

std::vector<float> distancesOf(const std::vector<TrackSample>& samples) {
    std::vector<float> d;
    for (const TrackSample& s : samples)
        d.push_back(s.distance);
    return d;
}

void buildRoad(const TrackShape& shape, const TrackData& track, MeshData& mesh) {
    constexpr int kAcross = 6;
    std::vector<std::vector<vec3>> rows;
    for (const TrackSample& s : track.samples) {
        std::vector<vec3> row;
        for (int k = 0; k <= kAcross; ++k)
            row.push_back(onRoad(s, s.width * (static_cast<float>(k) / kAcross - 0.5f)));
        rows.push_back(row);
    }
    MeshBuilder b(mesh);
    b.material("road");
    // v repeats every road width so the asphalt texture keeps its aspect.
    addLoopRibbon(b, rows, distancesOf(track.samples), track.length, track.samples.front().width,
                  shape.theme.palette.road);
}

void buildLines(const TrackShape& shape, const TrackData& track, MeshData& mesh) {
    MeshBuilder b(mesh);
    b.material("line");
    const Colour paint = shape.theme.palette.line;
    // A dirt road has no paint but the start line.
    const bool painted = shape.theme.surface.type != "dirt";
    const std::vector<float> distances = distancesOf(track.samples);
    for (float side : {-1.0f, 1.0f}) {
        if (!painted) break;
        std::vector<std::vector<vec3>> rows;
        for (const TrackSample& s : track.samples) {
            const float inner = side * (0.5f * s.width - 0.45f), outer = side * (0.5f * s.width - 0.3f);
            rows.push_back(
                {onRoad(s, std::min(inner, outer), kLineLift), onRoad(s, std::max(inner, outer), kLineLift)});
        }
        addLoopRibbon(b, rows, distances, track.length, 4.0f, paint, kRibbonTolerance);
    }
    // Centre dashes: 4 m painted, 4 m bare.
    const std::size_t n = track.samples.size();
    for (std::size_t i = 0; i < n; ++i) {
        const TrackSample& s = track.samples[i];
        if (!painted || static_cast<int>(s.distance / 4.0f) % 2 != 0 || s.distance < 6.0f) continue;
        const TrackSample& e = track.samples[(i + 1) % n];
        const std::uint32_t a = b.vertex(onRoad(s, -0.08f, kLineLift), s.up, {0, 0}, paint);
        const std::uint32_t c = b.vertex(onRoad(e, -0.08f, kLineLift), e.up, {0, 1}, paint);
        const std::uint32_t d = b.vertex(onRoad(e, 0.08f, kLineLift), e.up, {1, 1}, paint);
        const std::uint32_t f = b.vertex(onRoad(s, 0.08f, kLineLift), s.up, {1, 0}, paint);
        b.quad(a, c, d, f);
    }
    // Chequered start line, two rows of squares across the road.
    const TrackSample s0 = track.sampleAt(-0.4f), s1 = track.sampleAt(0.0f), s2 = track.sampleAt(0.4f);
    const TrackSample rowsOfLine[3] = {s0, s1, s2};
    const int squares = std::max(4, static_cast<int>(s1.width / 0.8f));
    for (int row = 0; row < 2; ++row) {
        for (int k = 0; k < squares; ++k) {
            const Colour c = (row + k) % 2 == 0 ? paint : Colour::hex(0x151515);
            const TrackSample &p = rowsOfLine[row], &q = rowsOfLine[row + 1];
            const float l0 = p.width * (static_cast<float>(k) / squares - 0.5f);
            const float l1 = p.width * (static_cast<float>(k + 1) / squares - 0.5f);
            const std::uint32_t a = b.vertex(onRoad(p, l0, kLineLift * 1.5f), p.up, {0, 0}, c);
            const std::uint32_t bb = b.vertex(onRoad(q, l0, kLineLift * 1.5f), q.up, {0, 1}, c);
            const std::uint32_t cc = b.vertex(onRoad(q, l1, kLineLift * 1.5f), q.up, {1, 1}, c);
            const std::uint32_t d = b.vertex(onRoad(p, l1, kLineLift * 1.5f), p.up, {1, 0}, c);
            b.quad(a, bb, cc, d);
        }
    }
}

void buildKerbs(const TrackShape& shape, const TrackData& track, MeshData& mesh) {
    if (shape.theme.surface.type == "dirt") return;  // loose edges, no kerbs
    const Colour stripe = shape.theme.palette.kerb, between = shape.theme.palette.kerbOther;
    MeshBuilder b(mesh);
    b.material("kerb");
    const std::vector<float> curvature = smoothedCurvature(track.samples, 10.0f);
    const std::size_t n = track.samples.size();
    // Kerb cross-section: lateral beyond the road edge and lift, metres; slopes up then down.
    const vec2 profile[] = {
        {-0.15f, 0.004f}, {0.25f, 0.05f}, {kKerbWidth - 0.25f, 0.05f}, {kKerbWidth, 0.0f}};
    for (std::size_t i = 0; i < n; ++i) {
        // Keep kerbs a few samples either side of where the corner is tight enough.
        bool corner = false;
        for (int k = -3; k <= 3 && !corner; ++k)
            corner = std::abs(curvature[(i + n + k) % n]) > kKerbCurvature;
        if (!corner) continue;
        const TrackSample& s = track.samples[i];
        const TrackSample& e = track.samples[(i + 1) % n];
        // Stripes 4 m long; the colour keys off the distance so both sides line up.
        const Colour c = static_cast<int>(s.distance / 4.0f) % 2 == 0 ? stripe : between;
        for (float side : {-1.0f, 1.0f}) {
            std::uint32_t first = b.nextIndex();
            for (const TrackSample* t : {&s, &e})
                for (const vec2& p : profile)
                    b.vertex(onRoad(*t, side * (0.5f * t->width + p.x), p.y), t->up, {p.x, t->distance}, c);
            const std::uint32_t across = 4;
            for (std::uint32_t k = 0; k + 1 < across; ++k) {
                const std::uint32_t a = first + k, bb = first + across + k;
                if (side > 0)
                    b.quad(a, bb, bb + 1, a + 1);
                else
                    b.quad(a, a + 1, bb + 1, bb);
            }
        }
    }
    computeCreasedNormals(mesh, 30.0f);
}

void buildVerges(const TrackShape& shape, const TrackData& track, MeshData& mesh) {
    MeshBuilder b(mesh);
    b.material("verge");
    const std::vector<float> distances = distancesOf(track.samples);
    for (float side : {-1.0f, 1.0f}) {
        std::vector<std::vector<vec3>> rows;
        for (const TrackSample& s : track.samples) {
            const vec3 edge = onRoad(s, side * 0.5f * s.width, -0.01f);
            const vec3 flatRight = engine::safeNormalize(vec3(s.right.x, 0, s.right.z));
            std::vector<vec3> row;
            for (int k = 0; k <= 3; ++k) {
                const float t = static_cast<float>(k) / 3.0f;
                // Falls 0.12 m towards the barrier so rain would run off the road.
                row.push_back(edge + flatRight * (side * (shape.vergeWidth + 0.3f) * t) +
                              vec3(0, -0.12f * t, 0));
            }
            if (side < 0) std::reverse(row.begin(), row.end());
            rows.push_back(row);
        }
        addLoopRibbon(b, rows, distances, track.length, 4.0f, shape.theme.palette.verge);
    }
    computeSmoothNormals(mesh);
}

}  // namespace

void buildRoadSurfaces(const TrackShape& shape, TrackData& track) {
    buildRoad(shape, track, track.meshes.road);
    computeSmoothNormals(track.meshes.road);
    computeTangents(track.meshes.road);
    buildLines(shape, track, track.meshes.lines);
    buildKerbs(shape, track, track.meshes.kerbs);
    buildVerges(shape, track, track.meshes.verges);
}

void buildBarriers(const TrackShape& shape, TrackData& track) {
    const float h = shape.barrierHeight, t = shape.barrierThickness;
    // Clockwise cross-section from the foot of the road-facing side: a smooth sloped face so a
    // glancing car slides along, then a rounded top. (outward from the inner face, up), metres.
    const std::vector<vec2> profile = {{0, -0.5f},         {0, 0.12f}, {0.1f, 0.32f},
                                       {0.16f, h - 0.12f}, {0.24f, h}, {t - 0.12f, h},
                                       {t, h - 0.14f},     {t, -0.5f}, {0, -0.5f}};
    MeshData& mesh = track.meshes.barriers;
    MeshBuilder b(mesh);
    b.material("barrier");
    std::vector<float> distances;
    for (const TrackSample& s : track.samples)
        distances.push_back(s.distance);
    for (float side : {-1.0f, 1.0f}) {
        std::vector<std::vector<vec3>> rows;
        for (const TrackSample& s : track.samples) {
            const vec3 edge = s.position + s.right * (side * 0.5f * s.width);
            const vec3 flatRight = engine::safeNormalize(vec3(s.right.x, 0, s.right.z));
            const float inner = barrierOffset(shape, s) - 0.5f * s.width;
            std::vector<vec3> row;
            for (const vec2& p : profile)
                row.push_back(edge + flatRight * (side * (inner + p.x)) + vec3(0, p.y, 0));
            if (side < 0) std::reverse(row.begin(), row.end());  // mirroring flips the winding
            rows.push_back(row);
        }
        addLoopRibbon(b, rows, distances, track.length, 4.0f, shape.theme.palette.barrier, kRibbonTolerance);

        // Colliders: one thick box for every two samples, covering the wall from its foot.
        const std::size_t n = track.samples.size();
        auto foot = [&](const TrackSample& s) {
            const vec3 flatRight = engine::safeNormalize(vec3(s.right.x, 0, s.right.z));
            const vec3 edge = s.position + s.right * (side * 0.5f * s.width);
            const float inner = barrierOffset(shape, s) - 0.5f * s.width;
            return edge + flatRight * (side * (inner + 0.5f * t));
        };
        for (std::size_t i = 0; i < n; i += 2) {
            const vec3 a = foot(track.samples[i]), c = foot(track.samples[(i + 2) % n]);
            const vec3 along(c.x - a.x, 0, c.z - a.z);
            OrientedBox box;
            box.rotation = engine::lookRotation(engine::safeNormalize(along), vec3(0, 1, 0));
            box.centre = 0.5f * (a + c) + vec3(0, 0.5f * h - 0.25f, 0);
            box.halfExtents = {0.5f * t, 0.5f * h + 0.25f, 0.5f * glm::length(along) + 0.3f};
            track.barrierColliders.push_back(box);
        }
    }
    computeCreasedNormals(mesh, 50.0f);
}

}  // namespace content
