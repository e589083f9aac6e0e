#pragma once

#include "engine/core/maths.h"

namespace engine {

/// Linear or gamma-encoded RGBA in floats; HDR values above 1 are allowed.
struct Colour {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Colour() = default;
    constexpr Colour(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    static constexpr Colour white() { return {1, 1, 1, 1}; }
    static constexpr Colour black() { return {0, 0, 0, 1}; }
    static constexpr Colour clear() { return {0, 0, 0, 0}; }
    /// From 0xRRGGBB in gamma space, as designers write colours.
    static Colour hex(unsigned rgb, float alpha = 1.0f);

    vec4 vec() const { return {r, g, b, a}; }
    vec3 rgb() const { return {r, g, b}; }
    Colour operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Colour operator*(const Colour& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Colour operator+(const Colour& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    bool operator==(const Colour&) const = default;

    Colour linear() const;  ///< gamma (sRGB) to linear, alpha unchanged
    Colour gamma() const;   ///< linear to gamma (sRGB), alpha unchanged
    float maxComponent() const { return std::max(r, std::max(g, b)); }
};

float gammaToLinear(float value);
float linearToGamma(float value);
Colour lerp(const Colour& a, const Colour& b, float t);
/// Linear RGB of a black body at the given temperature in kelvin (1000..40000), normalised so the
/// largest channel is 1. Fitted to the Planckian locus.
Colour colourTemperatureToRgb(float kelvin);

}  // namespace engine
