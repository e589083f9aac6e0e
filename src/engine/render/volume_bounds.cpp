#include "engine/render/volume_bounds.h"

#include <algorithm>

namespace engine {

float volumeDistance(const VolumeBounds& bounds, const mat4& localToWorld, const vec3& point) {
    if (bounds.shape == VolumeShape::Sphere) {
        vec3 centre = vec3(localToWorld * vec4(bounds.center, 1.0f));
        float scale = std::max({glm::length(vec3(localToWorld[0])), glm::length(vec3(localToWorld[1])),
                                glm::length(vec3(localToWorld[2]))});
        return std::max(0.0f, glm::distance(centre, point) - bounds.radius * scale);
    }
    // The closest point of the box is found in local space and measured in world space, so a scaled
    // box fades over the same world distance on every side.
    vec3 local = vec3(glm::inverse(localToWorld) * vec4(point, 1.0f));
    vec3 half = bounds.size * 0.5f;
    vec3 closest = glm::clamp(local, bounds.center - half, bounds.center + half);
    if (closest == local) return 0.0f;
    return glm::distance(vec3(localToWorld * vec4(closest, 1.0f)), point);
}

float volumeBlendFactor(float distance, float blendDistance) {
    if (distance <= 0.0f) return 1.0f;
    if (blendDistance <= 0.0f) return 0.0f;
    return clamp01(1.0f - distance / blendDistance);
}

}  // namespace engine
