#pragma once

// Conversions between the engine's GLM types and Bullet's. Both use the same component order and
// numeric conventions, so values pass through unchanged.
#include "engine/core/maths.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

inline btVector3 toBt(const vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline vec3 toVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline quat toQuat(const btQuaternion& q) {
    return quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform toBt(const vec3& p, const quat& r) {
    return btTransform(toBt(r), toBt(p));
}

}  // namespace engine
