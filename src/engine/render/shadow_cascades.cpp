#include "engine/render/shadow_cascades.h"

#include <algorithm>
#include <cmath>

namespace engine {

vec2 sliceBoundingSphere(const ShadowViewSlice& s) {
    // A slice corner is sqrt(k) times its depth away from the axis. The sphere through the near
    // and the far corners is centred at depth (n + f)(1 + k) / 2; past the far plane the far
    // rectangle's own circle is smaller and holds the near one.
    float k = s.tanHalfFovY * s.tanHalfFovY * (1.0f + s.aspect * s.aspect);
    float n = s.nearDistance, f = s.farDistance;
    float centre = 0.5f * (n + f) * (1.0f + k);
    if (centre >= f) return {f, f * std::sqrt(k)};
    float radius = std::sqrt((f - centre) * (f - centre) + f * f * k);
    return {centre, radius};
}

ShadowCascade fitShadowCascade(const ShadowViewSlice& slice, const quat& lightRotation, int resolution,
                               float casterDistance) {
    ShadowCascade c;
    vec2 sphere = sliceBoundingSphere(slice);
    // Rounded up to a sixteenth of a metre, so float noise in the lens values cannot change it.
    c.sphereRadius = std::ceil(sphere.y * 16.0f) / 16.0f;
    c.texelSize = 2.0f * c.sphereRadius / float(std::max(resolution, 1));
    vec3 centre = slice.position + slice.forward * sphere.x;

    mat4 lightToWorld = glm::mat4_cast(lightRotation);
    mat4 worldToLight = glm::transpose(lightToWorld);
    vec3 l = vec3(worldToLight * vec4(centre, 1.0f));
    l.x = std::floor(l.x / c.texelSize) * c.texelSize;
    l.y = std::floor(l.y / c.texelSize) * c.texelSize;
    c.lightSpaceCentre = vec2(l);
    c.sphereCentre = vec3(lightToWorld * vec4(l, 1.0f));

    vec3 direction = lightRotation * vec3(0, 0, 1);
    float back = c.sphereRadius + casterDistance;
    c.eye = c.sphereCentre - direction * back;
    c.view =
        glm::scale(mat4(1), vec3(1, 1, -1)) * glm::inverse(glm::translate(mat4(1), c.eye) * lightToWorld);
    float r = c.sphereRadius;
    c.projection = glm::orthoRH_NO(-r, r, -r, r, 0.0f, back + r);
    c.viewProjection = c.projection * c.view;
    return c;
}

std::array<float, kMaxShadowCascades> cascadeFarDistances(int cascades, float distance, float split) {
    std::array<float, kMaxShadowCascades> out{};
    if (cascades <= 1) {
        out[0] = distance;
        return out;
    }
    out[0] = distance * std::clamp(split, 0.05f, 0.95f);
    out[1] = distance;
    return out;
}

}  // namespace engine
