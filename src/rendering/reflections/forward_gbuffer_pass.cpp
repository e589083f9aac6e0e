#include "rendering/reflections/forward_gbuffer_pass.h"

#include "engine/render/shader_ids.h"
#include "rendering/reflections/reflection_device.h"
#include "rendering/reflections/reflection_shader.h"
#include "rendering/reflections/reflection_targets.h"

namespace Korvath {

using namespace engine;

namespace {
constexpr const char* kTargetNames[3] = {"_GBuffer0", "_GBuffer1", "_GBuffer2"};
}

ScreenSpaceReflectionOrvel::ForwardGBufferPass::ForwardGBufferPass()
    : FeaturePass("Render Forward GBuffer", RenderPassEvent::BeforeRenderingTransparents) {}

std::optional<TextureFormat> ScreenSpaceReflectionOrvel::ForwardGBufferPass::GetGBufferFormat(int index) {
    const ReflectionDevice& device = ReflectionDevice::get();
    switch (index) {
        case 0:
            return device.linearColourSpace ? TextureFormat::SRGB8_A8 : TextureFormat::RGBA8;
        case 1:
            return TextureFormat::RGBA8;
        case 2:
            // Normals keep more precision in half floats where they are renderable.
            return device.floatTargets ? TextureFormat::RGBA16F : TextureFormat::RGBA8;
        default:
            return std::nullopt;
    }
}

void ScreenSpaceReflectionOrvel::ForwardGBufferPass::setup(RenderContext& context) {
    const CameraFrame& frame = context.frame();
    const ReflectionIds& ids = ReflectionIds::get();
    CommandList& list = context.commands();
    ensureTarget(gBuffer0, cameraTargetDesc(kTargetNames[0], *GetGBufferFormat(0), frame.size));
    ensureTarget(gBuffer1, cameraTargetDesc(kTargetNames[1], *GetGBufferFormat(1), frame.size));
    list.setGlobalTexture(ids.gBuffer0, gBuffer0);
    list.setGlobalTexture(ids.gBuffer1, gBuffer1);
    gBuffers[0] = gBuffer0;
    gBuffers[1] = gBuffer1;

    // The renderer's normals texture holds the same packing; reuse it unless this is a scene view.
    // It is drawn by the pre-pass after set-up, so it is bound at execution.
    useRendererNormals_ = frame.requirements.normals && frame.cameraType != CameraType::SceneView;
    if (!useRendererNormals_) {
        ensureTarget(gBuffer2, cameraTargetDesc(kTargetNames[2], *GetGBufferFormat(2), frame.size));
        list.setGlobalTexture(ids.gBuffer2, gBuffer2);
        gBuffers[2] = gBuffer2;
    }

    // Our camera depth is never multisampled, so the camera's own depth attachment is used.
    const ReflectionDevice& device = ReflectionDevice::get();
    bool keepsDepth = frame.camera && frame.camera->clearFlags == CameraClearFlags::Nothing;
    clearDepth_ = device.isGl && !device.sharesCameraDepth;
    if (clearDepth_ || keepsDepth) {
        // Depth is drawn again (or added to), with the lit shaders' own depth state.
        if (renderStateBlock.overrideDepthWrite && !renderStateBlock.depthWrite) {
            renderStateBlock.depthWrite = true;
            renderStateBlock.depthTest = CompareFunc::LessEqual;
        }
    } else {
        // Only the visible opaque surfaces, already in the camera depth, are shaded. Less-or-equal
        // rather than equal: the G-buffer pass's vertex stage is another program, and an equal
        // test would drop the pixels where its depth rounds a hair further.
        renderStateBlock.overrideDepthWrite = true;
        renderStateBlock.depthWrite = false;
        renderStateBlock.overrideDepthTest = true;
        renderStateBlock.depthTest = CompareFunc::LessEqual;
    }
}

void ScreenSpaceReflectionOrvel::ForwardGBufferPass::execute(RenderContext& context) {
    CameraFrame& frame = context.frame();
    if (useRendererNormals_ && frame.normalsTexture) {
        gBuffers[2] = frame.normalsTexture;
        context.commands().setGlobalTexture(ReflectionIds::get().gBuffer2, frame.normalsTexture);
    } else if (useRendererNormals_) {
        // The renderer did not draw its normals after all; fall back to our own target.
        ensureTarget(gBuffer2, cameraTargetDesc(kTargetNames[2], *GetGBufferFormat(2), frame.size));
        context.commands().setGlobalTexture(ReflectionIds::get().gBuffer2, gBuffer2);
        gBuffers[2] = gBuffer2;
    }
    executeInPooledBuffer(context, [&](CommandBuffer& cmd) {
        RenderTargetSetup target;
        for (int i = 0; i < 3; ++i)
            target.colour[static_cast<std::size_t>(i)].texture = gBuffers[static_cast<std::size_t>(i)];
        target.colourCount = 3;
        target.depth.texture = frame.depthAttachment;
        target.colourLoad = LoadAction::Clear;
        target.depthLoad = clearDepth_ ? LoadAction::Clear : LoadAction::Load;
        target.clearColour = clearDepth_ ? vec4(0, 0, 0, 1) : vec4(0.0f);
        target.clearDepth = 1.0f;
        cmd.setRenderTarget(target);
        context.commands().append(cmd);
        cmd.clear();
        RendererListDesc list;
        list.queue = RenderQueueRange::Opaque;
        list.sort = SortOrder::FrontToBack;
        list.passName = builtin::kPassGBuffer;
        list.stateOverride = renderStateBlock;
        context.drawRenderers(list);
    });
}

void ScreenSpaceReflectionOrvel::ForwardGBufferPass::dispose() {
    gBuffer0.reset();
    gBuffer1.reset();
    gBuffer2.reset();
    depthHandle.reset();
    gBuffers = {};
}

}  // namespace Korvath
