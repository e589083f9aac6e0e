#pragma once

#include "engine/core/maths.h"
#include "engine/render/mesh.h"

#include <array>
#include <span>

namespace engine {

/// A plane facing into a volume: a point p is inside where dot(normal, p) + distance >= 0.
struct CullPlane {
    vec3 normal{0, 1, 0};   // unit length
    float distance = 0.0f;  // metres
};

/// A convex volume as up to twelve planes facing in. A box is outside when it lies wholly behind
/// any one of them, so boxes near the volume's edges may pass though they miss it: culling with
/// it never drops what is inside.
class CullVolume {
  public:
    static constexpr int kMaxPlanes = 12;

    /// The six planes of a GL clip matrix's frustum: left, right, bottom, top, near, far.
    static CullVolume frustum(const mat4& viewProjection);

    void add(const CullPlane& plane);
    bool overlaps(const Bounds& box) const;
    std::span<const CullPlane> planes() const { return {planes_.data(), static_cast<std::size_t>(count_)}; }

  private:
    std::array<CullPlane, kMaxPlanes> planes_{};
    int count_ = 0;
};

/// Narrows a cascade's volume to the casters whose shadow can fall into a camera's view. `view` is
/// the camera's frustum with its far plane at the shadows' distance; `lightTravel` the way the
/// light travels. A caster's shadow lies along `lightTravel` from it, so a view plane that the
/// light travels away from (or along) bounds the shadows of whatever lies behind it: those planes
/// are added, moved out by `margin` metres for the filter's reach and the receivers' normal offset.
void addShadowReceiverPlanes(CullVolume& cascade, const CullVolume& view, const vec3& lightTravel,
                             float margin);

}  // namespace engine
