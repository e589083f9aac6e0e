#pragma once

#include "engine/gpu/property_id.h"

namespace engine {

/// Names of the globals and keywords the renderer sets; shaders read the same names.
struct ShaderIds {
    // Camera.
    PropertyId viewMatrix{"_ViewMatrix"};
    PropertyId projectionMatrix{"_ProjectionMatrix"};
    PropertyId viewProjectionMatrix{"_ViewProjectionMatrix"};
    PropertyId inverseViewProjectionMatrix{"_InvViewProjectionMatrix"};
    PropertyId previousViewProjectionMatrix{"_PrevViewProjectionMatrix"};
    PropertyId nonJitteredViewProjectionMatrix{"_NonJitteredViewProjectionMatrix"};
    PropertyId cameraPosition{"_WorldSpaceCameraPos"};  // xyz metres
    PropertyId screenParams{"_ScreenParams"};           // w, h, 1 + 1/w, 1 + 1/h
    PropertyId screenSize{"_ScreenSize"};               // w, h, 1/w, 1/h
    PropertyId zBufferParams{"_ZBufferParams"};         // near, far, 0, 0
    PropertyId time{"_Time"};                           // t/20, t, 2t, 3t seconds
    // Per draw.
    PropertyId objectToWorld{"_ObjectToWorld"};
    PropertyId worldToObject{"_WorldToObject"};
    PropertyId previousObjectToWorld{"_PrevObjectToWorld"};
    PropertyId blitTexture{"_BlitTexture"};
    PropertyId blitScaleBias{"_BlitScaleBias"};
    // Lights.
    PropertyId mainLightDirection{"_MainLightPosition"};  // xyz toward the light, w 0
    PropertyId mainLightColour{"_MainLightColor"};        // rgb linear x intensity
    PropertyId mainLightCookie{"_MainLightCookieTexture"};
    PropertyId mainLightWorldToCookie{"_MainLightWorldToLight"};  // world to cookie uv
    PropertyId mainLightCookieParams{"_MainLightCookieParams"};   // 1/size.xy, offset.xy
    PropertyId additionalLightCount{"_AdditionalLightsCount"};
    PropertyId additionalLightPositions{"_AdditionalLightsPosition"};      // xyz, w 1/range^2
    PropertyId additionalLightColours{"_AdditionalLightsColor"};           // rgb
    PropertyId additionalLightSpotDirections{"_AdditionalLightsSpotDir"};  // xyz, w cos outer
    PropertyId shadowMap{"_MainLightShadowmapTexture"};
    PropertyId worldToShadow{"_MainLightWorldToShadow"};    // mat4 per cascade
    PropertyId shadowCascades{"_MainLightShadowCascades"};  // xyz centre, w radius per cascade
    PropertyId shadowParams{"_MainLightShadowParams"};      // strength, soft, fade start, cascade count
    PropertyId shadowBias{"_ShadowBias"};                   // metres along the light and the normal
    PropertyId lightDirection{"_LightDirection"};           // toward the light, for casters
    PropertyId receiveShadowsOff{"_RECEIVE_SHADOWS_OFF"};
    // Environment.
    PropertyId ambientSh{"_AmbientSH"};  // 9 vec4
    PropertyId glossyEnvironment{"_GlossyEnvironmentCubeMap"};
    PropertyId glossyEnvironmentParams{"_GlossyEnvironmentParams"};  // intensity, mip count, 0, 0
    PropertyId fogColour{"_FogColor"};
    PropertyId fogParams{"_FogParams"};  // density, start, end, 0
    // Camera textures.
    PropertyId cameraDepthTexture{"_CameraDepthTexture"};
    PropertyId cameraNormalsTexture{"_CameraNormalsTexture"};
    PropertyId motionVectorTexture{"_MotionVectorTexture"};
    PropertyId cameraOpaqueTexture{"_CameraOpaqueTexture"};
    PropertyId cameraColourTexture{"_CameraColorTexture"};
    // Reflection pre-filter.
    PropertyId filterSource{"_SourceCube"};
    PropertyId filterSamples{"_FilterSamples"};          // half vector xyz, source mip w
    PropertyId filterSampleCount{"_FilterSampleCount"};  // 0 copies the source
    PropertyId filterFaceInvViewProjection{"_FaceInvViewProjection"};
    // Box-filtered mips of a cube, from a strip of its faces.
    PropertyId boxSource{"_BoxSource"};
    PropertyId boxRects{
        "_BoxRects"};  // first texel of the face in the source (xy), of the mip in the target (zw)
    PropertyId boxTaps{"_BoxTaps"};  // bilinear taps along each axis of a target texel's block
    // A half-resolution overlay laid over a cube's faces.
    PropertyId overlayBounds{"_OverlayBounds"};  // centres of a face's first (xy), last (zw) texels
    // Post.
    PropertyId postExposure{"_PostExposure"};
    // Material values of the built-in shaders.
    PropertyId baseColour{"_BaseColor"};
    PropertyId baseMap{"_BaseMap"};
    PropertyId metallic{"_Metallic"};
    PropertyId smoothness{"_Smoothness"};
    PropertyId clearCoat{"_ClearCoat"};                      // lacquer strength 0..1 (lit)
    PropertyId clearCoatSmoothness{"_ClearCoatSmoothness"};  // the lacquer's smoothness 0..1
    PropertyId emission{"_EmissionColor"};
    PropertyId normalMap{"_BumpMap"};
    PropertyId cubeMap{"_Tex"};
    PropertyId tint{"_Tint"};
    PropertyId exposure{"_Exposure"};
    PropertyId sunSize{"_SunSize"};
    PropertyId skyTint{"_SkyTint"};
    PropertyId groundColour{"_GroundColor"};

    // Keywords.
    PropertyId fogLinear{"FOG_LINEAR"};
    PropertyId fogExp{"FOG_EXP"};
    PropertyId fogExp2{"FOG_EXP2"};
    PropertyId mainLightShadows{"_MAIN_LIGHT_SHADOWS"};
    PropertyId softShadows{"_SHADOWS_SOFT"};
    PropertyId mainLightCookies{"_LIGHT_COOKIES"};
    PropertyId additionalLights{"_ADDITIONAL_LIGHTS"};
    PropertyId normalMapKeyword{"_NORMALMAP"};
    PropertyId emissionKeyword{"_EMISSION"};
    PropertyId instancing{"INSTANCING_ON"};
    PropertyId hdrOutput{"_HDR_INPUT"};

    static const ShaderIds& get();
};

/// Names of the renderer's built-in shaders and of the lit shader's passes.
namespace builtin {
inline constexpr const char* kLit = "Lit";
inline constexpr const char* kUnlit = "Unlit";
inline constexpr const char* kParticles = "Particles";
inline constexpr const char* kSkyboxCube = "Skybox/Cubemap";
inline constexpr const char* kSkyboxProcedural = "Skybox/Procedural";
inline constexpr const char* kBlit = "Hidden/Blit";  // pass 0 copy, 1 copy of a cube face direction
inline constexpr const char* kToneMapping = "Hidden/ToneMapping";
inline constexpr const char* kReflectionFilter = "Hidden/ReflectionFilter";  // GGX pre-filter of a cube
inline constexpr const char* kCubeBoxMip = "Hidden/CubeBoxMip";    // a cube's lower mips from its faces
inline constexpr const char* kCubeOverlay = "Hidden/CubeOverlay";  // a half-size overlay over faces
inline constexpr const char* kPassForward = "ForwardLit";
inline constexpr const char* kPassShadowCaster = "ShadowCaster";
inline constexpr const char* kPassDepthOnly = "DepthOnly";
inline constexpr const char* kPassDepthNormals = "DepthNormals";
inline constexpr const char* kPassGBuffer = "GBuffer";
inline constexpr const char* kPassMotionVectors = "MotionVectors";
/// Defines the built-in shaders (idempotent).
void registerShaders();
}  // namespace builtin

}  // namespace engine
