/*
 * Registers the cloud shader with its passes and their fixed render states, and builds
 * ready-to-draw materials from it. Making a material registers the shader first, so callers need
 * no set-up order of their own. The pass list is positional: the index used to draw must match the
 * entry's place in it.
 */
#include "rendering/clouds/cloud_shaders.h"

#include "engine/gpu/shader.h"
#include "rendering/clouds/cloud_noise.h"
#include "rendering/clouds/volumetric_clouds_orvel.h"

namespace Korvath {

namespace {
// Base state for a pass that covers the whole target: nothing is culled, the depth test always
// passes, and depth stays untouched unless the caller turns writing back on.
engine::RenderState fullScreen(engine::BlendState blend = engine::BlendState::opaque()) {
    engine::RenderState s;
    s.blend = blend;
    s.depthWrite = false;
    s.depthTest = engine::CompareFunc::Always;
    s.cull = engine::CullMode::Off;
    return s;
}
/// Adds the clouds' light and scales the colour behind by their transmittance; keeps alpha.
engine::BlendState overClouds() {
    // The result is cloud + behind * source alpha: light 0.3 at transmittance 0.25 over 0.8 gives
    // 0.3 + 0.2 = 0.5.
    return {true, engine::BlendFactor::One, engine::BlendFactor::SrcAlpha, engine::BlendFactor::Zero,
            engine::BlendFactor::One};
}
}  // namespace

void registerCloudShaders() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RenderState depthWrite = fullScreen();
    // Depth only: colour is masked off, and the Always test lets the new depth replace whatever is
    // there.
    depthWrite.depthWrite = true;
    depthWrite.colourMask = 0;
    engine::Shader::define({VolumetricCloudsOrvel::k_ShaderName,
                            {{"Trace", "clouds/trace.glsl", fullScreen()},
                             {"Composite", "clouds/composite.glsl", fullScreen(overClouds())},
                             {"Copy", "clouds/copy.glsl", fullScreen()},
                             {"Temporal", "clouds/temporal.glsl", fullScreen()},
                             {"Shadow", "clouds/shadow.glsl", fullScreen()},
                             {"ShadowBlur", "clouds/shadow_blur.glsl", fullScreen()},
                             {"WriteDepth", "clouds/write_depth.glsl", depthWrite},
                             {"Reserved", "clouds/copy.glsl", fullScreen()},
                             {"CubeFace", "clouds/cube_face.glsl", fullScreen(overClouds())},
                             {"Gather", "clouds/gather.glsl", fullScreen()},
                             {"CompositeInto", "clouds/composite_into.glsl", fullScreen()}},
                            engine::kQueueOverlay});
}

engine::MaterialPtr createVolumetricCloudsMaterial() {
    registerCloudShaders();
    auto m = engine::Material::create(engine::Shader::find(VolumetricCloudsOrvel::k_ShaderName),
                                      "Volumetric Clouds");
    m->setTexture("_CloudShapeNoise", CloudNoise::shapeTexture());
    m->setTexture("_CloudErosionNoise", CloudNoise::erosionTexture());
    return m;
}

}  // namespace Korvath
