/*
 * Declares the sky volume in three layers: the settings, the physical quantities derived from
 * them, and a sky model evaluated on the processor. RenderSky is the top of that model: it takes
 * an opacity from the optical depth, marches the view ray in EvaluateAtmosphericColor, which asks
 * EvaluateSunColorAttenuation for the sunlight reaching each sample, and finishes with the
 * artistic tints. Several functions exist twice: the static form takes the atmosphere as
 * arguments, the const member reads it from this volume with an Earth-sized planet. The model
 * methods are const and hand results back through return values or reference arguments.
 */
#pragma once

#include "engine/gpu/texture.h"
#include "engine/render/volume_component.h"

#include <cstdint>

namespace Korvath {

using engine::vec2;
using engine::vec3;
using engine::vec4;

/// The atmosphere of an Earth-like planet: air (Rayleigh), aerosols (Mie), an ozone layer, the
/// ground and space around it, artistic tints and brightness. Lengths in metres, coefficients per
/// metre, +y up. Also carries the processor-side sky model the ambient probe and the sun colour
/// are computed with (physically_based_sky_model.cpp).
class PhysicallyBasedSky : public engine::VolumeComponentOf<PhysicallyBasedSky> {
  public:
    // Decides which settings count. EarthSimple fixes the air, the ozone and the aerosol scale
    // height; EarthAdvanced also reads the aerosol altitude and the ozone dimmer; Custom reads the
    // air, aerosol and ozone settings in full.
    enum class PhysicallyBasedSkyModel { EarthSimple = 0, EarthAdvanced = 1, Custom = 2 };
    // Selects the source of the brightness factor: exposure, the ratio of desiredLuxValue to
    // upperHemisphereLuxValue, or multiplier.
    enum class SkyIntensityMode { Exposure = 0, Lux = 1, Multiplier = 2 };
    enum class EnvironmentUpdateMode { OnChanged = 0, OnDemand = 1, Realtime = 2 };
    using PhysicallyBasedSkyModelParameter = engine::EnumParameter<PhysicallyBasedSkyModel>;
    using SkyIntensityParameter = engine::EnumParameter<SkyIntensityMode>;
    using EnvUpdateParameter = engine::EnumParameter<EnvironmentUpdateMode>;
    using CubemapParameter = engine::ObjectParameter<engine::TexturePtr>;

    static constexpr float k_DefaultEarthRadius = 6378100.0f;
    // Air extinction per metre at sea level. The default airDensity opacities lead to the same
    // three values over an 8000 m scale height, so Custom with untouched settings matches the
    // Earth models.
    static constexpr float k_DefaultAirScatteringR = 5.8e-6f;
    static constexpr float k_DefaultAirScatteringG = 1.35e-5f;
    static constexpr float k_DefaultAirScatteringB = 3.31e-5f;
    static constexpr float k_DefaultAirScaleHeight = 8000.0f;
    static constexpr float k_DefaultAerosolScaleHeight = 1200.0f;
    static constexpr float k_DefaultAerosolMaximumAltitude = 8289.2958984375f;  // 1200 / 0.144765
    // With the width below, the layer spans 20 to 40 km and is densest at 30 km.
    static constexpr float k_DefaultOzoneMinimumAltitude = 20000.0f;
    static constexpr float k_DefaultOzoneLayerWidth = 20000.0f;
    /// The brightest sky radiance drawn or put into the ambient probe: the largest value the
    /// half-float and packed-float targets hold (65504 and 65024), so that no setting, however
    /// bright, writes infinity into the picture or the reflection cube.
    static constexpr float kMaxSkyRadiance = 65000.0f;

    // Declaration order feeds the hashes.
    PhysicallyBasedSkyModelParameter type{*this, PhysicallyBasedSkyModel::EarthAdvanced};
    engine::BoolParameter atmosphericScattering{*this, true};
    // Read in Custom only, like the two below. A value of 1 is allowed, as the conversion to
    // extinction caps it just under 1.
    engine::ClampedFloatParameter airDensityR{*this, 0.04534f, 0.0f, 1.0f};  ///< zenith opacity
    engine::ClampedFloatParameter airDensityG{*this, 0.10237241f, 0.0f, 1.0f};
    engine::ClampedFloatParameter airDensityB{*this, 0.23264056f, 0.0f, 1.0f};
    engine::ColourParameter airTint{*this, engine::Colour{1, 1, 1, 1}};
    // Read in Custom only. A depth of 0 is legal: the scale height derived from it is raised to 1
    // m.
    engine::ClampedFloatParameter airMaximumAltitude{*this, 55261.973f, 0.0f};  ///< m
    engine::ClampedFloatParameter aerosolDensity{*this, 0.01192826f, 0.0f, 1.0f};
    engine::ColourParameter aerosolTint{*this, engine::Colour{0.9f, 0.9f, 0.9f, 1.0f}};
    engine::ClampedFloatParameter aerosolMaximumAltitude{*this, k_DefaultAerosolMaximumAltitude, 0.0f};
    // Positive values send light forward, giving a glow around the sun; 0 scatters evenly forward
    // and back. At exactly -1 or 1 the constant phase factor is 0 and aerosols add no light.
    engine::ClampedFloatParameter aerosolAnisotropy{*this, 0.8f, -1.0f, 1.0f};
    // Scales the ozone extinction, except in EarthSimple, which ignores it.
    engine::ClampedFloatParameter ozoneDensityDimmer{*this, 1.0f, 0.0f, 1.0f};
    engine::ClampedFloatParameter ozoneMinimumAltitude{*this, k_DefaultOzoneMinimumAltitude, 0.0f};
    engine::ClampedFloatParameter ozoneLayerWidth{*this, k_DefaultOzoneLayerWidth, 0.0f};
    // Serves as the diffuse albedo of the ground in RenderSky.
    engine::ColourParameter groundTint{*this, engine::Colour{0.12f, 0.1f, 0.09f, 1.0f}};
    CubemapParameter groundColorTexture{*this, nullptr};
    CubemapParameter groundEmissionTexture{*this, nullptr};
    engine::ClampedFloatParameter groundEmissionMultiplier{*this, 1.0f, 0.0f};
    engine::Vector3Parameter planetRotation{*this, vec3(0.0f)};  ///< degrees
    CubemapParameter spaceEmissionTexture{*this, nullptr};
    engine::ClampedFloatParameter spaceEmissionMultiplier{*this, 1.0f, 0.0f};
    engine::Vector3Parameter spaceRotation{*this, vec3(0.0f)};  ///< degrees
    // 0 turns the sky colour grey and 1 leaves it alone.
    engine::ClampedFloatParameter colorSaturation{*this, 1.0f, 0.0f, 1.0f};
    // Works on opacity rather than colour, so it also changes the tint of the sunlight in
    // EvaluateSunColorAttenuation.
    engine::ClampedFloatParameter alphaSaturation{*this, 1.0f, 0.0f, 1.0f};
    // At 0 the opacity vanishes, and sunlight above the horizon arrives unattenuated.
    engine::ClampedFloatParameter alphaMultiplier{*this, 1.0f, 0.0f, 1.0f};
    engine::ColourParameter horizonTint{*this, engine::Colour{1, 1, 1, 1}};
    engine::ColourParameter zenithTint{*this, engine::Colour{1, 1, 1, 1}};
    // Bends the blend between the two tints: positive values keep the horizon tint further up the
    // sky, negative ones bring the zenith tint down, and 0 is practically a straight blend.
    engine::ClampedFloatParameter horizonZenithShift{*this, 0.0f, -1.0f, 1.0f};
    SkyIntensityParameter skyIntensityMode{*this, SkyIntensityMode::Exposure};
    engine::FloatParameter exposure{*this, 0.0f};  ///< EV
    engine::ClampedFloatParameter multiplier{*this, 1.0f, 0.0f};
    engine::ClampedFloatParameter upperHemisphereLuxValue{*this, 1.0f, 0.0f};
    engine::Vector3Parameter upperHemisphereLuxColor{*this, vec3(0.0f)};
    // Has no lower bound here; a negative value ends up as an intensity of 0.
    engine::FloatParameter desiredLuxValue{*this, 20000.0f};
    EnvUpdateParameter updateMode{*this, EnvironmentUpdateMode::OnChanged};
    engine::ClampedFloatParameter updatePeriod{*this, 0.0f, 0.0f};
    engine::BoolParameter includeSunInBaking{*this, false};

    bool IsActive() const { return active; }

    // Derived quantities (per metre, metres).
    float GetMaximumAltitude() const;
    float GetAirScaleHeight() const;
    float GetAerosolScaleHeight() const;
    vec3 GetAirExtinctionCoefficient() const;
    vec3 GetAirAlbedo() const;
    vec3 GetAirScatteringCoefficient() const;
    float GetAerosolExtinctionCoefficient() const;
    vec3 GetAerosolScatteringCoefficient() const;
    vec3 GetOzoneExtinctionCoefficient() const;
    float GetOzoneLayerMinimumAltitude() const;
    float GetOzoneLayerWidth() const;
    float GetIntensityFromSettings() const;
    std::uint32_t GetPrecomputationHashCode() const;
    std::uint32_t GetHashCode() const;

    // The factor is 1 / ln(1000), so density falls to a thousandth across the given depth: 55262 m
    // gives a scale height of 8000 m.
    static float ScaleHeightFromLayerDepth(float d) { return d * 0.144765f; }
    static float LayerDepthFromScaleHeight(float h) { return h / 0.144765f; }
    static float ExtinctionFromZenithOpacityAndScaleHeight(float alpha, float h);
    static float ZenithOpacityFromExtinctionAndScaleHeight(float ext, float h);
    static float GetPlanetaryRadius() { return k_DefaultEarthRadius; }
    static float PlanetaryRadius() { return k_DefaultEarthRadius; }
    // One radius below the origin, which puts the origin at sea level.
    static vec3 GetPlanetaryCenter() { return {0.0f, -k_DefaultEarthRadius, 0.0f}; }
    static vec3 PlanetaryRadiusCenter() { return GetPlanetaryCenter(); }

    // --- Processor-side model, an Earth-sized planet with the observer at sea level. ---------------
    /// Sky radiance and opacity in one view direction lit by a sun in `lightDirection` (both unit).
    void RenderSky(const vec3& lightDirection, const vec3& lightColor, const vec3& viewDirection,
                   vec3& skyColor, vec3& skyOpacity) const;
    // O is measured from the planet's centre, not from the world origin; L and V are unit vectors
    // and tExit is the length of the ray in metres.
    void EvaluateAtmosphericColor(const vec3& L, const vec3& lightColor, const vec3& O, const vec3& V,
                                  float tExit, vec3& skyColor, vec3& skyTransmittance) const;
    vec3 EvaluateSunColorAttenuation(const vec3& positionPS, const vec3& sunDirection,
                                     bool estimatePenumbra) const;
    // Changes both colours in place. With precomputedColorDesaturate set, the saturation of
    // skyColor is left alone, while the opacity settings and tints still apply.
    void AtmosphereArtisticOverride(float cosHor, float cosChi, vec3& skyColor, vec3& skyOpacity,
                                    bool precomputedColorDesaturate) const;
    // Here r is the distance from the planet's centre, not an altitude, and cosTheta is measured
    // from the local vertical.
    vec3 ComputeAtmosphericOpticalDepth(float r, float cosTheta, bool aboveHorizon) const;
    // Counts ozone up to distAlongRay; the largest float or NaN means the whole ray.
    float ComputeOzoneOpticalDepth(float r, float cosTheta, float distAlongRay) const;
    vec3 AtmosphereExtinction(float height) const;
    vec3 AirScatter(float height) const;
    vec3 AerosolScatter(float height) const;
    float AerosolPhase(float LdotV) const;
    float OzoneDensity(float height) const;

    // NaN fails both comparisons and passes through unchanged.
    static float Saturate(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
    static float Rcp(float x) { return 1.0f / x; }
    static float Rsqrt(float x) { return 1.0f / std::sqrt(x); }
    static float Avg3(float a, float b, float c) { return (a + b + c) * 0.33333334f; }
    static vec3 Desaturate(const vec3& value, float saturation);
    static float ComputeCosineOfHorizonAngle(float r, float R);
    static float ChapmanUpperApprox(float z, float cosTheta);
    static float ChapmanHorizontal(float z);
    // Returns the distances along the ray to the near and far intersection. Negative ones lie
    // behind the start, and a miss returns the same negative number twice.
    static vec2 IntersectSphere(float sphereRadius, float cosChi, float radialDistance,
                                float rcpRadialDistance);
    static float OzoneDensity(float height, const vec2& ozoneScaleOffset);
    static float ComputeOzoneOpticalDepth(float R, float r, float cosTheta, float ozoneMinimumAltitude,
                                          float ozoneLayerWidth);
    static vec3 ComputeAtmosphericOpticalDepth(float airScaleHeight, float aerosolScaleHeight,
                                               const vec3& airExtinctionCoefficient,
                                               float aerosolExtinctionCoefficient, float ozoneMinimumAltitude,
                                               float ozoneLayerWidth, const vec3& ozoneExtinctionCoefficient,
                                               float R, float r, float cosTheta, bool alwaysAboveHorizon);
    // C is the planet's centre, X the lit point and L the unit direction towards the light, all in
    // one space; R is the planet's radius.
    static vec3 EvaluateAtmosphericAttenuation(float airScaleHeight, float aerosolScaleHeight,
                                               const vec3& airExtinctionCoefficient,
                                               float aerosolExtinctionCoefficient, float ozoneMinimumAltitude,
                                               float ozoneLayerWidth, const vec3& ozoneExtinctionCoefficient,
                                               const vec3& C, const vec3& L, const vec3& X, float R);
    static float AirPhase(float LdotV) { return RayleighPhaseFunction(LdotV); }
    // The factor is 3 / (16 pi), which makes the function integrate to 1 over the sphere; light
    // straight on or straight back gets twice the sideways amount.
    static float RayleighPhaseFunction(float cosTheta) { return (1.0f + cosTheta * cosTheta) * 0.059683103f; }
    // Holds what depends on g alone. At g = 0 it is 0.119366 / 2 = 0.059683, the Rayleigh factor,
    // so the two phase functions then agree.
    static float CornetteShanksPhasePartConstant(float g) {
        return (1.0f - g * g) * 0.119366206f / (g * g + 2.0f);
    }
    static float CornetteShanksPhasePartSymmetrical(float cosTheta) { return 1.0f + cosTheta * cosTheta; }
    static float CornetteShanksPhasePartAsymmetrical(float g, float cosTheta);
    static float CornetteShanksPhasePartVarying(float g, float cosTheta);
    // The pair returned goes to ExpLerp as its x and y; the two belong together.
    static vec2 ComputeExponentialInterpolationParams(float k);
    static vec3 ExpLerp(const vec3& A, const vec3& B, float t, float x, float y);
    // For s from 0 to sampleCount - 1, t is the middle of the segment and dt its length.
    static void GetSample(int s, int sampleCount, float tExit, float& t, float& dt);
    static vec3 IntegrateOverSegment(const vec3& S, const vec3& transmittanceOverSegment,
                                     const vec3& transmittance, const vec3& sigmaE);
    static vec3 TransmittanceFromOpticalDepth(const vec3& opticalDepth) { return glm::exp(-opticalDepth); }
};

}  // namespace Korvath
