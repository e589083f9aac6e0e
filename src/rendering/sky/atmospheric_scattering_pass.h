#pragma once

#include "engine/gpu/property_sheet.h"
#include "engine/render/feature_pass.h"
#include "rendering/sky/physically_based_sky_orvel.h"

namespace Korvath {

/// Atmospheric scattering and height fog over the opaque scene, just after the skybox: the fog
/// volume becomes shader values, then one full-screen pass of the precomputation material
/// composites over the camera colour.
class PhysicallyBasedSkyOrvel::AtmosphericScatteringPass final : public engine::FeaturePass {
  public:
    static constexpr const char* profilerTag = "Opaque Atmospheric Scattering";

    explicit AtmosphericScatteringPass(engine::MaterialPtr material);

    const PhysicallyBasedSky* pbrSky = nullptr;
    const VisualEnvironment* visualEnvironment = nullptr;
    const Fog* fog = nullptr;
    engine::MaterialPtr lutMaterial;

    struct PassData {
        engine::MaterialPtr lutMaterial;
        engine::TexturePtr cameraColor;
        bool enableFog = false;
        /// The fog values of the last update, recorded ahead of the draw.
        const engine::PropertySheet* fogGlobals = nullptr;
    };

    /// Turns the fog volume into its shader values for a camera at `cameraPosition`.
    void UpdateFogProperties(const vec3& cameraPosition);
    static float ExtinctionFromMeanFreePath(float meanFreePath) { return 1.0f / meanFreePath; }
    static float ScaleHeightFromLayerDepth(float d) { return d * 0.144765f; }
    const engine::PropertySheet& fogGlobals() const { return m_FogGlobals; }

    void setup(engine::RenderContext& context) override;
    void execute(engine::RenderContext& context) override;
    void recordRenderGraph(engine::RenderGraph& graph, engine::RenderGraphFrame& frame) override;
    static void ExecutePass(const PassData& data, engine::CommandList& cmd);

  private:
    bool fogActive() const;
    engine::PropertySheet m_FogGlobals;
};

}  // namespace Korvath
