#pragma once

#include "content/geometry/track_data.h"

namespace content {

/// A simple car for judging a track: a speed cap, cornering grip and straight-line
/// acceleration and braking, in metres and seconds.
struct PaceModel {
    float topSpeed = 50.0f;     // m/s (180 km/h)
    float lateralGrip = 10.0f;  // m/s^2, as the speed zones assume
    float acceleration = 5.0f;  // m/s^2
    float braking = 9.0f;       // m/s^2
};

/// Seconds a flying lap takes on the centre line: each sample's speed is capped by the corner
/// (v^2 = grip x radius) and by how fast the car can speed up after, and slow down before, it.
float estimateLapSeconds(const TrackData& track, const PaceModel& car = {});

}  // namespace content
