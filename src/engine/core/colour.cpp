/*
 * Converts colours between gamma-encoded and linear RGB, blends them, and turns a temperature into
 * a tint. Colour::linear and Colour::gamma run the scalar curves over r, g and b and pass alpha
 * through. hex does not decode, so its result needs linear() before any light arithmetic.
 */
#include "engine/core/colour.h"

namespace engine {

// The masks drop bits above the low 24: 0xFF8000 gives (1, 0.502, 0).
Colour Colour::hex(unsigned rgb, float alpha) {
    return Colour(static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
                  static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
                  alpha);
}

float gammaToLinear(float v) {
    if (v <= 0.04045f) return v / 12.92f;
    return std::pow((v + 0.055f) / 1.055f, 2.4f);
}

float linearToGamma(float v) {
    // Negatives become 0 here, while gammaToLinear keeps them on its straight segment, so they do
    // not survive a round trip.
    if (v <= 0.0f) return 0.0f;
    if (v <= 0.0031308f) return v * 12.92f;
    return 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

Colour Colour::linear() const {
    return {gammaToLinear(r), gammaToLinear(g), gammaToLinear(b), a};
}
Colour Colour::gamma() const {
    return {linearToGamma(r), linearToGamma(g), linearToGamma(b), a};
}

Colour lerp(const Colour& x, const Colour& y, float t) {
    t = clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Colour colourTemperatureToRgb(float kelvin) {
    // Planckian locus in CIE 1960 uv (Krystek 1985), then xyY -> XYZ -> linear sRGB.
    const float t = std::clamp(kelvin, 1000.0f, 40000.0f);
    const float u = (0.860117757f + 1.54118254e-4f * t + 1.28641212e-7f * t * t) /
                    (1.0f + 8.42420235e-4f * t + 7.08145163e-7f * t * t);
    const float v = (0.317398726f + 4.22806245e-5f * t + 4.20481691e-8f * t * t) /
                    (1.0f - 2.89741816e-5f * t + 1.61456053e-7f * t * t);
    const float x = 3.0f * u / (2.0f * u - 8.0f * v + 4.0f);
    const float y = 2.0f * v / (2.0f * u - 8.0f * v + 4.0f);
    // Luminance Y is fixed at 1, which is why the middle matrix terms below stand alone.
    const float X = x / y;
    const float Z = (1.0f - x - y) / y;
    vec3 rgb(3.2404542f * X - 1.5371385f - 0.4985314f * Z, -0.9692660f * X + 1.8760108f + 0.0415560f * Z,
             0.0556434f * X - 0.2040259f * 1.0f + 1.0572252f * Z);
    // Chromaticities outside the sRGB gamut give negative channels; clip them before scaling.
    rgb = glm::max(rgb, vec3(0.0f));
    const float m = std::max(rgb.x, std::max(rgb.y, rgb.z));
    if (m > 0.0f) rgb /= m;
    return {rgb.x, rgb.y, rgb.z, 1.0f};
}

}  // namespace engine
