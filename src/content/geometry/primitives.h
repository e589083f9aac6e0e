#pragma once

#include <string>
#include <vector>

#include "content/geometry/mesh_data.h"

namespace content {

/// Closed shapes in local space, each one submesh of `material`; place them with
/// MeshBuilder::append and a transform.

/// Box of the given half extents about the origin, flat-shaded.
MeshData makeBox(const std::string& material, const vec3& halfExtents);

/// Surface of revolution about the local x axis. Each profile point is (x, radius); a point
/// with radius 0 becomes a pole, so a profile that starts and ends on the axis is closed.
/// Smooth-shaded; uv is (around, along profile).
/// With `closedLoop` the last profile point joins the first, as for a tyre's cross-section;
/// run such a loop along +x at its larger radius so that it faces outward.
MeshData makeLathe(const std::string& material, const std::vector<vec2>& profile, int segments,
                   bool closedLoop = false);

/// Ring about the local z axis: `major` radius to the tube centre, `minor` tube radius.
MeshData makeTorus(const std::string& material, float major, float minor, int segmentsMajor,
                   int segmentsMinor);

/// Closed cylinder along the local x axis from x = 0 to x = length.
MeshData makeCylinder(const std::string& material, float radius, float length, int segments);

/// Transform helpers: translation, then rotation, then scale, as the engine composes them.
/// Appends a box centred at `centre`, turned by `rotation`.
void addBox(MeshBuilder& builder, const std::string& material, const vec3& centre, const vec3& halfExtents,
            const quat& rotation = quat(1, 0, 0, 0));

glm::mat4 placement(const vec3& position, const quat& rotation = quat(1, 0, 0, 0),
                    const vec3& scale = vec3(1));

}  // namespace content
