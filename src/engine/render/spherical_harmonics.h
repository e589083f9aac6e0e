#pragma once

#include "engine/core/colour.h"
#include "engine/core/maths.h"

#include <array>

namespace engine {

/// Order-2 spherical harmonics of RGB irradiance: 9 coefficients per channel, in the real basis
/// order Y00, Y1-1, Y10, Y11, Y2-2, Y2-1, Y20, Y21, Y22. evaluate() returns the irradiance divided
/// by pi (the diffuse colour of a white Lambert surface), with the cosine lobe's convolution
/// folded in (Ramamoorthi and Hanrahan 2001, "An efficient representation for irradiance
/// environment maps").
struct SphericalHarmonicsL2 {
    std::array<vec3, 9> coefficients{};

    void clear() { coefficients.fill(vec3(0)); }
    /// Adds a constant radiance from every direction.
    void addAmbientLight(const vec3& colour);
    /// Adds a directional light arriving from `direction` (unit, pointing toward the light):
    /// evaluating in that direction then gives about colour / pi x (lobe-convolved) intensity.
    void addDirectionalLight(const vec3& direction, const vec3& colour, float intensity);
    /// Diffuse lighting for a surface with the unit normal.
    vec3 evaluate(const vec3& normal) const;
    SphericalHarmonicsL2 operator+(const SphericalHarmonicsL2& o) const;
    SphericalHarmonicsL2 operator*(float s) const;
    bool operator==(const SphericalHarmonicsL2&) const = default;

    /// The 9 basis functions in a direction.
    static std::array<float, 9> basis(const vec3& direction);
    /// Packs the coefficients, already convolved and scaled for the shader's direct evaluation,
    /// into 9 vec4 (rgb, unused): what shaders read as _AmbientSH.
    std::array<vec4, 9> shaderConstants() const;
};

}  // namespace engine
