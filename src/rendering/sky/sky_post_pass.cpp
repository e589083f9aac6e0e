/*
 * Resets the sky's global shader values and keywords once a camera has rendered. Both the direct
 * path and the render graph path end in the static ExecutePass(), which works from a PassData copy
 * of the flag chosen during pass selection.
 */
#include "rendering/sky/sky_post_pass.h"

namespace Korvath {

namespace {
struct Ids {
    engine::PropertyId enableAtmosphericScattering{"_EnableAtmosphericScattering"}, fogEnabled{"_FogEnabled"},
        skyTextureMipCounts{"_SkyTextureMipCounts"}, physicallyBasedSky{"PHYSICALLY_BASED_SKY"},
        skyNotBaking{"SKY_NOT_BAKING"}, dynamicSky{PhysicallyBasedSkyOrvel::k_DynamicAmbientProbeKeywordName};
    static const Ids& get() {
        static const Ids ids;
        return ids;
    }
};
}  // namespace

PhysicallyBasedSkyOrvel::PBSkyPostPass::PBSkyPostPass()
    : FeaturePass(profilerTag, engine::RenderPassEvent::AfterRendering) {
    // Builds the shared ids now, so the first execution does not have to.
    Ids::get();
}

void PhysicallyBasedSkyOrvel::PBSkyPostPass::execute(engine::RenderContext& context) {
    PassData data{dynamicAmbientSky};
    executeInPooledBuffer(context, [&](engine::CommandList& cmd) { ExecutePass(data, cmd); });
}

void PhysicallyBasedSkyOrvel::PBSkyPostPass::recordRenderGraph(engine::RenderGraph& graph,
                                                               engine::RenderGraphFrame&) {
    PassData* data = nullptr;
    auto builder = graph.addUnsafePass<PassData>(profilerTag, data);
    // The flag is copied while recording because the render function captures nothing and sees
    // only its PassData.
    data->dynamicAmbientSky = dynamicAmbientSky;
    // The pass exists to change globals, so the graph has to be told that it does.
    builder.allowGlobalStateModification(true);
    builder.setRenderFunc([](PassData& d, engine::RenderGraphContext& c) { ExecutePass(d, c.cmd); });
}

void PhysicallyBasedSkyOrvel::PBSkyPostPass::ExecutePass(const PassData& data, engine::CommandList& cmd) {
    const Ids& id = Ids::get();
    cmd.setGlobalFloat(id.enableAtmosphericScattering, 0.0f);
    cmd.setGlobalInt(id.fogEnabled, 0);
    cmd.setGlobalFloat(id.skyTextureMipCounts, 0.0f);
    cmd.disableKeyword(id.physicallyBasedSky);
    cmd.disableKeyword(id.skyNotBaking);
    // Unlike the two keywords above, this one follows the camera's decision and may stay on after
    // the clean-up.
    cmd.setKeyword(id.dynamicSky, data.dynamicAmbientSky);
}

}  // namespace Korvath
