/*
 * Answers queries on a built track without changing it: terrain height under a point, the centre
 * line blended at a lap distance, and the sample nearest a point. The lap query treats the samples
 * as an evenly spaced closed loop, so samples and length must be filled first.
 */
#include "content/geometry/track_data.h"

namespace content {

float Heightfield::height(float x, float z) const {
    if (columns < 2 || rows < 2) return 0.0f;
    // Stopping just short of the last vertex leaves a neighbour to read: with 5 columns fx ends at
    // 3.9999, so c is 3 and c + 1 is 4.
    const float fx = std::clamp((x - origin.x) / cell, 0.0f, static_cast<float>(columns - 1) - 1e-4f);
    const float fz = std::clamp((z - origin.y) / cell, 0.0f, static_cast<float>(rows - 1) - 1e-4f);
    const int c = static_cast<int>(fx), r = static_cast<int>(fz);
    const float u = fx - static_cast<float>(c), v = fz - static_cast<float>(r);
    const float h00 = at(c, r), h10 = at(c + 1, r), h01 = at(c, r + 1), h11 = at(c + 1, r + 1);
    // Each cell is split along its (c, r) to (c + 1, r + 1) diagonal, as the mesh is.
    if (u >= v) return h00 + (h10 - h00) * u + (h11 - h10) * v;
    return h00 + (h11 - h01) * u + (h01 - h00) * v;
}

TrackSample TrackData::sampleAt(float distance) const {
    const std::size_t n = samples.size();
    // Adding the length lifts negative distances into the lap: -12 on a 1000 m lap becomes 988.
    const float d = std::fmod(std::fmod(distance, length) + length, length);
    const float step = length / static_cast<float>(n);
    const std::size_t i = std::min(static_cast<std::size_t>(d / step), n - 1);
    const TrackSample& a = samples[i];
    const TrackSample& b = samples[(i + 1) % n];
    const float t = engine::clamp01((d - a.distance) / step);
    TrackSample s = a;
    s.position = glm::mix(a.position, b.position, t);
    s.forward = engine::safeNormalize(glm::mix(a.forward, b.forward, t));
    s.right = engine::safeNormalize(glm::mix(a.right, b.right, t));
    s.up = engine::safeNormalize(glm::mix(a.up, b.up, t));
    s.width = glm::mix(a.width, b.width, t);
    s.banking = glm::mix(a.banking, b.banking, t);
    s.curvature = glm::mix(a.curvature, b.curvature, t);
    // Set from d, not mixed, because past the last sample b is the first one and its distance
    // starts the lap again.
    s.distance = d;
    return s;
}

std::size_t TrackData::nearestSample(const vec3& point, float* lateral) const {
    std::size_t best = 0;
    float bestDistance = 1e30f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const vec3 d = point - samples[i].position;
        // Height is left out of the choice, but the lateral offset below uses the full banked
        // right vector.
        const float dd = d.x * d.x + d.z * d.z;
        if (dd < bestDistance) {
            bestDistance = dd;
            best = i;
        }
    }
    if (lateral) *lateral = glm::dot(point - samples[best].position, samples[best].right);
    return best;
}

}  // namespace content
