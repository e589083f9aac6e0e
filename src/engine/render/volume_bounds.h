#pragma once

#include "engine/core/maths.h"

namespace engine {

enum class VolumeShape { Box, Sphere };

/// Where a local volume applies, in its object's local space.
struct VolumeBounds {
    VolumeShape shape = VolumeShape::Box;
    vec3 center{0.0f};
    vec3 size{1.0f};      ///< box edge lengths, metres before the object's scale
    float radius = 0.5f;  ///< sphere radius, metres before the object's largest scale
};

/// Distance in metres from a world point to the bounds placed by localToWorld; 0 inside.
float volumeDistance(const VolumeBounds& bounds, const mat4& localToWorld, const vec3& point);
/// How much a volume applies at a distance outside its bounds: 1 inside, falling linearly to 0 at
/// blendDistance; nothing outside when blendDistance is 0.
float volumeBlendFactor(float distance, float blendDistance);

}  // namespace engine
