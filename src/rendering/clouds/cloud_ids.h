/*
 * Gathers the shader names used by the clouds rendering into one table of ready ids, shared
 * through `get`. Each string has to match the name declared in the shader, so a rename must be
 * made on both sides.
 */
#pragma once

#include "engine/gpu/property_id.h"

#include <array>

namespace Korvath {

/// Names of the clouds material's keywords, values and textures, resolved once.
struct CloudIds {
    using Id = engine::PropertyId;
    // Keywords.
    Id volumetricClouds{"VOLUMETRIC_CLOUDS"};
    Id localClouds{"_LOCAL_VOLUMETRIC_CLOUDS"};
    // Switched on only when the setting is on and its factor is above zero.
    Id microErosion{"_CLOUDS_MICRO_EROSION"};
    // Needs both a resolution scale below 1 and bilateral upscaling.
    Id lowResolution{"_LOW_RESOLUTION_CLOUDS"};
    // While this is on, the pass does not fill the `clouds_SH` vectors from the environment.
    Id ambientProbe{"_CLOUDS_AMBIENT_PROBE"};
    Id outputDepth{"_OUTPUT_CLOUDS_DEPTH"};
    Id physicallyBasedSun{"_PHYSICALLY_BASED_SUN"};
    Id perceptualBlending{"_PERCEPTUAL_BLENDING"};
    // Cloud state.
    Id sunColor{"_SunColor"};
    Id numPrimarySteps{"_NumPrimarySteps"};
    Id traceSize{"_CloudsTraceSize"};
    Id strip{"_CloudsStrip"};
    Id depthStrip{"_CloudsDepthStrip"};
    Id bands{"_CloudsBands"};
    Id numLightSteps{"_NumLightSteps"};
    Id maxStepSize{"_MaxStepSize"};
    // Holds the planet's centre in xyz and its radius in w, with the world origin on the surface:
    // (0, -R, 0, R).
    Id planetCenterRadius{"_PlanetCenterRadius"};
    // Both altitudes are distances from the planet's centre, not heights above the ground.
    Id highestCloudAltitude{"_HighestCloudAltitude"};
    Id lowestCloudAltitude{"_LowestCloudAltitude"};
    Id shapeNoiseOffset{"_ShapeNoiseOffset"};
    Id verticalShapeNoiseOffset{"_VerticalShapeNoiseOffset"};
    Id windDirection{"_WindDirection"};
    // Accumulated drift in metres, whereas `_WindDirection` is a unit vector.
    Id windVector{"_WindVector"};
    Id mediumWindSpeed{"_MediumWindSpeed"};
    Id smallWindSpeed{"_SmallWindSpeed"};
    Id altitudeDistortion{"_AltitudeDistortion"};
    Id verticalShapeWindDisplacement{"_VerticalShapeWindDisplacement"};
    Id verticalErosionWindDisplacement{"_VerticalErosionWindDisplacement"};
    Id densityMultiplier{"_DensityMultiplier"};
    Id powderEffectIntensity{"_PowderEffectIntensity"};
    Id shapeScale{"_ShapeScale"};
    Id shapeFactor{"_ShapeFactor"};
    Id erosionScale{"_ErosionScale"};
    Id erosionFactor{"_ErosionFactor"};
    Id erosionOcclusion{"_ErosionOcclusion"};
    Id microErosionScale{"_MicroErosionScale"};
    Id microErosionFactor{"_MicroErosionFactor"};
    Id fadeInStart{"_FadeInStart"};
    Id fadeInDistance{"_FadeInDistance"};
    // Receives the setting inverted: 0 becomes 1 and 1 becomes 0.05.
    Id multiScattering{"_MultiScattering"};
    Id scatteringTint{"_ScatteringTint"};
    Id ambientProbeDimmer{"_AmbientProbeDimmer"};
    Id sunLightDimmer{"_SunLightDimmer"};
    Id earthRadius{"_EarthRadius"};
    Id accumulationFactor{"_AccumulationFactor"};
    Id improvedTransmittanceBlend{"_ImprovedTransmittanceBlend"};
    Id cloudNearPlane{"_CloudNearPlane"};
    Id postExposure{"_PostExposure"};
    // Runs from 0 to 1023 and then starts again.
    Id frameIndex{"_CloudsFrameIndex"};
    // Zero tells the shader that the history belongs to no usable previous frame.
    Id frameSeconds{"_CloudsFrameSeconds"};
    // One vector per colour channel, in the order red, green, blue; `clouds_SHC` holds the three
    // channels together.
    std::array<Id, 3> shA{Id("clouds_SHAr"), Id("clouds_SHAg"), Id("clouds_SHAb")};
    std::array<Id, 3> shB{Id("clouds_SHBr"), Id("clouds_SHBg"), Id("clouds_SHBb")};
    Id shC{"clouds_SHC"};
    // A 1 by 64 table with density in red, erosion in green and inverted ambient occlusion in
    // blue.
    Id cloudCurveTexture{"_CloudCurveTexture"};
    // Targets.
    Id lightingTexture{"_VolumetricCloudsLightingTexture"};
    Id colorTexture{"_VolumetricCloudsColorTexture"};
    Id depthTexture{"_VolumetricCloudsDepthTexture"};
    Id historyTexture{"_VolumetricCloudsHistoryTexture"};
    Id accumulationTexture{"_VolumetricCloudsAccumulationTexture"};
    Id cameraTempDepthTexture{"_CameraTempDepthTexture"};
    Id ambientProbeTexture{"_VolumetricCloudsAmbientProbe"};
    Id disableSunDisk{"_DisableSunDisk"};
    // Shadows.
    Id shadowCookieResolution{"_ShadowCookieResolution"};
    Id shadowIntensity{"_ShadowIntensity"};
    Id shadowOpacityFallback{"_ShadowOpacityFallback"};
    Id cloudShadowSunOrigin{"_CloudShadowSunOrigin"};
    Id cloudShadowSunRight{"_CloudShadowSunRight"};
    Id cloudShadowSunUp{"_CloudShadowSunUp"};
    Id cloudShadowSunForward{"_CloudShadowSunForward"};
    Id cameraPositionPS{"_CameraPositionPS"};
    Id shadowOriginToggle{"_VolumetricCloudsShadowOriginToggle"};
    Id shadowScale{"_VolumetricCloudsShadowScale"};
    Id shadowTexture{"_VolumetricCloudsShadowTexture"};
    Id shadowTempTexture{"_VolumetricCloudsShadowTempTexture"};
    Id mainLightCookieFormat{"_MainLightCookieTextureFormat"};

    // The table is built on the first call, which C++ makes safe across threads, so no id is
    // resolved during static initialisation.
    static const CloudIds& get() {
        static const CloudIds ids;
        return ids;
    }
};

}  // namespace Korvath
