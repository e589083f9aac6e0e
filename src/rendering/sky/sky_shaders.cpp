/*
 * Registers the sky's render passes with the engine, each a full-screen draw that writes no depth
 * and culls nothing. The sky passes draw by pass number, so the order of the entries here is a
 * contract with their callers.
 */
#include "rendering/sky/sky_shaders.h"

#include "engine/gpu/shader.h"
#include "rendering/sky/physically_based_sky_orvel.h"

namespace Korvath {

namespace {
// Only the camera's skybox overrides the depth test: LessEqual keeps it behind geometry already in
// the depth buffer. The default, Always, lets the tables and cube faces cover their whole target.
engine::RenderState fullScreen(engine::CompareFunc depthTest = engine::CompareFunc::Always) {
    engine::RenderState s;
    s.depthWrite = false;
    s.depthTest = depthTest;
    s.cull = engine::CullMode::Off;
    return s;
}
}  // namespace

void registerSkyShaders() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Shader::define({PhysicallyBasedSkyOrvel::k_PbrSkyShaderName,
                            {{"Skybox", "sky/skybox.glsl", fullScreen(engine::CompareFunc::LessEqual)},
                             {"CubeFace", "sky/skybox_cube_face.glsl", fullScreen()}},
                            engine::kQueueBackground});
    // SkyViewLUTPass::ExecutePass passes 0 to 3 as literals, so reordering these entries would
    // draw the wrong table.
    engine::Shader::define({PhysicallyBasedSkyOrvel::k_PbrSkyLutShaderName,
                            {{"SkyView", "sky/sky_view_table.glsl", fullScreen()},
                             {"MultiScattering", "sky/multi_scattering_table.glsl", fullScreen()},
                             {"InScatteredRadiance", "sky/in_scattered_radiance_tables.glsl", fullScreen()},
                             {"GroundIrradiance", "sky/ground_irradiance_table.glsl", fullScreen()},
                             {"AtmosphericScattering", "sky/atmospheric_scattering.glsl", fullScreen()}},
                            engine::kQueueOverlay});
}

}  // namespace Korvath
