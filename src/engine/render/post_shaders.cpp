/*
 * Defines the post-processing shaders under fixed names and makes materials from them.
 * createMaterial defines them before its lookup, so no caller has to register first.
 */
#include "engine/render/post_shaders.h"

namespace engine::post_shaders {

namespace {
// Depth is neither tested nor written and no side is culled, so a full-screen draw covers the
// target whatever lies in the depth buffer.
RenderState fullScreenState() {
    RenderState s;
    s.depthWrite = false;
    s.depthTest = CompareFunc::Always;
    s.cull = CullMode::Off;
    return s;
}
ShaderDesc single(const char* name, const char* file) {
    return {name, {{"Main", file, fullScreenState()}}, kQueueOverlay};
}
}  // namespace

void registerShaders() {
    static bool done = false;
    if (done) return;
    done = true;
    Shader::define(single(kTemporalAa, "post/temporal_aa.glsl"));
    Shader::define(single(kMotionBlur, "post/motion_blur.glsl"));
    // Passes are chosen by position, so this order must match the pass numbers listed beside the
    // name in the header.
    Shader::define({kDepthOfField,
                    {{"CircleOfConfusion", "post/dof_coc.glsl", fullScreenState()},
                     {"Gaussian", "post/dof_gaussian.glsl", fullScreenState()},
                     {"Bokeh", "post/dof_bokeh.glsl", fullScreenState()},
                     {"Composite", "post/dof_composite.glsl", fullScreenState()}},
                    kQueueOverlay});
    Shader::define(single(kUber, "post/uber.glsl"));
    Shader::define(single(kFxaa, "post/fxaa.glsl"));
}

MaterialPtr createMaterial(const char* shaderName) {
    registerShaders();
    return Material::create(Shader::find(shaderName), shaderName);
}

}  // namespace engine::post_shaders
