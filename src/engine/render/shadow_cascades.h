#pragma once

#include "engine/core/maths.h"

#include <array>

namespace engine {

inline constexpr int kMaxShadowCascades = 2;

/// The part of a camera's view one cascade covers: a slice of its frustum from `nearDistance` to
/// `farDistance` metres along the view.
struct ShadowViewSlice {
    vec3 position{0.0f};         // camera, world metres
    vec3 forward{0, 0, 1};       // camera's view direction
    float tanHalfFovY = 0.577f;  // tangent of half the vertical field of view
    float aspect = 1.0f;         // width over height
    float nearDistance = 0.0f;   // metres
    float farDistance = 50.0f;   // metres
};

/// One cascade of the sun's shadow map. The square the map covers is fitted to a bounding sphere
/// of the view slice, so its size does not change when the camera turns, and the sphere's centre
/// is snapped to whole texels in light space, so the texel grid does not slide under the world:
/// together the shadow edges hold still as the camera moves and turns.
struct ShadowCascade {
    vec3 sphereCentre{0.0f};      // world metres, after snapping
    float sphereRadius = 0.0f;    // metres; the square is twice this on a side
    vec2 lightSpaceCentre{0.0f};  // the snapped centre across the light, metres (whole texels)
    float texelSize = 0.0f;       // metres per shadow-map texel
    vec3 eye{0.0f};               // where the light's orthographic view starts, world metres
    mat4 view{1.0f};              // world to the light's view (looks along the light, -z)
    mat4 projection{1.0f};        // orthographic, GL clip depth
    mat4 viewProjection{1.0f};
};

/// The smallest sphere around a frustum slice: centred on the view axis, metres from the camera
/// and radius in metres. It depends only on the slice's distances and the lens, not on where the
/// camera looks.
vec2 sliceBoundingSphere(const ShadowViewSlice& slice);

/// Fits a cascade to a slice for a light of the given rotation (the light travels along its
/// forward). `casterDistance` metres behind the sphere toward the light still cast into it.
ShadowCascade fitShadowCascade(const ShadowViewSlice& slice, const quat& lightRotation, int resolution,
                               float casterDistance = 200.0f);

/// Far distances of up to two cascades covering `distance` metres: the first ends at `split` of
/// the distance (a fraction, 0..1), the second at the distance.
std::array<float, kMaxShadowCascades> cascadeFarDistances(int cascades, float distance, float split);

}  // namespace engine
