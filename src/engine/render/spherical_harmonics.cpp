#include "engine/render/spherical_harmonics.h"

namespace engine {
namespace {

// Convolution of each band with the clamped cosine, divided by pi: A0 = pi, A1 = 2pi/3, A2 = pi/4.
constexpr float kBand0 = 1.0f;
constexpr float kBand1 = 2.0f / 3.0f;
constexpr float kBand2 = 0.25f;
constexpr float kBandOf[9] = {kBand0, kBand1, kBand1, kBand1, kBand2, kBand2, kBand2, kBand2, kBand2};

}  // namespace

std::array<float, 9> SphericalHarmonicsL2::basis(const vec3& d) {
    return {0.282095f,
            0.488603f * d.y,
            0.488603f * d.z,
            0.488603f * d.x,
            1.092548f * d.x * d.y,
            1.092548f * d.y * d.z,
            0.315392f * (3.0f * d.z * d.z - 1.0f),
            1.092548f * d.x * d.z,
            0.546274f * (d.x * d.x - d.y * d.y)};
}

void SphericalHarmonicsL2::addAmbientLight(const vec3& colour) {
    // A constant radiance c projects onto Y00 only: c * Y00 * 4pi.
    coefficients[0] += colour * (0.282095f * 4.0f * kPi);
}

void SphericalHarmonicsL2::addDirectionalLight(const vec3& direction, const vec3& colour, float intensity) {
    // A delta of radiance from the direction: its projection is the basis there.
    auto y = basis(safeNormalize(direction));
    for (std::size_t i = 0; i < 9; ++i)
        coefficients[i] += colour * (intensity * y[i]);
}

vec3 SphericalHarmonicsL2::evaluate(const vec3& normal) const {
    auto y = basis(normal);
    vec3 r(0.0f);
    for (std::size_t i = 0; i < 9; ++i)
        r += coefficients[i] * (kBandOf[i] * y[i]);
    return r;
}

SphericalHarmonicsL2 SphericalHarmonicsL2::operator+(const SphericalHarmonicsL2& o) const {
    SphericalHarmonicsL2 r;
    for (std::size_t i = 0; i < 9; ++i)
        r.coefficients[i] = coefficients[i] + o.coefficients[i];
    return r;
}

SphericalHarmonicsL2 SphericalHarmonicsL2::operator*(float s) const {
    SphericalHarmonicsL2 r;
    for (std::size_t i = 0; i < 9; ++i)
        r.coefficients[i] = coefficients[i] * s;
    return r;
}

std::array<vec4, 9> SphericalHarmonicsL2::shaderConstants() const {
    // The shader multiplies by the polynomial of each basis function without its constant.
    constexpr float kConstant[9] = {0.282095f, 0.488603f, 0.488603f, 0.488603f, 1.092548f,
                                    1.092548f, 0.315392f, 1.092548f, 0.546274f};
    std::array<vec4, 9> out;
    for (std::size_t i = 0; i < 9; ++i)
        out[i] = vec4(coefficients[i] * (kBandOf[i] * kConstant[i]), 0.0f);
    return out;
}

}  // namespace engine
