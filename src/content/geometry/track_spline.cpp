/*
 * Turns a closed loop of control points into evenly spaced centre-line samples. The curve is first
 * evaluated densely to measure its length, then walked at equal distances for position, width and
 * banking. A second pass derives directions and curvature from neighbouring samples, so it needs
 * every position in place. The smoothing function averages that curvature round the loop for
 * callers that want it steadier.
 */
#include "content/geometry/track_spline.h"

namespace content {
namespace {

struct SplinePoint {
    vec3 position;
    float width, banking;
};

/// Centripetal Catmull-Rom between p1 and p2 at t in 0..1, in Barry and Goldman's pyramid form.
template <typename T>
T centripetal(const T& p0, const T& p1, const T& p2, const T& p3, float k0, float k1, float k2, float t) {
    // k0..k2 are the knot gaps; the knots are 0, k0, k0 + k1, k0 + k1 + k2.
    const float t0 = 0, t1 = k0, t2 = k0 + k1, t3 = k0 + k1 + k2;
    // Maps t onto the middle knot span. At t = 0 the pyramid reduces to p1 and at t = 1 to p2, so
    // the curve passes through the control points. The knot gaps must not be zero, as each level
    // divides by them.
    const float u = t1 + (t2 - t1) * t;
    const T a1 = p0 * ((t1 - u) / (t1 - t0)) + p1 * ((u - t0) / (t1 - t0));
    const T a2 = p1 * ((t2 - u) / (t2 - t1)) + p2 * ((u - t1) / (t2 - t1));
    const T a3 = p2 * ((t3 - u) / (t3 - t2)) + p3 * ((u - t2) / (t3 - t2));
    const T b1 = a1 * ((t2 - u) / (t2 - t0)) + a2 * ((u - t0) / (t2 - t0));
    const T b2 = a2 * ((t3 - u) / (t3 - t1)) + a3 * ((u - t1) / (t3 - t1));
    return b1 * ((t2 - u) / (t2 - t1)) + b2 * ((u - t1) / (t2 - t1));
}

SplinePoint evaluate(const std::vector<TrackPoint>& pts, std::size_t segment, float t) {
    const std::size_t n = pts.size();
    const TrackPoint& p0 = pts[(segment + n - 1) % n];
    const TrackPoint& p1 = pts[segment];
    const TrackPoint& p2 = pts[(segment + 1) % n];
    const TrackPoint& p3 = pts[(segment + 2) % n];
    auto gap = [](const TrackPoint& a, const TrackPoint& b) {
        // The square root of the distance is what makes the spline centripetal: points 100 m apart
        // get a gap of 10, points 4 m apart a gap of 2. The floor guards the divisions in
        // centripetal.
        return std::max(std::sqrt(glm::length(b.position - a.position)), 1e-3f);
    };
    const float k0 = gap(p0, p1), k1 = gap(p1, p2), k2 = gap(p2, p3);
    SplinePoint out;
    out.position = centripetal(p0.position, p1.position, p2.position, p3.position, k0, k1, k2, t);
    // Width and banking share the position's knots, so they change in step with it. Like the
    // position, they may swing slightly past the control values.
    out.width = centripetal(p0.width, p1.width, p2.width, p3.width, k0, k1, k2, t);
    out.banking = centripetal(p0.banking, p1.banking, p2.banking, p3.banking, k0, k1, k2, t);
    return out;
}

}  // namespace

std::vector<TrackSample> sampleCentreLine(const TrackShape& shape) {
    constexpr int kDense = 200;  // evaluations per segment for measuring length
    const std::size_t n = shape.points.size();
    std::vector<SplinePoint> dense;
    std::vector<float> length{0.0f};
    for (std::size_t s = 0; s < n; ++s)
        for (int i = 0; i < kDense; ++i)
            dense.push_back(evaluate(shape.points, s, static_cast<float>(i) / kDense));
    // Repeats the first point to close the loop, so the length includes the last stretch home.
    dense.push_back(dense.front());
    for (std::size_t i = 1; i < dense.size(); ++i)
        length.push_back(length.back() + glm::length(dense[i].position - dense[i - 1].position));
    const float lap = length.back();
    // Rounds up, then shares the lap out equally: 1001 m at 2 m spacing gives 501 samples about
    // 1.998 m apart. The last sample lies one step before the start and does not repeat it.
    const int count = std::max(8, static_cast<int>(std::ceil(lap / shape.sampleSpacing)));
    const float step = lap / static_cast<float>(count);

    std::vector<TrackSample> samples(count);
    std::size_t k = 1;
    for (int i = 0; i < count; ++i) {
        const float d = step * static_cast<float>(i);
        // k carries on from the previous sample, which works because d only grows.
        while (k < length.size() - 1 && length[k] < d)
            ++k;
        const float t = engine::clamp01((d - length[k - 1]) / std::max(length[k] - length[k - 1], 1e-6f));
        TrackSample& s = samples[i];
        s.position = glm::mix(dense[k - 1].position, dense[k].position, t);
        s.width = glm::mix(dense[k - 1].width, dense[k].width, t);
        s.banking = glm::mix(dense[k - 1].banking, dense[k].banking, t);
        s.distance = d;
    }
    for (int i = 0; i < count; ++i) {
        TrackSample& s = samples[i];
        const vec3 prev = samples[(i + count - 1) % count].position, next = samples[(i + 1) % count].position;
        s.forward = engine::safeNormalize(next - prev);
        // Level whatever the slope. With forward along +z this gives +x, which fixes which side
        // counts as right.
        const vec3 flatRight = engine::safeNormalize(glm::cross(vec3(0, 1, 0), s.forward));
        const vec3 flatUp = glm::cross(s.forward, flatRight);
        const float bank = s.banking * engine::kDegToRad;
        // Positive banking lowers the right side: at 10 degrees, the edge of a 12 m road is about
        // 1.04 m below the centre.
        s.right = flatRight * std::cos(bank) - flatUp * std::sin(bank);
        s.up = glm::cross(s.forward, s.right);
        // Signed heading change over the two neighbouring steps; positive turns right.
        const vec3 a = s.position - prev, b = next - s.position;
        const float turn = std::atan2(a.z * b.x - a.x * b.z, a.x * b.x + a.z * b.z);
        // Radians per metre, which is 1 / radius: 0.02 rad over a 2 m step gives 0.01, a 100 m
        // bend. Height plays no part in the angle.
        s.curvature = turn / step;
    }
    return samples;
}

std::vector<float> smoothedCurvature(const std::vector<TrackSample>& samples, float window) {
    const int n = static_cast<int>(samples.size());
    const float step = samples.size() > 1 ? samples[1].distance - samples[0].distance : 1.0f;
    // The window reaches this far to each side, not in total: 20 m at a 2 m step averages 21
    // samples. At least one neighbour each way is included.
    const int half = std::max(1, static_cast<int>(window / step));
    std::vector<float> out(n, 0.0f);
    for (int i = 0; i < n; ++i) {
        float sum = 0;
        // Wraps at both ends, so the start line is smoothed like the rest of the lap.
        for (int k = -half; k <= half; ++k)
            sum += samples[((i + k) % n + n) % n].curvature;
        out[i] = sum / static_cast<float>(2 * half + 1);
    }
    return out;
}

}  // namespace content
