#pragma once

#include "engine/gpu/property_sheet.h"
#include "engine/render/feature_pass.h"
#include "engine/render/spherical_harmonics.h"
#include "rendering/sky/physically_based_sky_orvel.h"

#include <array>

namespace engine {
class Light;
}

namespace Korvath {

/// First sky pass of a camera's frame: picks the sun, dims it through the atmosphere for every lit
/// material, uploads the atmosphere, planet and sun to the sky shaders, rebuilds the ambient probe
/// from the sky and switches the sky keywords on.
class PhysicallyBasedSkyOrvel::PBSkyPrePass final : public engine::FeaturePass {
  public:
    static constexpr int fibonacciSamplesCount = 64;
    /// Unit directions spread evenly over the sphere (a Fibonacci spiral), six decimals.
    static const std::array<vec3, fibonacciSamplesCount>& fibonacciSamples();

    PBSkyPrePass(engine::MaterialPtr material, const CelestialBodyData& celestialBodyData);

    const PhysicallyBasedSky* pbrSky = nullptr;
    const VisualEnvironment* visualEnvironment = nullptr;
    const Fog* fog = nullptr;
    CelestialBodyData celestialBodyData;
    engine::MaterialPtr material;
    engine::MaterialPtr lutMaterial;
    engine::SphericalHarmonicsL2 ambientProbe;
    vec3 mainLightColor{0.0f};

    struct PassData {
        vec3 mainLightColor{0.0f};
        bool enableAtmosphericScattering = false;
        bool isReflectionCamera = false;
        /// The atmosphere values the upload wrote; recorded ahead of the five writes.
        const engine::PropertySheet* globals = nullptr;
    };

    /// The main-light rule: the renderer's main light when it is directional and casts shadows (or
    /// the scene's sun cannot be used), else the scene's sun.
    static engine::Light* GetMainLight(const engine::CameraFrame& frame);
    void UpdateMaterialProperties(const engine::Light* mainLight, const engine::CameraFrame& frame,
                                  engine::Material& target);
    engine::SphericalHarmonicsL2 UpdateAmbientProbe(engine::SphericalHarmonicsL2& probe,
                                                    const vec3& lightDirection, const vec3& lightColor) const;
    vec3 EvaluateSunColorAttenuation(const vec3& positionPS, const vec3& sunDirection,
                                     bool estimatePenumbra) const;
    static vec3 EvaluateSunColorAttenuation(const PhysicallyBasedSky& sky,
                                            const VisualEnvironment& environment, const vec3& positionPS,
                                            const vec3& sunDirection, bool estimatePenumbra);
    static vec2 ComputeExponentialInterpolationParams(float k);
    static float CornetteShanksPhasePartConstant(float anisotropy);
    static vec3 TransmittanceFromOpticalDepth(const vec3& opticalDepth) { return glm::exp(-opticalDepth); }
    static float Avg3(float a, float b, float c) { return (a + b + c) * 0.33333334f; }
    static vec3 Desaturate(const vec3& value, float saturation);

    void setup(engine::RenderContext& context) override;
    void execute(engine::RenderContext& context) override;
    void recordRenderGraph(engine::RenderGraph& graph, engine::RenderGraphFrame& frame) override;
    static void ExecutePass(const PassData& data, engine::CommandList& cmd);

  private:
    /// Sun colour, upload, mirror and probe: the work both paths do before recording.
    bool prepare(engine::CameraFrame& frame);
    engine::PropertySheet m_Globals;
    std::array<vec4, 9> m_Ambient{};
    PassData m_Data;
};

}  // namespace Korvath
