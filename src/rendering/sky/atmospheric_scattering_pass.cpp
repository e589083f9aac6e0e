/*
 * Converts the fog volume into shader globals and composites scattering over the camera colour
 * with one full-screen draw. Control arrives either through setup and then execute, or through
 * recordRenderGraph alone, and both routes end in ExecutePass. They share one property sheet:
 * UpdateFogProperties fills it, PassData carries a pointer to it, and ExecutePass copies its
 * entries into the command list. The update therefore has to run before the commands are built,
 * and this object must stay alive until then.
 */
#include "rendering/sky/atmospheric_scattering_pass.h"

#include "engine/render/command_buffer.h"
#include "rendering/sky/fog.h"

namespace Korvath {

using engine::PropertyId;

namespace {
struct Ids {
    PropertyId fogEnabled{"_FogEnabled"}, maxFogDistance{"_MaxFogDistance"}, fogColor{"_FogColor"},
        fogColorMode{"_FogColorMode"}, mipFogParameters{"_MipFogParameters"},
        heightFogBaseScattering{"_HeightFogBaseScattering"},
        heightFogBaseExtinction{"_HeightFogBaseExtinction"}, heightFogBaseHeight{"_HeightFogBaseHeight"},
        heightFogExponents{"_HeightFogExponents"}, planetUpAltitude{"_PlanetUpAltitude"},
        underWaterEnabled{"_UnderWaterEnabled"}, fogWaterHeight{"_FogWaterHeight"};
    static const Ids& get() {
        static const Ids ids;
        return ids;
    }
};
}  // namespace

PhysicallyBasedSkyOrvel::AtmosphericScatteringPass::AtmosphericScatteringPass(engine::MaterialPtr material)
    : FeaturePass(profilerTag, engine::RenderPassEvent::AfterRenderingSkybox + 1),
      lutMaterial(std::move(material)) {
    requirements.depth = true;
    Ids::get();
}

// A null fog volume counts as fog switched off; this check is what lets UpdateFogProperties
// dereference `fog` without testing it.
bool PhysicallyBasedSkyOrvel::AtmosphericScatteringPass::fogActive() const {
    return fog && fog->IsActive();
}

void PhysicallyBasedSkyOrvel::AtmosphericScatteringPass::UpdateFogProperties(const vec3& P) {
    const Ids& id = Ids::get();
    engine::PropertySheet& g = m_FogGlobals;
    // Without a visual environment the planet is a sphere of radius 6378100 m whose top touches
    // the world origin; w holds the radius.
    vec4 cr =
        visualEnvironment ? visualEnvironment->GetPlanetCenterRadius(P) : vec4(0, -6378100.0f, 0, 6378100.0f);
    vec3 D = vec3(cr) - P;
    float d = glm::length(D);
    // A camera at the planet's centre has no up direction; up and altitude then become zero
    // instead of NaN.
    vec3 n = d > 1e-5f ? D / d : vec3(0.0f);
    vec3 up = -n;
    // Height over the surface point below the camera. With the fallback planet and a camera at (0,
    // 100, 0), n is (0, -1, 0), the surface point is the origin and the altitude is 100.
    float altitude = d > 1e-5f ? glm::dot(up, P - (vec3(cr) - cr.w * n)) : 0.0f;
    bool sky = fog->colorMode.value == Fog::FogColorMode::SkyColor;
    g.setInt(id.fogEnabled, 1);
    g.setFloat(id.maxFogDistance, fog->maxFogDistance.value);
    g.setFloat(id.fogColorMode, sky ? 1.0f : 0.0f);
    g.setVector(id.fogColor, vec4((sky ? fog->tint.value : fog->color.value).rgb(), 0.0f));
    g.setVector(id.mipFogParameters,
                vec4(fog->mipFogNear.value, fog->mipFogFar.value, fog->mipFogMaxMip.value, 0));
    // The volume declares a lower bound of 1 m for the mean free path, which keeps this division
    // finite; 400 m gives 0.0025 per metre.
    float e = ExtinctionFromMeanFreePath(fog->meanFreePath.value);
    g.setVector(id.heightFogBaseScattering, vec4(e));
    g.setFloat(id.heightFogBaseExtinction, e);
    g.setVector(id.planetUpAltitude, vec4(up, altitude));
    // Stored relative to the camera: a base at 0 m seen from 100 m up becomes -100.
    g.setFloat(id.heightFogBaseHeight, fog->baseHeight.value - altitude);
    // The 0.01 m floor keeps 1/H finite when the maximum height is at or below the base. A 50 m
    // layer gives H = 7.238 m, and exp(-50 / 7.238) is the 1/1000 left at its top.
    float H = ScaleHeightFromLayerDepth(std::max(fog->maximumHeight.value - fog->baseHeight.value, 0.01f));
    g.setVector(id.heightFogExponents, vec4(1.0f / H, H, 0, 0));
    g.setFloat(id.underWaterEnabled, fog->underWater.value ? 1.0f : 0.0f);
    g.setFloat(id.fogWaterHeight, fog->waterHeight.value);
}

void PhysicallyBasedSkyOrvel::AtmosphericScatteringPass::setup(engine::RenderContext& context) {
    if (fogActive()) UpdateFogProperties(context.frame().position);
}

void PhysicallyBasedSkyOrvel::AtmosphericScatteringPass::execute(engine::RenderContext& context) {
    PassData data{lutMaterial, context.frame().colour, fogActive(), &m_FogGlobals};
    executeInPooledBuffer(context, [&](engine::CommandList& cmd) { ExecutePass(data, cmd); });
}

// The render function captures nothing, so whatever it needs travels in PassData. The fog values
// are not copied: a further UpdateFogProperties before the graph runs would change what this pass
// records.
void PhysicallyBasedSkyOrvel::AtmosphericScatteringPass::recordRenderGraph(engine::RenderGraph& graph,
                                                                           engine::RenderGraphFrame& frame) {
    PassData* data = nullptr;
    auto builder = graph.addUnsafePass<PassData>(profilerTag, data);
    bool enableFog = fogActive();
    if (enableFog) UpdateFogProperties(frame.camera.position);
    data->lutMaterial = lutMaterial;
    data->enableFog = enableFog;
    data->fogGlobals = &m_FogGlobals;
    if (frame.activeColour.isValid()) builder.useTexture(frame.activeColour, engine::AccessFlags::ReadWrite);
    if (frame.depthTexture.isValid()) builder.useTexture(frame.depthTexture, engine::AccessFlags::Read);
    data->cameraColor = frame.camera.colour;
    // ExecutePass sets global shader properties, which stay in force after the pass.
    builder.allowGlobalStateModification(true);
    builder.setRenderFunc([](PassData& d, engine::RenderGraphContext& c) { ExecutePass(d, c.cmd); });
}

void PhysicallyBasedSkyOrvel::AtmosphericScatteringPass::ExecutePass(const PassData& d,
                                                                     engine::CommandList& cmd) {
    const Ids& id = Ids::get();
    if (d.enableFog && d.fogGlobals)
        for (const auto& e : d.fogGlobals->entries())
            cmd.push(engine::cmd::SetGlobal{e.id, e.value});
    // Written even with fog off and before the early return below, so that shaders do not keep
    // reading a 1 from an earlier frame.
    cmd.setGlobalInt(id.fogEnabled, d.enableFog ? 1 : 0);
    if (!d.cameraColor) return;
    // The pass reads the colour it composites over, so it samples a copy, never its own target.
    engine::TexturePtr copy = engine::ScratchTextures::like(d.cameraColor->desc());
    cmd.copyTexture(d.cameraColor, copy);
    cmd.setRenderTarget(d.cameraColor, nullptr, engine::LoadAction::Load);
    cmd.drawFullScreen(d.lutMaterial, 4, copy);
}

}  // namespace Korvath
