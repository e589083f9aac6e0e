#include "content/look/sky_painter.h"

#include "content/look/noise.h"
#include "engine/core/parallel.h"

#include <algorithm>
#include <cmath>

namespace content {

using engine::vec2;
using engine::vec3;

namespace {

float saturate(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

float smoothstep(float a, float b, float x) {
    const float t = saturate((x - a) / (b - a));
    return t * t * (3.0f - 2.0f * t);
}

/// Cloud density 0..1 at a point of the cloud plane: warped octaves of noise cut at the cover.
float cloudDensity(const SkyPreset& sky, vec2 p) {
    constexpr int kPeriod = 1 << 12;  // far beyond what the plane shows: no visible repeat
    const vec2 warp(noise::fbm(p * 0.5f + vec2(3.1f, 7.7f), engine::ivec2(kPeriod), 3, sky.seed + 7u),
                    noise::fbm(p * 0.5f + vec2(-5.3f, 1.9f), engine::ivec2(kPeriod), 3, sky.seed + 13u));
    const float n = noise::fbm(p + warp * 0.6f, engine::ivec2(kPeriod), 5, sky.seed, 0.52f);
    const float value = n * 0.85f + 0.5f;
    const float cut = 1.0f - sky.cloudCover;
    return smoothstep(cut - sky.cloudSoftness, cut + sky.cloudSoftness, value);
}

vec3 backgroundSky(const SkyPreset& sky, const vec3& d, const vec3& sun) {
    const float y = d.y;
    const float up = std::pow(saturate(y), sky.gradientPower);
    vec3 colour = glm::mix(sky.horizon, sky.zenith, up);
    // The ground, reached through a short haze so reflections show a soft horizon line.
    if (y < 0.0f) colour = glm::mix(sky.haze, sky.ground, smoothstep(0.0f, 0.18f, -y));
    // A hazy band along the horizon in the fog's colour.
    const float band = std::exp(-std::abs(y) / std::max(sky.hazeHeight, 1e-3f));
    colour = glm::mix(colour, sky.haze, band * 0.75f);
    // Warm light along the horizon toward the sun, strongest low and near its azimuth.
    const vec2 flat = glm::length(vec2(d.x, d.z)) > 1e-5f ? glm::normalize(vec2(d.x, d.z)) : vec2(0);
    const vec2 sunFlat =
        glm::length(vec2(sun.x, sun.z)) > 1e-5f ? glm::normalize(vec2(sun.x, sun.z)) : vec2(0);
    const float toward = saturate(glm::dot(flat, sunFlat) * 0.5f + 0.5f);
    colour += sky.horizonGlow * (std::pow(toward, 4.0f) * std::exp(-std::abs(y) / 0.16f));
    // The halo: a wide soft lobe and a tighter bright one.
    const float c = saturate(glm::dot(d, sun));
    colour +=
        sky.sunColour * (sky.glow * (0.35f * std::pow(c, sky.glowTightness) + 0.9f * std::pow(c, 80.0f)));
    return colour;
}

}  // namespace

vec3 cubeDirection(int face, float a, float b) {
    switch (face) {
        case 0:
            return glm::normalize(vec3(1.0f, -b, -a));
        case 1:
            return glm::normalize(vec3(-1.0f, -b, a));
        case 2:
            return glm::normalize(vec3(a, 1.0f, b));
        case 3:
            return glm::normalize(vec3(a, -1.0f, -b));
        case 4:
            return glm::normalize(vec3(a, -b, 1.0f));
        default:
            return glm::normalize(vec3(-a, -b, -1.0f));
    }
}

vec3 skyRadiance(const SkyPreset& sky, const vec3& d) {
    const vec3 sun = sunDirection(sky);
    vec3 colour = backgroundSky(sky, d, sun);
    float cover = 0.0f;
    if (d.y > 0.0f && sky.cloudCover > 0.0f) {
        // A flat layer seen from below: far clouds crowd toward the horizon.
        const float scale = 0.9f / sky.cloudScale;
        const vec2 p = vec2(d.x, d.z) / (d.y + 0.08f) * scale;
        const float density = cloudDensity(sky, p);
        if (density > 0.0f) {
            // Lit where the layer thins toward the sun, shaded where it thickens.
            const vec2 sunFlat = vec2(sun.x, sun.z);
            const vec2 toward = glm::length(sunFlat) > 1e-4f ? glm::normalize(sunFlat) * 0.12f : vec2(0);
            const float sunward = cloudDensity(sky, p + toward);
            const float lit = saturate(0.62f + (density - sunward) * 2.2f - (density - 0.5f) * 0.3f);
            vec3 cloud = glm::mix(sky.cloudShadow, sky.cloudLit, lit);
            // Thin edges near the sun glow with light scattered forward through them.
            const float c = saturate(glm::dot(d, sun));
            cloud += sky.sunColour * (std::pow(c, 12.0f) * (1.0f - density) * 1.6f * sky.glow);
            const float fade = smoothstep(0.0f, 0.22f, d.y);
            cover = density * sky.cloudOpacity * fade;
            // Far clouds sink into the haze.
            cloud = glm::mix(sky.haze, cloud, smoothstep(0.0f, 0.3f, d.y) * 0.6f + 0.4f);
            colour = glm::mix(colour, cloud, cover);
        }
    }
    const float cosRadius = std::cos(sky.sunRadius * engine::kDegToRad);
    const float disc = smoothstep(cosRadius - 0.00004f, cosRadius + 0.00002f, glm::dot(d, sun));
    colour += sky.sunColour * (disc * sky.sunDisc * (1.0f - cover) * smoothstep(-0.01f, 0.01f, d.y));
    return colour;
}

SkyImage paintSky(const SkyPreset& sky, int faceSize) {
    SkyImage image;
    image.faceSize = faceSize;
    const float step = 2.0f / static_cast<float>(faceSize);
    for (auto& texels : image.faces)
        texels.resize(static_cast<std::size_t>(faceSize * faceSize));
    // Rows of all six faces, shared out among the cores.
    engine::parallelFor(6 * faceSize, 8, [&](int first, int end) {
        for (int row = first; row < end; ++row) {
            const int face = row / faceSize, t = row % faceSize;
            auto& texels = image.faces[static_cast<std::size_t>(face)];
            for (int s = 0; s < faceSize; ++s) {
                const float a = -1.0f + (static_cast<float>(s) + 0.5f) * step;
                const float b = -1.0f + (static_cast<float>(t) + 0.5f) * step;
                texels[static_cast<std::size_t>(t * faceSize + s)] =
                    skyRadiance(sky, cubeDirection(face, a, b));
            }
        }
    });
    return image;
}

engine::SphericalHarmonicsL2 ambientFromSky(const SkyImage& image) {
    engine::SphericalHarmonicsL2 sh;
    const int n = image.faceSize;
    if (n == 0) return sh;
    const float step = 2.0f / static_cast<float>(n);
    double weightSum = 0.0;
    for (int face = 0; face < 6; ++face)
        for (int t = 0; t < n; ++t)
            for (int s = 0; s < n; ++s) {
                const float a = -1.0f + (static_cast<float>(s) + 0.5f) * step;
                const float b = -1.0f + (static_cast<float>(t) + 0.5f) * step;
                // Solid angle of a texel of a unit cube face: step^2 / (1 + a^2 + b^2)^1.5.
                const float w = step * step / std::pow(1.0f + a * a + b * b, 1.5f);
                weightSum += w;
                const auto y = engine::SphericalHarmonicsL2::basis(cubeDirection(face, a, b));
                const vec3 radiance =
                    image.faces[static_cast<std::size_t>(face)][static_cast<std::size_t>(t * n + s)];
                for (std::size_t i = 0; i < 9; ++i)
                    sh.coefficients[i] += radiance * (w * y[i]);
            }
    // The texel weights sum to a little off 4 pi; renormalise so a constant sky stays exact.
    return sh * static_cast<float>(4.0 * engine::kPi / weightSum);
}

engine::TexturePtr skyCubeTexture(const SkyImage& image, const std::string& name) {
    engine::TextureDesc d;
    d.name = name;
    d.dimension = engine::TextureDimension::Cube;
    d.format = engine::TextureFormat::RGBA16F;
    d.width = d.height = image.faceSize;
    d.mipmaps = true;
    d.autoGenerateMips = true;
    d.filter = engine::FilterMode::Trilinear;
    auto texture = engine::Texture::create(d);
    std::vector<float> rgba(static_cast<std::size_t>(image.faceSize * image.faceSize * 4));
    for (int face = 0; face < 6; ++face) {
        const auto& texels = image.faces[static_cast<std::size_t>(face)];
        for (std::size_t i = 0; i < texels.size(); ++i) {
            rgba[i * 4 + 0] = texels[i].r;
            rgba[i * 4 + 1] = texels[i].g;
            rgba[i * 4 + 2] = texels[i].b;
            rgba[i * 4 + 3] = 1.0f;
        }
        texture->setPixels(std::span<const float>(rgba), 0, face);
    }
    return texture;
}

}  // namespace content
