#pragma once

// Vectors, matrices and quaternions are GLM's, used directly. The engine's space is left-handed:
// +x right, +y up, +z forward; a positive yaw turns right; a view looks along its own -z.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using glm::ivec2;
using glm::mat3;
using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

/// a + (b - a) * t with t clamped to 0..1.
inline float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
inline vec3 lerp(const vec3& a, const vec3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
inline float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float inverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}
inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
/// Wraps an angle in degrees into 0..360.
inline float wrapDegrees(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    return r < 0.0f ? r + 360.0f : r;
}
/// Shortest signed difference from a to b in degrees, in -180..180.
inline float deltaAngle(float a, float b) {
    float d = wrapDegrees(b - a);
    return d > 180.0f ? d - 360.0f : d;
}

/// Rotation from Euler angles in degrees, applied z first, then x, then y (roll, pitch, yaw).
quat eulerToQuat(const vec3& degrees);
/// Euler angles in degrees of a rotation, each in 0..360; inverse of eulerToQuat.
vec3 quatToEuler(const quat& rotation);
/// Rotation whose forward (+z) looks along direction with the given up.
quat lookRotation(const vec3& forward, const vec3& up = vec3(0, 1, 0));
/// Spherical interpolation with t clamped to 0..1.
quat slerp(const quat& a, const quat& b, float t);
/// Normalised quaternion interpolation with t clamped to 0..1, the shorter way round.
quat nlerp(const quat& a, const quat& b, float t);
/// Normalises v, giving zero for vectors shorter than 1e-5.
inline vec3 safeNormalize(const vec3& v) {
    const float len = glm::length(v);
    return len < 1e-5f ? vec3(0.0f) : v / len;
}

}  // namespace engine
