#pragma once

#include "engine/gpu/material.h"
#include "engine/render/render_environment.h"
#include "engine/render/render_feature.h"
#include "rendering/sky/celestial_body_data.h"
#include "rendering/sky/visual_environment.h"

#include <memory>

namespace engine {
class FeatureRenderer;
class VolumeStack;
struct CameraFrame;
}  // namespace engine

namespace Korvath {

class PhysicallyBasedSky;
class Fog;

/// The physically based sky as a render feature: per camera it reads the sky, environment and
/// fog volumes, queues its passes (frame set-up, lookup tables, environment cube, scattering and
/// fog, clean-up) and keeps the scene's skybox and reflection source in step with the volumes.
class PhysicallyBasedSkyOrvel : public engine::RenderFeature {
  public:
    enum class PrecomputationQualityMode { High = 0, Low = 1 };
    class PBSkyPrePass;
    class SkyViewLUTPass;
    class AtmosphericScatteringPass;
    class AmbientProbePass;
    class PBSkyPostPass;

    static constexpr const char* k_PbrSkyShaderName = "Hidden/Skybox/PhysicallyBasedSky";
    static constexpr const char* k_PbrSkyLutShaderName = "Hidden/Sky/PhysicallyBasedSkyPrecomputation";
    static constexpr const char* k_CloudsShaderName = "Hidden/Sky/VolumetricClouds";
    static constexpr const char* k_PbrSkyMaterialName = "Physically Based Sky";
    static constexpr const char* k_DynamicAmbientProbeKeywordName = "VISUAL_ENVIRONMENT_DYNAMIC_SKY";
    static constexpr const char* k_AtmosphericScatteringLowResolutionKeywordName =
        "ATMOSPHERIC_SCATTERING_LOW_RES";

    /// Takes the sky shaders registered under their names (registerSkyShaders).
    PhysicallyBasedSkyOrvel();
    ~PhysicallyBasedSkyOrvel() override;

    engine::MaterialPtr m_PbrSkyMaterial;
    engine::MaterialPtr m_PbrSkyLUTMaterial;
    engine::ShaderPtr m_Shader;     ///< designer setting
    engine::ShaderPtr m_LutShader;  ///< designer setting
    PrecomputationQualityMode m_Precomputation = PrecomputationQualityMode::High;
    int lastSkyType = 0;
    VisualEnvironment::SkyAmbientMode lastSkyAmbientMode = VisualEnvironment::SkyAmbientMode::Static;
    CelestialBodyData m_CelestialBodyData;
    std::unique_ptr<PBSkyPrePass> m_PBSkyPrePass;
    std::unique_ptr<SkyViewLUTPass> m_SkyViewLUTPass;
    std::unique_ptr<AtmosphericScatteringPass> m_AtmosphericScatteringPass;
    std::unique_ptr<AmbientProbePass> m_AmbientProbePass;
    std::unique_ptr<PBSkyPostPass> m_PBSkyPostPass;
    engine::MaterialPtr m_FallbackSkyMaterial;       ///< designer setting
    engine::MaterialPtr m_VolumetricCloudsMaterial;  ///< designer setting

    /// Where set-up finds the scene and the volumes: the pass selection keeps both current, and
    /// whoever installs the feature may set them before the first set-up.
    engine::RenderEnvironment* environment = nullptr;
    engine::VolumeStack* volumeStack = nullptr;

    const engine::MaterialPtr& PBRSkyMaterial() const { return m_PbrSkyMaterial; }
    engine::MaterialPtr& FallbackSkyMaterial() { return m_FallbackSkyMaterial; }
    engine::MaterialPtr& CloudsMaterial() { return m_VolumetricCloudsMaterial; }
    engine::ShaderPtr& PBSkyShader() { return m_Shader; }
    engine::ShaderPtr& PBSkyLutShader() { return m_LutShader; }
    PrecomputationQualityMode& PrecomputationQuality() { return m_Precomputation; }

    void create() override;
    void addRenderPasses(engine::FeatureRenderer& renderer, engine::CameraFrame& frame) override;
    void dispose() override;

    void UpdateSkySettings(bool isPbrSky, const VisualEnvironment& visualEnvironment);
    engine::MaterialPtr ValidateCloudsMaterial() const;

  private:
    void switchedOffSetup();
};

}  // namespace Korvath
