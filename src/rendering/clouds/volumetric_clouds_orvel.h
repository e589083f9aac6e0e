#pragma once

#include "engine/core/maths.h"
#include "engine/gpu/material.h"
#include "engine/gpu/property_sheet.h"
#include "engine/render/render_feature.h"

#include <memory>

namespace engine {
class FeatureRenderer;
class VolumeStack;
struct CameraFrame;
}  // namespace engine

namespace Korvath {

using engine::ivec2;
using engine::mat4;
using engine::vec2;
using engine::vec3;
using engine::vec4;

/// Volumetric clouds as a render feature: per camera it reads the blended cloud settings, switches
/// the global "VOLUMETRIC_CLOUDS" keyword (which the sky's environment cube reads) and queues the
/// clouds pass (trace, composite, temporal blend), the cloud shadows and the ambient probe. One
/// material is shared by the three passes.
class VolumetricCloudsOrvel : public engine::RenderFeature {
  public:
    enum class CloudsUpscaleMode { Bilinear = 0, Bilateral = 1 };
    enum class CloudsRenderMode { BlitTexture = 0, CopyTexture = 1 };
    enum class CloudsAmbientMode { Static = 0, Dynamic = 1 };
    class VolumetricCloudsPass;
    class VolumetricCloudsTracePass;
    class VolumetricCloudsAmbientPass;
    class VolumetricCloudsShadowsPass;

    static constexpr const char* k_ShaderName = "Hidden/Sky/VolumetricClouds";
    static constexpr const char* k_VolumetricCloudsKeyword = "VOLUMETRIC_CLOUDS";

    VolumetricCloudsOrvel();
    ~VolumetricCloudsOrvel() override;

    // Designer settings.
    engine::MaterialPtr material;  ///< shader "Hidden/Sky/VolumetricClouds"
    bool renderingDebugger = false;
    bool reflectionProbe = false;
    float resolutionScale = 0.5f;
    CloudsUpscaleMode upscaleMode = CloudsUpscaleMode::Bilinear;
    CloudsRenderMode preferredRenderMode = CloudsRenderMode::CopyTexture;
    CloudsAmbientMode ambientProbe = CloudsAmbientMode::Dynamic;
    bool sunAttenuation = false;
    bool resetOnStart = true;
    bool outputDepth = true;
    bool depthTexture = false;

    /// The renderer's global shader table, where the keyword is switched; set by whoever installs
    /// the feature (the renderer's `globals()`).
    engine::ShaderGlobals* globals = nullptr;
    /// The settings stack the last enqueue read (creation reads it too).
    engine::VolumeStack* volumeStack = nullptr;
    /// Whether the renderer supports main-light cookies (ours always does).
    bool lightCookieSupport = true;
    /// Whether a rendering-debug interface is open (the game has none; tools may set it).
    static bool renderingDebugUiOpen;

    std::unique_ptr<VolumetricCloudsPass> volumetricCloudsPass;
    std::unique_ptr<VolumetricCloudsTracePass> volumetricCloudsTracePass;
    std::unique_ptr<VolumetricCloudsAmbientPass> volumetricCloudsAmbientPass;
    std::unique_ptr<VolumetricCloudsShadowsPass> volumetricCloudsShadowsPass;

    const engine::MaterialPtr& CloudsMaterial() const { return material; }
    /// Refuses a material of another shader (the old one stays).
    void CloudsMaterial(engine::MaterialPtr m);
    float ResolutionScale() const { return resolutionScale; }
    /// Clamped to 0.25..1.
    void ResolutionScale(float scale);
    // Plain accessors of the designer settings, for scripts and tools.
    bool RenderingDebugger() const { return renderingDebugger; }
    void RenderingDebugger(bool on) { renderingDebugger = on; }
    CloudsRenderMode PreferredRenderMode() const { return preferredRenderMode; }
    void PreferredRenderMode(CloudsRenderMode mode) { preferredRenderMode = mode; }
    CloudsAmbientMode AmbientUpdateMode() const { return ambientProbe; }
    void AmbientUpdateMode(CloudsAmbientMode mode) { ambientProbe = mode; }
    CloudsUpscaleMode UpscaleMode() const { return upscaleMode; }
    void UpscaleMode(CloudsUpscaleMode mode) { upscaleMode = mode; }
    bool ResetWindOnStart() const { return resetOnStart; }
    void ResetWindOnStart(bool on) { resetOnStart = on; }
    bool SunAttenuation() const { return sunAttenuation; }
    void SunAttenuation(bool on) { sunAttenuation = on; }
    bool OutputCloudsDepth() const { return outputDepth; }
    void OutputCloudsDepth(bool on) { outputDepth = on; }
    bool OutputToSceneDepth() const { return depthTexture; }
    void OutputToSceneDepth(bool on) { depthTexture = on; }

    void create() override;
    void addRenderPasses(engine::FeatureRenderer& renderer, engine::CameraFrame& frame) override;
    void dispose() override;

    static bool isCloudsShader(const engine::Material* m);

  private:
    void setKeyword(bool on);
};

}  // namespace Korvath
