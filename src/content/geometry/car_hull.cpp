#include "content/geometry/car_hull.h"

namespace content {
namespace {

float catmullRom(float p0, float p1, float p2, float p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

CarSection interpolate(const std::vector<CarSection>& s, float z) {
    const int n = static_cast<int>(s.size());
    int i = 0;
    while (i < n - 2 && z > s[i + 1].z)
        ++i;
    const float t = engine::clamp01((z - s[i].z) / (s[i + 1].z - s[i].z));
    const CarSection& a = s[std::max(i - 1, 0)];
    const CarSection& b = s[i];
    const CarSection& c = s[i + 1];
    const CarSection& d = s[std::min(i + 2, n - 1)];
    auto f = [&](float CarSection::*m) { return catmullRom(a.*m, b.*m, c.*m, d.*m, t); };
    CarSection out;
    out.z = z;
    out.halfWidth = std::max(f(&CarSection::halfWidth), 0.1f);
    out.sill = f(&CarSection::sill);
    out.belt = std::max(f(&CarSection::belt), out.sill + 0.08f);
    out.top = std::max(f(&CarSection::top), out.belt + 0.03f);
    out.topHalfWidth = std::clamp(f(&CarSection::topHalfWidth), 0.05f, out.halfWidth * 0.97f);
    return out;
}

/// Superellipse coordinate: sign(v) |v|^(2/n).
float superPow(float v, float n) {
    return std::copysign(std::pow(std::abs(v), 2.0f / n), v);
}

/// Points at the given fractions of the arc length along a curve given densely.
std::vector<vec2> resample(const std::vector<vec2>& dense, const std::vector<float>& fractions) {
    std::vector<float> length(dense.size(), 0.0f);
    for (std::size_t i = 1; i < dense.size(); ++i)
        length[i] = length[i - 1] + glm::length(dense[i] - dense[i - 1]);
    std::vector<vec2> out;
    std::size_t k = 1;
    for (float fraction : fractions) {
        const float target = length.back() * fraction;
        while (k < dense.size() - 1 && length[k] < target)
            ++k;
        const float span = length[k] - length[k - 1];
        const float t = span > 0.0f ? engine::clamp01((target - length[k - 1]) / span) : 0.0f;
        out.push_back(glm::mix(dense[k - 1], dense[k], t));
    }
    return out;
}

/// `count` + 1 fractions spread evenly from 0 to 1.
std::vector<float> evenly(int count) {
    std::vector<float> out;
    for (int i = 0; i <= count; ++i)
        out.push_back(static_cast<float>(i) / static_cast<float>(count));
    return out;
}

/// Where the greenhouse's points lie along its arc, belt to roof centre. The roof rail (the
/// segment after the first half) sits half way round, except toward the windscreen, where it
/// runs out and down toward the belt as the A-pillar: the windscreen spans the front of the
/// cabin, the pillars stand at its sides, and the side windows taper into them.
std::vector<float> greenhouseStations(const CarShape& shape, float z) {
    constexpr int kHalfUpper = CarHull::kUpperSegments / 2;
    const CarCabin& c = shape.cabin;
    const float down = glm::smoothstep(c.roofFront - 0.2f, c.windscreenBase - 0.1f, z);
    const float rail = glm::mix(0.5f, 0.12f, down);
    const float pillar = 1.0f / CarHull::kUpperSegments;
    std::vector<float> out;
    for (int i = 0; i <= kHalfUpper; ++i)
        out.push_back(rail * static_cast<float>(i) / kHalfUpper);
    for (int i = 1; i <= kHalfUpper; ++i)
        out.push_back(glm::mix(rail + pillar, 1.0f, static_cast<float>(i - 1) / (kHalfUpper - 1)));
    return out;
}

/// Right half of a section, bottom centre to roof centre, kHalf + 1 points.
std::vector<vec2> halfProfile(const CarShape& shape, const CarSection& s) {
    constexpr int kDense = 200;
    std::vector<vec2> lower, upper;
    for (int i = 0; i <= kDense; ++i) {
        // Lower body: quarter superellipse from the bottom centre round to the side at the belt.
        const float a = -0.5f * engine::kPi * (1.0f - static_cast<float>(i) / kDense);
        const float x0 = superPow(std::cos(a), shape.lowerRoundness);
        const float y0 = superPow(std::sin(a), shape.lowerRoundness);  // -1 at the bottom, 0 at belt
        const float bulge = shape.flare * std::sin(engine::kPi * -y0);
        lower.push_back({x0 * s.halfWidth + bulge * x0, s.belt + y0 * (s.belt - s.sill)});
    }
    for (int i = 0; i <= kDense; ++i) {
        // Greenhouse: from the belt round to the roof centre, narrowing towards the top.
        const float a = 0.5f * engine::kPi * static_cast<float>(i) / kDense;
        const float x0 = superPow(std::cos(a), shape.upperRoundness);
        const float y0 = superPow(std::sin(a), shape.upperRoundness);
        upper.push_back({x0 * glm::mix(s.halfWidth, s.topHalfWidth, y0), s.belt + y0 * (s.top - s.belt)});
    }
    std::vector<vec2> out = resample(lower, evenly(CarHull::kLowerSegments));
    std::vector<vec2> top = resample(upper, greenhouseStations(shape, s.z));
    out.insert(out.end(), top.begin() + 1, top.end());
    out.front().x = 0.0f;
    out.back().x = 0.0f;
    return out;
}

/// One ring's place along z and how far it is rolled round the nose or tail: `roll` is 1 along
/// the body and falls to 0 at the very end.
struct RingStation {
    float z;
    float roll;
    bool tail;
};

/// Ring positions along z: evenly spaced in the middle, and spaced by angle over the rounded
/// nose and tail so the shrinking rings stay evenly curved.
std::vector<RingStation> ringStations(const CarShape& shape) {
    constexpr int kEnd = 6;
    constexpr float kStep = 0.045f;  // metres between rings: dense enough to dent
    const float rear = shape.sections.front().z, front = shape.sections.back().z;
    const float rt = std::min(shape.tailRounding, shape.length() * 0.2f);
    const float rn = std::min(shape.noseRounding, shape.length() * 0.2f);
    std::vector<RingStation> out;
    for (int k = 0; k < kEnd; ++k) {
        const float a = 0.5f * engine::kPi * static_cast<float>(k) / kEnd;
        out.push_back({rear + rt * (1.0f - std::cos(a)), std::sin(a), true});
    }
    const float middle = (front - rn) - (rear + rt);
    const int steps = std::max(2, static_cast<int>(std::ceil(middle / kStep)));
    for (int i = 0; i <= steps; ++i)
        out.push_back({rear + rt + middle * static_cast<float>(i) / steps, 1.0f, false});
    for (int k = kEnd - 1; k >= 0; --k) {
        const float a = 0.5f * engine::kPi * static_cast<float>(k) / kEnd;
        out.push_back({front - rn * (1.0f - std::cos(a)), std::sin(a), false});
    }
    return out;
}

/// Rolls an end ring round: a soft end shrinks towards the middle of the lower body, keeping
/// the nose low; a tail panel is the ring drawn in by the same distance all round, a flat
/// face with an edge of `tailRounding` metres radius.
void rollEnd(const CarShape& shape, const CarSection& s, const RingStation& station,
             std::vector<vec2>& half) {
    if (station.roll >= 1.0f) return;
    if (station.tail && shape.tailPanel) {
        float top = half.front().y, bottom = half.front().y, width = 0.0f;
        for (const vec2& p : half) {
            top = std::max(top, p.y);
            bottom = std::min(bottom, p.y);
            width = std::max(width, p.x);
        }
        const float inset = shape.tailRounding * (1.0f - station.roll);
        const float cy = 0.5f * (top + bottom), hh = 0.5f * (top - bottom);
        const float sx = std::max(1.0f - inset / width, 0.1f), sy = std::max(1.0f - inset / hh, 0.1f);
        for (vec2& p : half)
            p = {p.x * sx, cy + (p.y - cy) * sy};
        return;
    }
    const float scale = glm::mix(0.3f, 1.0f, station.roll);
    const float cy = 0.5f * (s.sill + s.belt);
    const float sy = glm::mix(1.0f, scale, 0.6f);
    for (vec2& p : half)
        p = {p.x * scale, cy + (p.y - cy) * sy};
}

/// Moves the flank point nearest the arch's edge onto it, up or down by at most half the gap to
/// its neighbours, so that the edge where the skin turns into the well follows the circle
/// instead of stepping from ring point to ring point.
void snapToArch(float inner, float edgeY, std::vector<vec2>& ring) {
    for (bool right : {true, false}) {
        auto at = [&](int j) -> vec2& { return ring[right ? j : CarHull::kRingPoints - j]; };
        int best = -1;
        for (int j = 1; j < CarHull::kLowerSegments; ++j)
            if (std::abs(at(j).x) > inner &&
                (best < 0 || std::abs(at(j).y - edgeY) < std::abs(at(best).y - edgeY)))
                best = j;
        if (best < 0) continue;
        const float below = at(best).y - at(best - 1).y, above = at(best + 1).y - at(best).y;
        const float dy = edgeY - at(best).y;
        if (dy > 0.0f ? dy < 0.5f * above : -dy < 0.5f * below) at(best).y = edgeY;
    }
}

/// Pulls the flanks in around each wheel so the tyre sits in a well, with a small lip outside.
void shapeArches(const CarShape& shape, float z, std::vector<vec2>& ring) {
    const CarWheels& w = shape.wheels;
    const float inner = w.halfTrack - 0.5f * w.width - 0.05f;  // the well's inner wall
    const float clear = w.radius + 0.01f, arch = w.radius + shape.archGap;
    for (float wheelZ : {w.frontZ, w.rearZ})
        if (const float dz = z - wheelZ; std::abs(dz) < arch)
            snapToArch(inner, w.radius + std::sqrt(arch * arch - dz * dz), ring);
    for (float wheelZ : {w.frontZ, w.rearZ}) {
        for (int j = 0; j < CarHull::kRingPoints; ++j) {
            // Only the lower body is shaped: the greenhouse stays clear of the wheels.
            if (j > CarHull::kLowerSegments && j < CarHull::kRingPoints - CarHull::kLowerSegments) continue;
            vec2& p = ring[j];
            const float ax = std::abs(p.x);
            if (ax <= inner) continue;
            const float d = glm::length(vec2(z - wheelZ, p.y - w.radius));
            const float pull = 1.0f - glm::smoothstep(clear, arch, d);
            const float bump = (d - arch - 0.04f) / 0.035f;
            const float lip = shape.archFlare * std::exp(-bump * bump) * engine::clamp01((ax - inner) / 0.1f);
            // Compress rather than clamp so that no two points meet.
            const float x = inner + (ax - inner) * glm::mix(1.0f, 0.08f, pull) + lip * (1.0f - pull);
            p.x = std::copysign(x, p.x);
        }
    }
}

bool insidePolygon(const std::vector<vec2>& poly, vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const vec2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

float distanceToOutline(const std::vector<vec2>& poly, vec2 p) {
    float best = 1e30f;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const vec2 a = poly[j], ab = poly[i] - a;
        const float t = engine::clamp01(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f));
        best = std::min(best, glm::length(p - (a + t * ab)));
    }
    return best;
}

/// Where the skin crosses between a ring that holds p and the next one out, which does not:
/// the rings' outlines are taken to move linearly in between.
float surfaceBetween(const std::vector<vec2>& in, const std::vector<vec2>& out, float zIn, float zOut,
                     vec2 p) {
    const float a = distanceToOutline(in, p), b = distanceToOutline(out, p);
    return glm::mix(zIn, zOut, a / std::max(a + b, 1e-6f));
}

}  // namespace

CarHull buildCarHull(const CarShape& shape) {
    CarHull hull;
    for (const RingStation& station : ringStations(shape)) {
        const float z = station.z;
        const CarSection s = interpolate(shape.sections, z);
        std::vector<vec2> half = halfProfile(shape, s);
        rollEnd(shape, s, station, half);
        std::vector<vec2> ring(half.begin(), half.end());
        for (int j = CarHull::kHalf + 1; j < CarHull::kRingPoints; ++j) {
            const vec2 m = half[CarHull::kRingPoints - j];
            ring.push_back({-m.x, m.y});
        }
        shapeArches(shape, z, ring);
        hull.rings.push_back(std::move(ring));
        hull.z.push_back(z);
        hull.sections.push_back(s);
    }
    return hull;
}

CarSection CarHull::sectionAt(float at) const {
    return sections[nearestRing(at)];
}

std::size_t CarHull::nearestRing(float at) const {
    std::size_t best = 0;
    for (std::size_t i = 1; i < z.size(); ++i)
        if (std::abs(z[i] - at) < std::abs(z[best] - at)) best = i;
    return best;
}

float CarHull::frontSurfaceZ(float x, float y) const {
    for (std::size_t i = rings.size(); i-- > 0;) {
        if (!insidePolygon(rings[i], {x, y})) continue;
        if (i + 1 == rings.size()) return z[i];
        return surfaceBetween(rings[i], rings[i + 1], z[i], z[i + 1], {x, y});
    }
    return z.back();
}

float CarHull::rearSurfaceZ(float x, float y) const {
    for (std::size_t i = 0; i < rings.size(); ++i) {
        if (!insidePolygon(rings[i], {x, y})) continue;
        if (i == 0) return z[i];
        return surfaceBetween(rings[i], rings[i - 1], z[i], z[i - 1], {x, y});
    }
    return z.front();
}

float CarHull::sideX(float at, float y) const {
    const std::vector<vec2>& ring = rings[nearestRing(at)];
    float best = 0.0f;
    for (int j = 0; j < kHalf; ++j) {
        const vec2 a = ring[j], b = ring[j + 1];
        if ((a.y - y) * (b.y - y) > 0.0f || a.y == b.y) continue;
        best = std::max(best, glm::mix(a.x, b.x, (y - a.y) / (b.y - a.y)));
    }
    return best;
}

float CarHull::topY(float at) const {
    return rings[nearestRing(at)][kHalf].y;
}

float CarHull::upperY(float at, float x) const {
    const std::vector<vec2>& ring = rings[nearestRing(at)];
    x = std::abs(x);
    for (int j = kHalf; j > kLowerSegments; --j) {
        const vec2 a = ring[j], b = ring[j - 1];
        if (x <= b.x) return glm::mix(a.y, b.y, b.x > a.x ? (x - a.x) / (b.x - a.x) : 0.0f);
    }
    return ring[kLowerSegments].y;
}

vec2 CarHull::outward(std::size_t ring, int j) const {
    const std::vector<vec2>& r = rings[ring];
    const vec2 along = r[(j + 1) % kRingPoints] - r[(j + kRingPoints - 1) % kRingPoints];
    const float length = glm::length(along);
    return length > 1e-9f ? vec2(along.y, -along.x) / length : vec2(0.0f, 1.0f);
}

vec3 CarHull::inside(std::size_t ring, int j, float inset) const {
    const vec2 p = rings[ring][j % kRingPoints] - inset * outward(ring, j % kRingPoints);
    return {p.x, p.y, z[ring]};
}

}  // namespace content
