#pragma once

#include "engine/render/feature_pass.h"
#include "rendering/sky/physically_based_sky_orvel.h"

namespace Korvath {

/// Last sky pass of a camera: switches the sky's global state off, so the next camera starts
/// from a sky that is off.
class PhysicallyBasedSkyOrvel::PBSkyPostPass final : public engine::FeaturePass {
  public:
    static constexpr const char* profilerTag = "Cleanup Physically Based Sky";
    struct PassData {
        bool dynamicAmbientSky = false;
    };

    /// The decision of the last pass selection on "VISUAL_ENVIRONMENT_DYNAMIC_SKY".
    bool dynamicAmbientSky = false;

    PBSkyPostPass();
    void execute(engine::RenderContext& context) override;
    void recordRenderGraph(engine::RenderGraph& graph, engine::RenderGraphFrame& frame) override;
    static void ExecutePass(const PassData& data, engine::CommandList& cmd);
};

}  // namespace Korvath
