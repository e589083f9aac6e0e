#include "engine/render/cull_volume.h"

namespace engine {

// Frustum planes from a GL clip matrix (Gribb and Hartmann, "Fast Extraction of Viewing Frustum
// Planes from the World-View-Projection Matrix").
CullVolume CullVolume::frustum(const mat4& m) {
    CullVolume v;
    const mat4 t = glm::transpose(m);
    const vec4 rows[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (const vec4& row : rows) {
        const float length = glm::length(vec3(row));
        v.add({vec3(row) / length, row.w / length});
    }
    return v;
}

void CullVolume::add(const CullPlane& plane) {
    if (count_ < kMaxPlanes) planes_[static_cast<std::size_t>(count_++)] = plane;
}

bool CullVolume::overlaps(const Bounds& box) const {
    const vec3 c = box.centre(), e = box.extents();
    for (const CullPlane& p : planes()) {
        const float reach = glm::dot(e, glm::abs(p.normal));
        if (glm::dot(p.normal, c) + p.distance < -reach) return false;
    }
    return true;
}

void addShadowReceiverPlanes(CullVolume& cascade, const CullVolume& view, const vec3& lightTravel,
                             float margin) {
    // Along the light a point's distance in front of such a plane only falls, so a box wholly
    // behind it casts wholly behind it too.
    for (const CullPlane& p : view.planes())
        if (glm::dot(p.normal, lightTravel) <= 0.0f) cascade.add({p.normal, p.distance + margin});
}

}  // namespace engine
