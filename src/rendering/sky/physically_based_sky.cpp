/*
 * Derives the physical quantities of the atmosphere from the volume's settings: scale heights,
 * coefficients per metre, the brightness factor and two change hashes. The model type decides,
 * getter by getter, whether a fixed Earth constant or a volume parameter is used. The getters
 * build on one another, from layer depth to scale height to extinction to scattering, and keep no
 * cached results, so a changed parameter takes effect at the next call.
 */
#include "rendering/sky/physically_based_sky.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace Korvath {

namespace {
/// Scale heights and layer widths of zero would divide by zero in the density fall-offs; a metre
/// is far below anything that looks like an atmosphere.
constexpr float kMinimumLayer = 1.0f;
// Extinction per metre in red, green and blue where the ozone density is 1, the peak of its
// profile.
const vec3 kOzoneExtinction{6.5e-7f, 1.88e-6f, 8e-8f};

// The result depends on the order of the calls; overflow simply wraps, as the type is unsigned.
std::uint32_t fold(std::uint32_t hash, const engine::VolumeParameter& p) {
    return hash * 23u + p.hash();
}
}  // namespace

// Solves opacity = 1 - exp(-ext * h) for ext. An opacity of 0.04534 over 8000 m gives 0.0464 /
// 8000 = 5.8e-6 per metre. The cap on alpha keeps the logarithm finite at full opacity; h must not
// be zero.
float PhysicallyBasedSky::ExtinctionFromZenithOpacityAndScaleHeight(float alpha, float h) {
    return -std::log(1.0f - std::min(alpha, 0.999999f)) / h;
}

float PhysicallyBasedSky::ZenithOpacityFromExtinctionAndScaleHeight(float ext, float h) {
    return 1.0f - std::exp(-ext * h);
}

float PhysicallyBasedSky::GetMaximumAltitude() const {
    if (type.value == PhysicallyBasedSkyModel::Custom)
        return std::max(airMaximumAltitude.value, aerosolMaximumAltitude.value);
    float aerosolTop = type.value == PhysicallyBasedSkyModel::EarthSimple ? k_DefaultAerosolMaximumAltitude
                                                                          : aerosolMaximumAltitude.value;
    // The first number is the depth of an air layer with the 8000 m scale height. Aerosols can
    // raise the top of the atmosphere above it but not lower it.
    return std::max(55261.973f, aerosolTop);
}

float PhysicallyBasedSky::GetAirScaleHeight() const {
    if (type.value != PhysicallyBasedSkyModel::Custom) return k_DefaultAirScaleHeight;
    return std::max(ScaleHeightFromLayerDepth(airMaximumAltitude.value), kMinimumLayer);
}

// Unlike the air, the aerosol layer follows the volume in EarthAdvanced as well as in Custom; its
// default altitude gives back 1200 m.
float PhysicallyBasedSky::GetAerosolScaleHeight() const {
    if (type.value == PhysicallyBasedSkyModel::EarthSimple) return k_DefaultAerosolScaleHeight;
    return std::max(ScaleHeightFromLayerDepth(aerosolMaximumAltitude.value), kMinimumLayer);
}

vec3 PhysicallyBasedSky::GetAirExtinctionCoefficient() const {
    if (type.value != PhysicallyBasedSkyModel::Custom)
        return {k_DefaultAirScatteringR, k_DefaultAirScatteringG, k_DefaultAirScatteringB};
    // The opacities describe the whole column seen straight up, so the same setting gives a larger
    // coefficient in a thinner layer.
    float h = GetAirScaleHeight();
    return {ExtinctionFromZenithOpacityAndScaleHeight(airDensityR.value, h),
            ExtinctionFromZenithOpacityAndScaleHeight(airDensityG.value, h),
            ExtinctionFromZenithOpacityAndScaleHeight(airDensityB.value, h)};
}

vec3 PhysicallyBasedSky::GetAirAlbedo() const {
    // With a white albedo the air absorbs nothing, so scattering equals extinction and airTint has
    // no effect outside Custom.
    if (type.value != PhysicallyBasedSkyModel::Custom) return vec3(1.0f);
    return airTint.value.rgb();
}

vec3 PhysicallyBasedSky::GetAirScatteringCoefficient() const {
    return GetAirExtinctionCoefficient() * GetAirAlbedo();
}

// The density setting counts in all three models; just the scale height depends on the type. The
// defaults give 0.012 / 1200 = 1e-5 per metre.
float PhysicallyBasedSky::GetAerosolExtinctionCoefficient() const {
    return ExtinctionFromZenithOpacityAndScaleHeight(aerosolDensity.value, GetAerosolScaleHeight());
}

vec3 PhysicallyBasedSky::GetAerosolScatteringCoefficient() const {
    return GetAerosolExtinctionCoefficient() * aerosolTint.value.rgb();
}

vec3 PhysicallyBasedSky::GetOzoneExtinctionCoefficient() const {
    if (type.value == PhysicallyBasedSkyModel::EarthSimple) return kOzoneExtinction;
    return ozoneDensityDimmer.value * kOzoneExtinction;
}

float PhysicallyBasedSky::GetOzoneLayerMinimumAltitude() const {
    return type.value == PhysicallyBasedSkyModel::Custom ? ozoneMinimumAltitude.value
                                                         : k_DefaultOzoneMinimumAltitude;
}

float PhysicallyBasedSky::GetOzoneLayerWidth() const {
    if (type.value != PhysicallyBasedSkyModel::Custom) return k_DefaultOzoneLayerWidth;
    return std::max(ozoneLayerWidth.value, kMinimumLayer);
}

float PhysicallyBasedSky::GetIntensityFromSettings() const {
    float intensity = 1.0f;
    switch (skyIntensityMode.value) {
        case SkyIntensityMode::Exposure:
            // Each EV step doubles the sky; EV 0 gives 1 / 1.2 = 0.833.
            intensity = std::exp2(exposure.value) / 1.2f;
            break;
        case SkyIntensityMode::Lux:
            // Rescales a sky whose illuminance is upperHemisphereLuxValue to the desired one; the
            // floor avoids dividing by zero.
            intensity = desiredLuxValue.value / std::max(upperHemisphereLuxValue.value, 1e-5f);
            break;
        case SkyIntensityMode::Multiplier:
            intensity = multiplier.value;
            break;
    }
    // 2^128 and more is no float: an infinite factor turns the dark ground's 0 into NaN. A negative
    // desired illuminance means no light, not negative light.
    return std::clamp(intensity, 0.0f, std::numeric_limits<float>::max());
}

// Folds in everything parameters() yields, then a named list in fixed order. Changing either order
// changes the hash even when no setting has changed.
std::uint32_t PhysicallyBasedSky::GetPrecomputationHashCode() const {
    std::uint32_t hash = 17u;
    for (const engine::VolumeParameter* p : parameters())
        hash = fold(hash, *p);
    using P = const engine::VolumeParameter*;
    for (P p : std::initializer_list<P>{
             &type, &atmosphericScattering, &groundTint, &airMaximumAltitude, &airDensityR, &airDensityG,
             &airDensityB, &airTint, &aerosolMaximumAltitude, &aerosolDensity, &aerosolTint,
             &aerosolAnisotropy, &ozoneDensityDimmer, &ozoneMinimumAltitude, &ozoneLayerWidth})
        hash = fold(hash, *p);
    return hash;
}

// Continues from the precomputation hash, so whatever changes that one feeds into this one too.
// Textures that are not set are left out.
std::uint32_t PhysicallyBasedSky::GetHashCode() const {
    std::uint32_t hash = GetPrecomputationHashCode();
    hash = fold(hash, planetRotation);
    if (groundColorTexture.value) hash = fold(hash, groundColorTexture);
    if (groundEmissionTexture.value) hash = fold(hash, groundEmissionTexture);
    hash = fold(hash, groundEmissionMultiplier);
    hash = fold(hash, spaceRotation);
    if (spaceEmissionTexture.value) hash = fold(hash, spaceEmissionTexture);
    using P = const engine::VolumeParameter*;
    for (P p : std::initializer_list<P>{&spaceEmissionMultiplier, &colorSaturation, &alphaSaturation,
                                        &alphaMultiplier, &horizonTint, &zenithTint, &horizonZenithShift})
        hash = fold(hash, *p);
    return hash;
}

}  // namespace Korvath
