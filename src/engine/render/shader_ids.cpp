/*
 * Supplies the shared table of shader property ids and defines the built-in shaders. Registration
 * builds a few render states, most copied from one another, and sheets of default values keyed by
 * those ids, then hands both to `Shader::define` with pass names and GLSL paths. A change to a
 * base state therefore reaches the states copied after it.
 */
#include "engine/render/shader_ids.h"

#include "engine/gpu/shader.h"

namespace engine {

// The table is built on the first call, so code running during static initialisation can use it
// too.
const ShaderIds& ShaderIds::get() {
    static const ShaderIds ids;
    return ids;
}

namespace builtin {

// Repeat calls return at once, so several owners may call this without defining a shader twice.
void registerShaders() {
    static bool done = false;
    if (done) return;
    done = true;
    const ShaderIds& id = ShaderIds::get();

    RenderState opaque;
    RenderState depthOnly;
    // With no colour channel written, these passes affect depth alone.
    depthOnly.colourMask = 0;
    RenderState fullScreen;
    fullScreen.depthWrite = false;
    fullScreen.depthTest = CompareFunc::Always;
    fullScreen.cull = CullMode::Off;
    // Keeps depth writes and culling off. LessEqual lets sky at the far plane pass against depth
    // cleared to that same value, where Less would reject it.
    RenderState skybox = fullScreen;
    skybox.depthTest = CompareFunc::LessEqual;
    RenderState blended = fullScreen;
    blended.blend = BlendState::premultiplied();
    // Adds light and scales what is there by a transmittance in alpha; the target's alpha stays.
    RenderState transmitted = fullScreen;
    // Source colour 0.2 with alpha 0.5 over a target of 0.6 gives 0.2 + 0.6 * 0.5 = 0.5.
    transmitted.blend = {true, BlendFactor::One, BlendFactor::SrcAlpha, BlendFactor::Zero, BlendFactor::One};

    PropertySheet litDefaults;
    litDefaults.setVector(id.baseColour, vec4(1));
    litDefaults.setFloat(id.metallic, 0.0f);
    litDefaults.setFloat(id.smoothness, 0.5f);
    litDefaults.setFloat(id.clearCoat, 0.0f);
    litDefaults.setFloat(id.clearCoatSmoothness, 0.95f);
    litDefaults.setVector(id.emission, vec4(0, 0, 0, 1));
    // Scale in xy and offset in zw, so this default leaves texture coordinates unchanged.
    litDefaults.setVector(PropertyId("_BaseMap_ST"), vec4(1, 1, 0, 0));

    Shader::define({kLit,
                    {{kPassForward, "lit/forward.glsl", opaque},
                     {kPassShadowCaster, "lit/shadow_caster.glsl", depthOnly, false},
                     {kPassDepthOnly, "lit/depth_only.glsl", depthOnly, false},
                     {kPassDepthNormals, "lit/depth_normals.glsl", opaque},
                     {kPassGBuffer, "lit/gbuffer.glsl", opaque},
                     {kPassMotionVectors, "lit/motion_vectors.glsl", opaque}},
                    kQueueGeometry,
                    litDefaults});
    PropertySheet unlitDefaults;
    unlitDefaults.setVector(id.baseColour, vec4(1));
    unlitDefaults.setVector(PropertyId("_BaseMap_ST"), vec4(1, 1, 0, 0));
    // Shares the lit shadow and depth sources, so edits there affect both shaders. Renderer lists
    // asking for "GBuffer" skip objects using this one, as it has no such pass.
    Shader::define({kUnlit,
                    {{kPassForward, "builtin/unlit.glsl", opaque},
                     {kPassShadowCaster, "lit/shadow_caster.glsl", depthOnly, false},
                     {kPassDepthOnly, "lit/depth_only.glsl", depthOnly, false}},
                    kQueueGeometry,
                    unlitDefaults});
    // Both faces are drawn. The transparent queue lies just past the default `queueMax` of a
    // renderer list.
    RenderState particles = opaque;
    particles.cull = CullMode::Off;
    Shader::define({kParticles, {{kPassForward, "builtin/particles.glsl", particles}}, kQueueTransparent});

    PropertySheet cubeDefaults;
    cubeDefaults.setVector(id.tint, vec4(1));
    cubeDefaults.setFloat(id.exposure, 1.0f);
    Shader::define(
        {kSkyboxCube, {{"Skybox", "builtin/skybox_cubemap.glsl", skybox}}, kQueueBackground, cubeDefaults});
    PropertySheet skyDefaults;
    skyDefaults.setVector(id.skyTint, vec4(0.25f, 0.45f, 0.85f, 1));
    skyDefaults.setVector(PropertyId("_HorizonColor"), vec4(0.75f, 0.8f, 0.9f, 1));
    skyDefaults.setVector(id.groundColour, vec4(0.3f, 0.28f, 0.25f, 1));
    skyDefaults.setFloat(id.sunSize, 0.02f);
    skyDefaults.setFloat(id.exposure, 1.0f);
    Shader::define({kSkyboxProcedural,
                    {{"Skybox", "builtin/skybox_procedural.glsl", skybox}},
                    kQueueBackground,
                    skyDefaults});

    // Blit: 0 copy, 1 copy blended over the target (premultiplied alpha).
    Shader::define(
        {kBlit, {{"Copy", "builtin/blit.glsl", fullScreen}, {"CopyBlended", "builtin/blit.glsl", blended}}});
    Shader::define({kReflectionFilter, {{"Filter", "builtin/reflection_filter.glsl", fullScreen}}});
    Shader::define({kCubeBoxMip, {{"BoxMip", "builtin/cube_box_mip.glsl", fullScreen}}});
    // Shader alpha 1 adds to the existing content in full; alpha 0 replaces it.
    Shader::define({kCubeOverlay, {{"LayOver", "builtin/cube_overlay.glsl", transmitted}}});
    PropertySheet toneDefaults;
    toneDefaults.setFloat(id.postExposure, 1.0f);
    Shader::define(
        {kToneMapping, {{"ToneMap", "builtin/tone_mapping.glsl", fullScreen}}, kQueueGeometry, toneDefaults});
}

}  // namespace builtin
}  // namespace engine
