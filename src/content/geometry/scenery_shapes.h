#pragma once

#include <string>
#include <vector>

#include "content/geometry/primitives.h"

namespace content::scenery {

/// Small building blocks for the scenery library: each appends a closed, tinted shape.

inline quat yaw(float degrees) {
    return glm::angleAxis(degrees * engine::kDegToRad, vec3(0, 1, 0));
}

/// Appends `part` moved by `transform`, painting its new vertices `colour`.
inline void addTinted(MeshBuilder& b, const MeshData& part, const glm::mat4& transform,
                      const Colour& colour) {
    const std::size_t first = b.mesh().positions.size();
    b.append(part, transform);
    for (std::size_t i = first; i < b.mesh().colours.size(); ++i)
        b.mesh().colours[i] = colour;
}

inline void box(MeshBuilder& b, const std::string& material, const vec3& centre, const vec3& half,
                const Colour& colour, const quat& rotation = quat(1, 0, 0, 0)) {
    addTinted(b, makeBox(material, half), placement(centre, rotation), colour);
}

/// Surface of revolution standing on `base`: each profile point is (height, radius).
inline void latheUp(MeshBuilder& b, const std::string& material, const std::vector<vec2>& profile,
                    int segments, const vec3& base, const Colour& colour) {
    const quat xToY = glm::angleAxis(0.5f * engine::kPi, vec3(0, 0, 1));
    addTinted(b, makeLathe(material, profile, segments), placement(base, xToY), colour);
}

/// Upright closed cylinder from `base` up `height` metres.
inline void column(MeshBuilder& b, const std::string& material, float radius, float height, const vec3& base,
                   const Colour& colour, int segments = 10) {
    latheUp(b, material, {{0, 0}, {0, radius}, {height, radius}, {height, 0}}, segments, base, colour);
}

/// A rough ball of the given radius: a coarse sphere pushed in and out by a fixed hash, so the
/// faces read as chipped stone or clumped leaves.
inline void lump(MeshBuilder& b, const std::string& material, const vec3& centre, const vec3& radius,
                 const Colour& colour, float roughness, int seed) {
    std::vector<vec2> profile;
    constexpr int kRings = 6;
    for (int i = 0; i <= kRings; ++i) {
        const float a = engine::kPi * static_cast<float>(i) / kRings;
        profile.push_back({-std::cos(a), std::sin(a)});
    }
    MeshData ball = makeLathe(material, profile, 8);
    for (vec3& p : ball.positions) {
        const float h =
            std::sin(p.x * 12.9898f + p.y * 78.233f + p.z * 37.719f + static_cast<float>(seed) * 4.1f);
        const float jitter = 1.0f + roughness * (std::fmod(std::abs(h * 43758.5453f), 1.0f) - 0.5f);
        p *= jitter;
    }
    const quat xToY = glm::angleAxis(0.5f * engine::kPi, vec3(0, 0, 1));
    const glm::mat4 t =
        glm::translate(glm::mat4(1.0f), centre) * glm::scale(glm::mat4(1.0f), radius) * glm::mat4_cast(xToY);
    addTinted(b, ball, t, colour);
}

/// Finishes a library mesh: faceted normals where faces meet sharply, and bounds.
inline MeshData finish(MeshData mesh, float creaseDegrees = 35.0f) {
    computeCreasedNormals(mesh, creaseDegrees);
    computeBounds(mesh);
    return mesh;
}

}  // namespace content::scenery
