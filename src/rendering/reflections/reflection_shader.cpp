/*
 * Defines the reflection shader's five full-screen passes once per process and creates materials
 * from it. Creating a material registers the shader first, so callers need no set-up call of their
 * own.
 */
#include "rendering/reflections/reflection_shader.h"

#include "rendering/reflections/screen_space_reflection_orvel.h"

namespace Korvath {

namespace {
engine::RenderState fullScreen() {
    engine::RenderState s;
    s.depthWrite = false;
    s.depthTest = engine::CompareFunc::Always;
    s.cull = engine::CullMode::Off;
    return s;
}
// The composite adds onto the camera colour, which it cannot sample, and keeps its alpha.
engine::RenderState additive() {
    engine::RenderState s = fullScreen();
    // Colour is source plus destination, alpha is destination alone: a reflection of 0.2 over 0.5
    // gives 0.7, with the alpha as it was.
    s.blend = {true, engine::BlendFactor::One, engine::BlendFactor::One, engine::BlendFactor::Zero,
               engine::BlendFactor::One};
    return s;
}
}  // namespace

void registerReflectionShader() {
    static bool done = false;
    if (done) return;
    done = true;
    // A pass's position in this list is its index in ssr_pass, so both must change together:
    // "Hits" is third here and kHits is 2.
    engine::Shader::define({ScreenSpaceReflectionOrvel::ssrShaderName,
                            {{"ApproximationTrace", "reflections/approx_trace.glsl", fullScreen()},
                             {"ApproximationComposite", "reflections/approx_composite.glsl", additive()},
                             {"Hits", "reflections/hits.glsl", fullScreen()},
                             {"Resolve", "reflections/resolve.glsl", fullScreen()},
                             {"Accumulate", "reflections/accumulate.glsl", fullScreen()}},
                            engine::kQueueOverlay});
}

engine::MaterialPtr createReflectionMaterial() {
    registerReflectionShader();
    return engine::Material::create(engine::Shader::find(ScreenSpaceReflectionOrvel::ssrShaderName),
                                    "Screen Space Reflection");
}

}  // namespace Korvath
