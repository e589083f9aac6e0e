/*
 * Estimates a lap time by capping each sample's speed by its corner, lowering it further with an
 * acceleration pass forwards and a braking pass backwards round the loop, then summing the time
 * per step.
 */
#include "content/geometry/track_pace.h"

#include "content/geometry/track_spline.h"

namespace content {

float estimateLapSeconds(const TrackData& track, const PaceModel& car) {
    const std::size_t n = track.samples.size();
    if (n < 2) return 0.0f;
    const float step = track.length / static_cast<float>(n);
    const std::vector<float> curvature = smoothedCurvature(track.samples, 10.0f);
    std::vector<float> speed(n);
    // The 1e-6 floor keeps a dead-straight sample from dividing by zero. Grip 10 on a 100 m radius
    // gives sqrt(1000), about 31.6 m/s.
    for (std::size_t i = 0; i < n; ++i)
        speed[i] =
            std::min(car.topSpeed, std::sqrt(car.lateralGrip / std::max(std::abs(curvature[i]), 1e-6f)));
    // Two laps each way settle the wrap at the start line.
    for (std::size_t k = 0; k < 2 * n; ++k) {
        const std::size_t a = k % n, b = (k + 1) % n;
        // From v^2 = u^2 + 2as; the min means a pass can lower a speed but not raise it.
        speed[b] = std::min(speed[b], std::sqrt(speed[a] * speed[a] + 2.0f * car.acceleration * step));
    }
    for (std::size_t k = 2 * n; k > 0; --k) {
        const std::size_t a = k % n, b = (k - 1) % n;
        speed[b] = std::min(speed[b], std::sqrt(speed[a] * speed[a] + 2.0f * car.braking * step));
    }
    float seconds = 0;
    for (float v : speed)
        seconds += step / v;
    return seconds;
}

}  // namespace content
