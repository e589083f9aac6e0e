/*
 * Declares the cloud settings as parameters owned by the component, with defaults and bounds
 * beside them. A fresh component is switched off, and its density, shape, erosion and altitude
 * defaults equal the Cloudy preset without micro erosion. Setting the preset through its method
 * copies that preset's numbers over those parameters, while writing the preset parameter alone
 * leaves them stale until the preset is applied. Wind, lighting, shadows and step counts are
 * untouched by presets.
 */
#pragma once

#include "engine/render/volume_component.h"
#include "rendering/clouds/keyframe_curve.h"

namespace Korvath {

using engine::ivec2;
using engine::mat4;
using engine::vec2;
using engine::vec3;
using engine::vec4;
using glm::ivec3;

using CurveParameter = engine::VolumeParameterOf<KeyframeCurve, false>;

/// Settings of the volumetric cloud layer that volumes blend per camera. Units: metres for
/// altitudes and distances, km/h for wind speeds, degrees for the wind direction. A weather preset
/// other than Custom overwrites the density, shape, erosion and altitude values each frame.
class VolumetricClouds : public engine::VolumeComponentOf<VolumetricClouds> {
  public:
    // Values 0 to 3 index the preset table, so reordering or inserting here needs the same change
    // there; Custom has to stay outside the table.
    enum class CloudPresets { Sparse = 0, Cloudy = 1, Overcast = 2, Stormy = 3, Custom = 4 };
    // Each value is the number in its name, so a cast to int yields it directly.
    enum class CloudShadowResolution {
        VeryLow64 = 64,
        Low128 = 128,
        Medium256 = 256,
        High512 = 512,
        Ultra1024 = 1024
    };
    enum class CloudFadeInMode { Automatic = 0, Manual = 1 };

    // Gives the enum parameter an owner-first constructor whose override flag defaults to false;
    // the two parameter classes below follow the same pattern.
    class CloudPresetsParameter : public engine::EnumParameter<CloudPresets> {
      public:
        CloudPresetsParameter(VolumeComponent& owner, CloudPresets v, bool overrides = false)
            : VolumeParameterOf(owner, v, overrides) {}
    };
    class CloudShadowResolutionParameter : public engine::EnumParameter<CloudShadowResolution> {
      public:
        CloudShadowResolutionParameter(VolumeComponent& owner, CloudShadowResolution v,
                                       bool overrides = false)
            : VolumeParameterOf(owner, v, overrides) {}
    };
    class CloudFadeInParameter : public engine::EnumParameter<CloudFadeInMode> {
      public:
        CloudFadeInParameter(VolumeComponent& owner, CloudFadeInMode v, bool overrides = false)
            : VolumeParameterOf(owner, v, overrides) {}
    };

    // A density, an erosion and an ambient occlusion curve for each weather preset but Custom. The
    // preset table points at them instead of holding copies.
    static const KeyframeCurve s_SparseDensityCurve, s_SparseErosionCurve, s_SparseAmbientOcclusionCurve;
    static const KeyframeCurve s_CloudyDensityCurve, s_CloudyErosionCurve, s_CloudyAmbientOcclusionCurve;
    static const KeyframeCurve s_OvercastDensityCurve, s_OvercastErosionCurve,
        s_OvercastAmbientOcclusionCurve;
    static const KeyframeCurve s_StormyDensityCurve, s_StormyErosionCurve, s_StormyAmbientOcclusionCurve;

    // Master switch: while it is false, isActive reports false and the cloud passes are not
    // enqueued.
    engine::BoolParameter state{*this, false, true};
    engine::BoolParameter localClouds{*this, false};
    // Writing .value directly skips the copying of preset numbers that cloudPreset does.
    CloudPresetsParameter m_CloudPreset{*this, CloudPresets::Cloudy};
    // Clamped parameters take the default, the lower bound and, where there is one, the upper
    // bound.
    engine::ClampedFloatParameter densityMultiplier{*this, 0.4f, 0.0f, 1.0f};
    // Same keys as s_CloudyDensityCurve, written out again: change both together or the defaults
    // stop matching Cloudy. The erosion and occlusion curves below repeat theirs too.
    CurveParameter densityCurve{*this, {{0, 0}, {0.15f, 1}, {1, 0.1f}}};
    engine::ClampedFloatParameter shapeFactor{*this, 0.9f, 0.0f, 1.0f};
    engine::ClampedFloatParameter shapeScale{*this, 5.0f, 0.1f};
    engine::ClampedFloatParameter erosionFactor{*this, 0.8f, 0.0f, 1.0f};
    engine::ClampedFloatParameter erosionScale{*this, 107.0f, 1.0f};
    CurveParameter erosionCurve{*this, {{0, 1}, {0.1f, 0.9f}, {1, 1}}};
    CurveParameter ambientOcclusionCurve{*this, {{0, 0}, {0.25f, 0.4f}, {1, 0}}};
    // Chooses between the two shape and erosion columns of a preset, and decides whether the
    // preset writes the two micro parameters below.
    engine::BoolParameter microErosion{*this, false};
    engine::ClampedFloatParameter microErosionFactor{*this, 0.5f, 0.0f, 1.0f};
    engine::ClampedFloatParameter microErosionScale{*this, 200.0f, 0.1f};
    engine::ClampedFloatParameter bottomAltitude{*this, 1200.0f, 0.01f};  ///< m above the surface
    // The lower bound keeps the layer from having zero thickness; with the defaults it spans 1200
    // m to 3200 m.
    engine::ClampedFloatParameter altitudeRange{*this, 2000.0f, 100.0f};  ///< m thick
    engine::Vector3Parameter shapeOffset{*this, vec3(0.0f)};              ///< m; y vertical
    engine::ClampedFloatParameter earthCurvature{*this, 0.0f, 0.0f, 1.0f};
    engine::FloatParameter globalSpeed{*this, 0.0f};                             ///< km/h
    engine::ClampedFloatParameter globalOrientation{*this, 0.0f, 0.0f, 360.0f};  ///< degrees
    engine::ClampedFloatParameter shapeSpeedMultiplier{*this, 1.0f, 0.0f, 1.0f};
    engine::ClampedFloatParameter erosionSpeedMultiplier{*this, 0.25f, 0.0f, 1.0f};
    engine::ClampedFloatParameter altitudeDistortion{*this, 0.25f, -1.0f, 1.0f};
    engine::FloatParameter verticalShapeWindSpeed{*this, 0.0f};    ///< km/h
    engine::FloatParameter verticalErosionWindSpeed{*this, 0.0f};  ///< km/h
    engine::ClampedFloatParameter ambientLightProbeDimmer{*this, 1.0f, 0.0f, 2.0f};
    engine::ClampedFloatParameter sunLightDimmer{*this, 1.0f, 0.0f, 2.0f};
    engine::ClampedFloatParameter erosionOcclusion{*this, 0.1f, 0.0f, 1.0f};
    engine::ColourParameter scatteringTint{*this, engine::Colour(0, 0, 0, 1)};
    engine::ClampedFloatParameter powderEffectIntensity{*this, 0.25f, 0.0f, 1.0f};
    engine::ClampedFloatParameter multiScattering{*this, 0.5f, 0.0f, 1.0f};
    engine::BoolParameter shadows{*this, false};
    CloudShadowResolutionParameter shadowResolution{*this, CloudShadowResolution::Medium256};
    engine::ClampedFloatParameter shadowDistance{*this, 8000.0f, 1000.0f};  ///< m
    engine::ClampedFloatParameter shadowOpacity{*this, 1.0f, 0.0f, 1.0f};
    engine::ClampedFloatParameter shadowOpacityFallback{*this, 0.0f, 0.0f, 1.0f};
    engine::ClampedFloatParameter temporalAccumulationFactor{*this, 0.95f, 0.0f, 1.0f};
    engine::ClampedFloatParameter perceptualBlending{*this, 1.0f, 0.0f, 1.0f};
    engine::ClampedIntParameter numPrimarySteps{*this, 32, 24, 256};
    engine::ClampedIntParameter numLightSteps{*this, 2, 1, 16};
    CloudFadeInParameter fadeInMode{*this, CloudFadeInMode::Automatic};
    engine::ClampedFloatParameter fadeInStart{*this, 0.0f, 0.0f};         ///< m, Manual mode
    engine::ClampedFloatParameter fadeInDistance{*this, 5000.0f, 0.01f};  ///< m, Manual mode

    CloudPresets cloudPreset() const { return m_CloudPreset.value; }
    /// Stores the preset and applies it.
    void cloudPreset(CloudPresets preset);
    /// Writes the preset's values (not their override flags); Custom changes nothing.
    void ApplyCurrentCloudPreset();

    // Tied to state alone: clouds with zero density still count as active.
    bool IsActive() const { return state.value; }
    bool isActive() const override { return IsActive(); }
    bool IsTileCompatible() const { return false; }
};

}  // namespace Korvath
