/*
 * Derives a camera's pixel size, view and projection matrices, and converts between world and
 * viewport space. Both conversions combine worldToCamera with projection, so they agree with each
 * other for a given aspect.
 */
#include "engine/render/camera.h"

#include "engine/scene/object.h"

namespace engine {

ivec2 Camera::pixelSize(ivec2 screenRenderSize) const {
    ivec2 full = targetTexture ? ivec2(targetTexture->width(), targetTexture->height()) : screenRenderSize;
    // Adding 0.5 rounds to the nearest pixel: 225 wide at half width is 112.5, giving 113. The
    // minimum of 1 keeps aspect from dividing by zero.
    return glm::max(ivec2(1), ivec2(vec2(full) * vec2(viewportRect.z, viewportRect.w) + 0.5f));
}

float Camera::aspect(ivec2 screenRenderSize) const {
    ivec2 s = pixelSize(screenRenderSize);
    return float(s.x) / float(s.y);
}

mat4 Camera::worldToCamera() const {
    const Transform& t = transform();
    mat4 cameraToWorld = glm::translate(mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The z flip comes after the inverse, so points ahead of the object get negative view z.
    return glm::scale(mat4(1.0f), vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

mat4 Camera::projection(float aspectRatio) const {
    if (orthographic) {
        float h = orthographicSize;
        return glm::orthoRH_NO(-h * aspectRatio, h * aspectRatio, -h, h, nearClip, farClip);
    }
    return glm::perspectiveRH_NO(fieldOfView * kDegToRad, aspectRatio, nearClip, farClip);
}

vec3 Camera::viewportDirection(const vec2& p, float aspectRatio) const {
    mat4 inv = glm::inverse(projection(aspectRatio) * worldToCamera());
    vec4 a = inv * vec4(p * 2.0f - 1.0f, -1.0f, 1.0f);
    vec4 b = inv * vec4(p * 2.0f - 1.0f, 1.0f, 1.0f);
    // Subtracting the near point from the far one works for orthographic cameras too, where rays
    // are parallel.
    return safeNormalize(vec3(b) / b.w - vec3(a) / a.w);
}

vec3 Camera::worldToViewportPoint(const vec3& world, float aspectRatio) const {
    vec4 view = worldToCamera() * vec4(world, 1.0f);
    vec4 clip = projection(aspectRatio) * view;
    vec2 ndc = vec2(clip) / clip.w;
    return {ndc * 0.5f + 0.5f, -view.z};
}

mat4 deviceProjection(const mat4& projection, bool renderIntoTexture) {
    (void)renderIntoTexture;
    return projection;
}

}  // namespace engine
