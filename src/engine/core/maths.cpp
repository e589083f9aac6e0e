#include "engine/core/maths.h"

namespace engine {

quat eulerToQuat(const vec3& degrees) {
    const vec3 r = degrees * kDegToRad;
    const quat qx = glm::angleAxis(r.x, vec3(1, 0, 0));
    const quat qy = glm::angleAxis(r.y, vec3(0, 1, 0));
    const quat qz = glm::angleAxis(r.z, vec3(0, 0, 1));
    // Applied z, then x, then y: the rightmost rotation acts first.
    return qy * qx * qz;
}

vec3 quatToEuler(const quat& q) {
    // Rotation matrix of y * x * z; solve for the three angles.
    const mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row] in GLM.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return vec3(wrapDegrees(x * kRadToDeg), wrapDegrees(y * kRadToDeg), wrapDegrees(z * kRadToDeg));
}

quat lookRotation(const vec3& forward, const vec3& up) {
    const vec3 f = safeNormalize(forward);
    if (f == vec3(0.0f)) return quat(1, 0, 0, 0);
    vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(vec3(1, 0, 0), f);
    r = glm::normalize(r);
    const vec3 u = glm::cross(f, r);
    return glm::quat_cast(mat3(r, u, f));
}

quat slerp(const quat& a, const quat& b, float t) {
    return glm::slerp(a, b, clamp01(t));
}

quat nlerp(const quat& a, const quat& b, float t) {
    t = clamp01(t);
    const quat bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(
        quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t));
}

}  // namespace engine
